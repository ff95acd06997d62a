# Change notices between two stations: delay to the repaint and idle cost.
add_executable(bench_avisos ${CMAKE_CURRENT_SOURCE_DIR}/bench_avisos.cpp)
target_link_libraries(bench_avisos PRIVATE appointments)
target_compile_definitions(bench_avisos PRIVATE SARVENDOS_DEFAULTS="${PROJECT_SOURCE_DIR}/defaults")
