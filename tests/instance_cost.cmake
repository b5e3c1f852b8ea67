# What a live instance of the built module costs in heap, with its editor
# closed (Linux, and the DLL under wine). Timings are in bench/, not here.
tk_gtest(instance_cost_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/instance_cost_test.cpp
         LIBS tk_hosting MODULE)
