# The printed report of a million recorded points to a PDF file.
add_executable(printing_bench ${CMAKE_CURRENT_LIST_DIR}/printing_bench.cpp)
target_link_libraries(printing_bench PRIVATE morvane_printing benchmark::benchmark)
