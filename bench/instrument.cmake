add_executable(instrument_bench ${CMAKE_CURRENT_LIST_DIR}/instrument_bench.cpp)
target_link_libraries(instrument_bench PRIVATE morvane_instrument benchmark::benchmark)
