# The install rules and the installed tool: `cmake --install` of this build
# into a scratch prefix lays out the module, the tool and the README, and the
# installed tool works on the installed module by default (never on the build
# tree's) and reports the project's version. Included as a suite fragment it
# registers the test; run with -P it is the test.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${PREFIX})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
  endif()

  file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
  list(SORT installed)
  set(expected bin/tarvokin lib/vst/Tarvokin.so share/doc/tarvokin/README.md)
  if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed ${installed}, expected ${expected}")
  endif()

  execute_process(COMMAND ${PREFIX}/bin/tarvokin --version OUTPUT_VARIABLE version_line)
  if(NOT version_line STREQUAL "tarvokin ${VERSION}\n")
    message(FATAL_ERROR "tarvokin --version said '${version_line}'")
  endif()

  execute_process(COMMAND ${PREFIX}/bin/tarvokin info RESULT_VARIABLE status OUTPUT_VARIABLE info)
  if(NOT status EQUAL 0 OR NOT info MATCHES "^plugin +${PREFIX}/lib/vst/Tarvokin.so\n")
    string(REGEX MATCH "^[^\n]*" first_line "${info}")
    message(FATAL_ERROR "the installed tool's info (status ${status}) begins '${first_line}'")
  endif()
  file(REMOVE_RECURSE ${PREFIX})
  return()
endif()

if(WIN32)
  return()
endif()
add_test(NAME install_layout
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DPREFIX=${CMAKE_BINARY_DIR}/install-test -DVERSION=${PROJECT_VERSION}
                 -P ${CMAKE_CURRENT_LIST_FILE})
