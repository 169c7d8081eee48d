# Saving and opening a large measurement file, and the data view's table.
add_executable(files_bench ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
target_link_libraries(files_bench PRIVATE morvane_files morvane_test_support benchmark::benchmark)
