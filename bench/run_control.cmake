# A run of the whole program in real time on the simulated bench: input latency,
# readings per point against the theoretical maximum, stop latency.
add_executable(run_control_bench ${CMAKE_CURRENT_LIST_DIR}/run_control_bench.cpp)
target_link_libraries(run_control_bench PRIVATE morvane_app benchmark::benchmark)
