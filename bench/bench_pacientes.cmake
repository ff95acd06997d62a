# The patient register's user-interface operations on the large office.
add_executable(bench_pacientes ${CMAKE_CURRENT_SOURCE_DIR}/bench_pacientes.cpp)
target_link_libraries(bench_pacientes PRIVATE generador patients benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_pacientes PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
