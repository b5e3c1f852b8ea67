# One idle round of many windows of the plug-in's X11 window backend on one
# thread, on a private Xvfb server, with the growth against the smallest count.
if(NOT WIN32)
  add_executable(x11_idle_bench ${CMAKE_CURRENT_LIST_DIR}/x11_idle_bench.cpp
                                ${PROJECT_SOURCE_DIR}/tests/x11/xvfb_server.cpp)
  target_link_libraries(x11_idle_bench PRIVATE tk_gui benchmark::benchmark)
endif()
