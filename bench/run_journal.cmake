# The run journal: its cost per stored point, the readings per point of a run
# with and without it, how soon a point is in the file,
# and recovering a journal of a million points beside opening the same file.
add_executable(run_journal_bench ${CMAKE_CURRENT_LIST_DIR}/run_journal_bench.cpp)
target_link_libraries(run_journal_bench PRIVATE morvane_files morvane_measurement morvane_instrument
                      morvane_test_support benchmark::benchmark)
