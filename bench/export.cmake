# CSV and JSON of a million points beside a bare to_chars loop, and the
# export without a window over many files.
add_executable(export_bench ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp)
target_link_libraries(export_bench PRIVATE morvane_batch_export morvane_test_support
    benchmark::benchmark Qt6::Widgets)
target_compile_definitions(export_bench PRIVATE MORVANE_PROGRAM="$<TARGET_FILE:morvane>")
add_dependencies(export_bench morvane)
