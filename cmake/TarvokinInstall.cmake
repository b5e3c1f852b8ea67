# Where `cmake --install` puts the plug-in module, the tarvokin tool and the
# validator. Linux: the module in lib/vst (the folder hosts scan under /usr and
# /usr/local; not the multiarch library folder), the LV2 bundle in
# lib/lv2/Tarvokin.lv2 (where LV2 hosts look), the tool and the validator in
# bin, the README, its docs/ pages and the licence (as Debian's copyright
# file) in share/doc/tarvokin. Windows: one
# folder per architecture, each with Tarvokin.dll, tarvokin.exe and
# vst24-validate.exe of that architecture, so the DLL keeps its name (hosts and
# saved projects know a plug-in by its file name) and a user still sees which
# build is which.
# Included by the top-level list after the targets exist.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TARVOKIN_INSTALL_VST_DIR 64-bit)
  else()
    set(TARVOKIN_INSTALL_VST_DIR 32-bit)
  endif()
  set(TARVOKIN_INSTALL_BIN_DIR ${TARVOKIN_INSTALL_VST_DIR})
else()
  set(TARVOKIN_INSTALL_VST_DIR lib/vst)
  set(TARVOKIN_INSTALL_BIN_DIR bin)
endif()

install(TARGETS Tarvokin LIBRARY DESTINATION ${TARVOKIN_INSTALL_VST_DIR}
                         RUNTIME DESTINATION ${TARVOKIN_INSTALL_VST_DIR})
install(TARGETS vst24-validate RUNTIME DESTINATION ${TARVOKIN_INSTALL_BIN_DIR})
if(TARGET tarvokin)
  # tarvokin validate runs the validator installed beside it.
  install(TARGETS tarvokin RUNTIME DESTINATION ${TARVOKIN_INSTALL_BIN_DIR})
  # The installed tool finds the installed module from its own place, so it
  # never falls back on a build tree that may be gone or stale.
  file(RELATIVE_PATH tool_to_module_dir /${TARVOKIN_INSTALL_BIN_DIR} /${TARVOKIN_INSTALL_VST_DIR})
  if(tool_to_module_dir)
    string(APPEND tool_to_module_dir /)
  endif()
  target_compile_definitions(
    tarvokin PRIVATE TARVOKIN_INSTALLED_PLUGIN="${tool_to_module_dir}$<TARGET_FILE_NAME:Tarvokin>")
endif()

if(WIN32)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/windows-readme.txt DESTINATION . RENAME README.txt)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
else()
  install(TARGETS tarvokin_dsp tarvokin_ui LIBRARY DESTINATION lib/lv2/Tarvokin.lv2)
  install(FILES ${TARVOKIN_LV2_TTL_FILES} DESTINATION lib/lv2/Tarvokin.lv2)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/tarvokin RENAME copyright)
  # The README links to its pages and shows the panel's picture by paths
  # relative to itself, so docs/ keeps its place beside it.
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tarvokin)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/tarvokin/docs
          FILES_MATCHING PATTERN "*.md" PATTERN "panel.png")
endif()
