velm_add_bench(velm_core_bench
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/process_block_bench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/enhancer_stage_bench.cpp
  LIBS velm_plugin)

# The instruction-set variants side by side.
velm_add_bench(velm_simd_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/simd_variant_bench.cpp
  LIBS velm_plugin)
