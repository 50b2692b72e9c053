add_executable(draw_bench draw_bench.cpp)
target_include_directories(draw_bench PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
target_link_libraries(draw_bench PRIVATE yalo yalo_platform benchmark::benchmark)
