add_executable(platform_bench platform_bench.cpp)
target_link_libraries(platform_bench PRIVATE yalo_platform benchmark::benchmark)

# A bare SDL window, the floor of the start-up on a real display (startup.sh).
if(TARGET PkgConfig::SDL2)
  add_executable(sdl_window sdl_window.cpp)
  target_link_libraries(sdl_window PRIVATE PkgConfig::SDL2)
endif()
