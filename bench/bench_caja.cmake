# The cash book's user-interface operations on 500,000 movements.
add_executable(bench_caja ${CMAKE_CURRENT_SOURCE_DIR}/bench_caja.cpp)
target_link_libraries(bench_caja PRIVATE cash benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_caja PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
