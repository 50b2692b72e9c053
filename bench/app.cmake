# The plotter's own hot paths (needs the application's target).
if(TARGET curvix_app)
  add_executable(app_bench app_bench.cpp)
  target_include_directories(app_bench PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
  target_link_libraries(app_bench PRIVATE curvix_app yalo yalo_platform benchmark::benchmark)
endif()
