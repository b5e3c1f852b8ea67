# The gate through the built module beside the literal per-sample gate and a
# bare gain loop, with the ratios.
add_executable(gate_bench ${CMAKE_CURRENT_LIST_DIR}/gate_bench.cpp)
target_link_libraries(gate_bench PRIVATE tk_vst2_hosting benchmark::benchmark)
add_dependencies(gate_bench Tarvokin)
target_compile_definitions(gate_bench PRIVATE TARVOKIN_MODULE_PATH="$<TARGET_FILE:Tarvokin>")
# The gain loop is the floor only in the vector form that -O3 gives it.
target_compile_options(gate_bench PRIVATE -O3)
