# The analyses of one branch and the automatic Mott–Schottky window.
add_executable(analysis_bench ${CMAKE_CURRENT_LIST_DIR}/analysis_bench.cpp)
target_link_libraries(analysis_bench PRIVATE morvane_analysis benchmark::benchmark)
