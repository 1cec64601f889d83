velm_add_test(velm_core_tests
  SOURCES
    enhancer_stage_test.cpp
  LIBS velm_plugin)
