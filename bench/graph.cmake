# Full redraws and live points of the main graph.
add_executable(graph_bench ${CMAKE_CURRENT_LIST_DIR}/graph_bench.cpp)
target_link_libraries(graph_bench PRIVATE morvane_graph benchmark::benchmark)
