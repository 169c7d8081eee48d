# What following a run costs the window's thread: the progress texts, bar,
# title and launcher signal, against a run of 10 ms per point.
add_executable(run_progress_bench ${CMAKE_CURRENT_LIST_DIR}/run_progress_bench.cpp)
target_link_libraries(run_progress_bench PRIVATE morvane_app benchmark::benchmark)
