# The soak of several stations; run by hand (see bench/aguante.cpp), never by ctest.
add_executable(aguante ${CMAKE_CURRENT_LIST_DIR}/aguante.cpp)
target_link_libraries(aguante PRIVATE data)
