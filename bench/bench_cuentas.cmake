# The accounts: opening an account of 5,000 entries and the debtors' list,
# on offices of 200,000 and 1,000,000 patients (bench/correr_cuentas.sh).
add_executable(bench_cuentas ${CMAKE_CURRENT_SOURCE_DIR}/bench_cuentas.cpp)
target_link_libraries(bench_cuentas PRIVATE generador compartido benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_cuentas PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
