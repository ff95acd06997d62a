# The whole program to its first painted window, and its memory, on the large office.
add_executable(bench_arranque ${CMAKE_CURRENT_SOURCE_DIR}/bench_arranque.cpp)
target_link_libraries(bench_arranque PRIVATE generador app benchmark::benchmark)
target_compile_definitions(bench_arranque PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
