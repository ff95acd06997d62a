# The report engine and its preview window on a 2,000-line report.
add_executable(bench_reportes ${CMAKE_CURRENT_SOURCE_DIR}/bench_reportes.cpp)
target_link_libraries(bench_reportes PRIVATE reports modulo)
