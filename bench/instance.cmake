# Creating and closing instances of the built module, beside a DPF plug-in
# from Debian's dpf-plugins-vst when one is installed.
add_executable(instance_bench ${CMAKE_CURRENT_LIST_DIR}/instance_bench.cpp)
target_link_libraries(instance_bench PRIVATE tk_vst2_hosting benchmark::benchmark)
add_dependencies(instance_bench Tarvokin)
target_compile_definitions(instance_bench PRIVATE TARVOKIN_MODULE_PATH="$<TARGET_FILE:Tarvokin>")
