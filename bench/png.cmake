add_executable(png_bench png_bench.cpp)
target_link_libraries(png_bench PRIVATE yalo_platform benchmark::benchmark)
