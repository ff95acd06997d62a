# The appointment book's user-interface operations on the large office.
add_executable(bench_turnos ${CMAKE_CURRENT_SOURCE_DIR}/bench_turnos.cpp)
target_link_libraries(bench_turnos PRIVATE generador appointments benchmark::benchmark)
target_compile_definitions(bench_turnos PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
