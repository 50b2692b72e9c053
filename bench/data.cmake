# Data files and fits (needs the plot's library).
if(TARGET curvix_plot)
  add_executable(data_bench data_bench.cpp)
  target_link_libraries(data_bench PRIVATE curvix_plot benchmark::benchmark)
endif()
