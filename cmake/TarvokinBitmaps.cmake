# The panel bitmaps' numbers as CMake reads them from resources/panel_bitmaps.h,
# the one list of them, and what is made from that list.

# tk_panel_bitmap_ids(OUT HEADER)
# The numbers of the enum entries "kSomethingBitmap = 101," in HEADER, in the
# order written. Editing the header runs the configure step again.
function(tk_panel_bitmap_ids out header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  set(pattern "^[ \t]*k[A-Za-z]+Bitmap[ \t]*=[ \t]*([0-9]+),")
  file(STRINGS ${header} lines REGEX "${pattern}")
  set(ids)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${pattern}.*" "\\1" id "${line}")
    list(APPEND ids ${id})
  endforeach()
  if(NOT ids)
    message(FATAL_ERROR "${header} lists no bitmap (entries like 'kKnobBitmap = 101,')")
  endif()
  set(${out} ${ids} PARENT_SCOPE)
endfunction()

# tk_check_committed_bitmaps(DIR FILES)
# Every BMP file in DIR is one of FILES and every one of FILES exists: a
# picture nobody lists, or a number without its picture, stops the configure
# step instead of leaving a resource out.
function(tk_check_committed_bitmaps dir files)
  file(GLOB committed CONFIGURE_DEPENDS ${dir}/*.bmp)
  foreach(file IN LISTS committed)
    if(NOT file IN_LIST files)
      message(FATAL_ERROR "${file} is not listed in resources/panel_bitmaps.h")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "resources/panel_bitmaps.h lists ${file}, which does not exist")
    endif()
  endforeach()
endfunction()

# tk_write_bitmap_resource_script(OUTPUT IDS FILES)
# The Windows resource script: each bitmap as a BITMAP resource of its number.
# Written only when it changes.
function(tk_write_bitmap_resource_script output ids files)
  set(script "// Written by the build from resources/panel_bitmaps.h; do not edit.\n")
  foreach(id file IN ZIP_LISTS ids files)
    string(APPEND script "${id} BITMAP \"${file}\"\n")
  endforeach()
  set(previous "")
  if(EXISTS ${output})
    file(READ ${output} previous)
  endif()
  if(NOT previous STREQUAL script)
    file(WRITE ${output} "${script}")
  endif()
endfunction()
