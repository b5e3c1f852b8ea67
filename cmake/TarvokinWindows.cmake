# Windows-only parts of the plug-in module: the exports and the panel bitmaps
# as BITMAP resources. The system libraries come with tk_platform and tk_gui.
# Included by the top-level list after the targets exist.
enable_language(RC)

target_sources(Tarvokin PRIVATE ${CMAKE_SOURCE_DIR}/cmake/tarvokin.def)
# The resource script is written by resources/CMakeLists.txt from the
# bitmaps' one list; it names each file by its full path, and the DLL is
# relinked when one changes.
target_sources(Tarvokin PRIVATE ${TK_BITMAP_RESOURCE_SCRIPT})
set_source_files_properties(${TK_BITMAP_RESOURCE_SCRIPT} PROPERTIES
                            OBJECT_DEPENDS "${TK_BITMAP_FILES}")
set_target_properties(Tarvokin PROPERTIES SUFFIX ".dll")
target_link_options(Tarvokin PRIVATE "LINKER:--no-undefined")
