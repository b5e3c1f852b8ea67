# Platform code lives in subfolders named after the platform: posix/ (Linux)
# and win32/ (Windows). A folder's own .cpp files are portable; its
# CMakeLists.txt names each platform's link libraries. No other mechanism
# (file-name prefixes, excluded files, #if blocks) picks platform code.

# tk_platform_sources(OUT [DIR dir])
# The .cpp files of DIR's (default: the calling folder's) subfolder for the
# platform being built: win32/ on Windows, posix/ elsewhere.
function(tk_platform_sources out)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(WIN32)
    set(platform win32)
  else()
    set(platform posix)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/${platform}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tk_folder_library(NAME [EXCLUDE file...] [DEPS target...])
# A static library of the .cpp files in the calling folder and in its
# platform subfolder (see tk_platform_sources).
function(tk_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  tk_platform_sources(platform_sources)
  list(APPEND sources ${platform_sources})
  add_library(${name} STATIC ${sources})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()
