# A patient's chart of 2,000 entries on the large office.
add_executable(bench_odontograma ${CMAKE_CURRENT_SOURCE_DIR}/bench_odontograma.cpp)
target_link_libraries(bench_odontograma PRIVATE generador patients benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_odontograma PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
