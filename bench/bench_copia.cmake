# The backup at closing on the large office, against cp.
add_executable(bench_copia ${CMAKE_CURRENT_SOURCE_DIR}/bench_copia.cpp)
target_link_libraries(bench_copia PRIVATE generador maintenance)
target_compile_definitions(bench_copia PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
