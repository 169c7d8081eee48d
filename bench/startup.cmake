# The program's start against a bare Qt window's, as whole processes.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE Qt6::Core benchmark::benchmark)
target_compile_definitions(startup_bench PRIVATE MORVANE_PROGRAM="$<TARGET_FILE:morvane>"
                                                 BARE_WINDOW_PROGRAM="$<TARGET_FILE:bare_window>")
add_dependencies(startup_bench morvane bare_window)
