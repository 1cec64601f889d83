# The editor's redraw costs: a full window at draw scales 1 and 2, and one knob.
velm_add_bench(velm_editor_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/editor_redraw_bench.cpp
  LIBS velm_plugin)
target_compile_definitions(velm_editor_bench PRIVATE VELM_BENCH_ART_DIR="${VELM_BUNDLE_RESOURCES}")
add_dependencies(velm_editor_bench velm_resources)
