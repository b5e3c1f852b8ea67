# Packages made with CPack from what the install rules lay out
# (cmake/TarvokinInstall.cmake), named after the project's version:
#   Linux    tarvokin_<version>_<arch>.deb; its dependencies come from the
#            binaries' shared libraries (dpkg-shlibdeps)
#   Windows  Tarvokin-<version>-windows.zip made from the 64-bit build with the
#            32-bit build (TARVOKIN_WINDOWS_X86_BUILD) beside it, both built
#            beforehand
# `cpack --preset deb` and `cpack --preset windows` run them.
set(CPACK_PACKAGE_NAME Tarvokin)
set(CPACK_PACKAGE_VENDOR mirel-dovka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tempo-synced stereo step gate, a VST 2.4 and LV2 effect plug-in")
set(CPACK_PACKAGE_CONTACT mirel-dovka)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/TarvokinPackagingChecks.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Tarvokin-${PROJECT_VERSION}-windows)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(TARVOKIN_WINDOWS_X86_BUILD ${CMAKE_SOURCE_DIR}/build/windows-x86
      CACHE PATH "The windows-x86 build whose DLL and tool go into the zip")
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${CMAKE_BINARY_DIR};Tarvokin;ALL;/" "${TARVOKIN_WINDOWS_X86_BUILD};Tarvokin;ALL;/")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_NAME tarvokin)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The panel's text is set in Liberation Sans; without it fontconfig picks
  # another sans font, so it is recommended rather than required.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
  set(CPACK_PACKAGE_DESCRIPTION [=[
A stereo audio effect that gates the signal in a rhythm locked to the host's
song position: up to 16 steps with their own probability and legato, a
note-value step length, duration, mix and output level, and its own editor.
The module goes to /usr/lib/vst, where VST 2.4 hosts look for plug-ins, and
the LV2 bundle to /usr/lib/lv2/Tarvokin.lv2, where LV2 hosts look. The
tarvokin command-line host renders audio files through it and prints what a
host sees; vst24-validate checks any VST 2.4 plug-in as a strict host would.]=])
endif()

include(CPack)
