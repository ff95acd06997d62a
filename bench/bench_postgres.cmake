# The table store on PostgreSQL against raw libpq on the same server.
add_executable(bench_postgres ${CMAKE_CURRENT_SOURCE_DIR}/bench_postgres.cpp)
target_link_libraries(bench_postgres PRIVATE generador benchmark::benchmark PkgConfig::LIBPQ PkgConfig::SQLITE3)
