# What a real parallel port costs: libieee1284 on the tests' virtual ppdev
# port, which the program preloads by starting itself again.
add_executable(real_port_bench ${CMAKE_CURRENT_LIST_DIR}/real_port_bench.cpp)
target_include_directories(real_port_bench PRIVATE ${IEEE1284_INCLUDE_DIR})
target_link_libraries(real_port_bench PRIVATE morvane_instrument virtual_port_short_run
                      ${IEEE1284_LIBRARY} benchmark::benchmark ${CMAKE_DL_LIBS})
target_compile_definitions(real_port_bench PRIVATE
    VIRTUAL_PPDEV_LIBRARY="$<TARGET_FILE:virtual_ppdev>")
add_dependencies(real_port_bench virtual_ppdev)
