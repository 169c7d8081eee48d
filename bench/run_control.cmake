# Readings per point of a run on the simulated bench against the theoretical maximum.
add_executable(run_control_bench ${CMAKE_CURRENT_LIST_DIR}/run_control_bench.cpp)
target_link_libraries(run_control_bench PRIVATE morvane_measurement morvane_instrument
                      benchmark::benchmark)
