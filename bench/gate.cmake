# The gate through the built module and the LV2 plug-in beside the literal
# per-sample gate and a bare gain loop, with the ratios.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LV2 REQUIRED IMPORTED_TARGET lv2)
add_executable(gate_bench ${CMAKE_CURRENT_LIST_DIR}/gate_bench.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/lv2_instance.cpp)
target_link_libraries(gate_bench PRIVATE tk_vst2_hosting tk_core PkgConfig::LV2 ${CMAKE_DL_LIBS}
                                         benchmark::benchmark)
add_dependencies(gate_bench Tarvokin tarvokin_dsp)
target_compile_definitions(gate_bench PRIVATE TARVOKIN_MODULE_PATH="$<TARGET_FILE:Tarvokin>"
                                              TARVOKIN_LV2_DSP_PATH="$<TARGET_FILE:tarvokin_dsp>")
# The gain loop is the floor only in the vector form that -O3 gives it.
target_compile_options(gate_bench PRIVATE -O3)
