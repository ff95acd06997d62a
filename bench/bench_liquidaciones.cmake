# The settlements: a busy month's settlement of an insurer and of a card
# issuer, and the month's candidates from the charts and the cash book, on
# offices of 200,000 and 1,000,000 patients (bench/correr_liquidaciones.sh).
add_executable(bench_liquidaciones ${CMAKE_CURRENT_SOURCE_DIR}/bench_liquidaciones.cpp)
target_link_libraries(bench_liquidaciones PRIVATE generador directories benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_liquidaciones PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
