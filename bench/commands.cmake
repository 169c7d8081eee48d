# The large commands (save, open, export, data view file and copy, print) on
# a million points: their time and the longest the window stands still.
add_executable(commands_bench ${CMAKE_CURRENT_LIST_DIR}/commands_bench.cpp)
target_link_libraries(commands_bench PRIVATE morvane_files morvane_printing morvane_test_support
                      benchmark::benchmark)
