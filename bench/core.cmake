velm_add_bench(velm_core_bench
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/process_block_bench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/enhancer_stage_bench.cpp
  LIBS velm_plugin)
