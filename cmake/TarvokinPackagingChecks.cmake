# Run by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the Windows zip
# needs both architectures, so a build folder without its DLL stops it with
# the command that makes one, instead of a zip with half its contents.
if(CPACK_GENERATOR STREQUAL "ZIP")
  # The list holds four items per build: folder, project, component, subfolder.
  list(LENGTH CPACK_INSTALL_CMAKE_PROJECTS items)
  math(EXPR last "${items} - 1")
  foreach(index RANGE 0 ${last} 4)
    list(GET CPACK_INSTALL_CMAKE_PROJECTS ${index} build)
    if(NOT EXISTS "${build}/Tarvokin.dll")
      cmake_path(GET build FILENAME preset)
      message(FATAL_ERROR "${build}/Tarvokin.dll is missing: build it first with "
                          "cmake --preset ${preset} && cmake --build --preset ${preset}")
    endif()
  endforeach()
endif()
