# What the analysis window costs the window's thread while a run adds points
# to a large cycle, against analysing on that thread.
add_executable(analysis_window_bench ${CMAKE_CURRENT_LIST_DIR}/analysis_window_bench.cpp)
target_link_libraries(analysis_window_bench PRIVATE morvane_app benchmark::benchmark)
