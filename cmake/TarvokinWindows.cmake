# Windows-only parts of the plug-in module: the exports and the panel bitmaps
# as BITMAP resources. The system libraries come with tk_platform and tk_gui.
# Included by the top-level list after the targets exist.
enable_language(RC)

target_sources(Tarvokin PRIVATE ${CMAKE_SOURCE_DIR}/cmake/tarvokin.def)
# The script names its bitmaps relative to resources/; windres finds them
# through the include path, and the DLL is relinked when one changes.
set(tarvokin_rc ${CMAKE_SOURCE_DIR}/resources/tarvokin.rc)
target_sources(Tarvokin PRIVATE ${tarvokin_rc})
file(GLOB tarvokin_bitmaps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp)
set_source_files_properties(${tarvokin_rc} PROPERTIES
                            INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources
                            OBJECT_DEPENDS "${tarvokin_bitmaps}")
set_target_properties(Tarvokin PROPERTIES SUFFIX ".dll")
target_link_options(Tarvokin PRIVATE "LINKER:--no-undefined")
