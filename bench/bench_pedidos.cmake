# The laboratories' orders: the overdue list of all laboratories, one
# laboratory's list and a patient's question, on offices of 200,000 and
# 1,000,000 patients with 100,000 orders (bench/correr_pedidos.sh).
add_executable(bench_pedidos ${CMAKE_CURRENT_SOURCE_DIR}/bench_pedidos.cpp)
target_link_libraries(bench_pedidos PRIVATE generador compartido_datos benchmark::benchmark PkgConfig::SQLITE3)
target_compile_definitions(bench_pedidos PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
