# Fails when the panel's body, or its tests, reach a plug-in format: a source
# below core/panel/ that includes anything but the core, the GUI library, the
# resources and the platform services, a test source here that includes more
# than those and its own folder, or a link dependency of the panel library on
# a format's code. (The panel tests link the panel library alone, so a symbol
# of a format would not even link.)
function(check_includes sources allowed)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "#include \"(${allowed})/")
        message(FATAL_ERROR "${source} includes beyond the panel's reach: ${line}")
      endif()
      if(line MATCHES "formats/|vst")
        message(FATAL_ERROR "${source} includes a plug-in format: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(GLOB_RECURSE panel_sources ${PANEL_DIR}/*.h ${PANEL_DIR}/*.cpp)
file(GLOB test_sources ${TEST_DIR}/*.h ${TEST_DIR}/*.cpp)
if(NOT panel_sources OR NOT test_sources)
  message(FATAL_ERROR "no sources found in ${PANEL_DIR} or ${TEST_DIR}")
endif()
check_includes("${panel_sources}" "core|gui|resources|platform")
check_includes("${test_sources}" "core|gui|resources|platform|tests/panel")
if(LIBRARIES MATCHES "vst|formats")
  message(FATAL_ERROR "the panel library links ${LIBRARIES}")
endif()
list(LENGTH panel_sources panel_count)
list(LENGTH test_sources test_count)
message(STATUS "${panel_count} panel sources and ${test_count} test sources include no plug-in format")
