# Signal processing, parameters, instance creation and the host program's core commands.
set(VELM_TOOL_DIR ${PROJECT_SOURCE_DIR}/tools/velm)

velm_add_test(velm_core_tests
  SOURCES
    enhancer_stage_test.cpp
    processor_test.cpp
    param_test.cpp
    channel_io_test.cpp
    make_plug_test.cpp
    support/PlugRig.cpp
    ${VELM_TOOL_DIR}/ToneResponse.cpp
  LIBS velm_plugin)
target_include_directories(velm_core_tests PRIVATE ${VELM_TOOL_DIR})

# Replaces the global operator new, so it gets a program of its own.
velm_add_test(velm_core_alloc_tests
  SOURCES
    audio_path_alloc_test.cpp
    support/AllocationCounter.cpp
  LIBS velm_plugin)

# Runs the host program as a subprocess.
velm_add_test(velm_cli_tests
  SOURCES
    velm_cli_test.cpp
    velm_signals_test.cpp
    support/AudioFiles.cpp
    support/PlugRig.cpp
    support/Subprocess.cpp
    ${VELM_TOOL_DIR}/Signals.cpp
    ${VELM_TOOL_DIR}/ToneResponse.cpp
  LIBS velm_plugin PkgConfig::SNDFILE)
target_include_directories(velm_cli_tests PRIVATE ${VELM_TOOL_DIR})
target_compile_definitions(velm_cli_tests PRIVATE VELM_TOOL_PATH="$<TARGET_FILE:velm>")
add_dependencies(velm_cli_tests velm)

# Threaded checks, labelled so the ThreadSanitizer build can run just these.
add_executable(velm_core_thread_tests threads_test.cpp)
target_include_directories(velm_core_thread_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(velm_core_thread_tests PRIVATE velm_plugin GTest::gtest GTest::gtest_main
                      Threads::Threads)
gtest_discover_tests(velm_core_thread_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 300 LABELS threads)

# The fast audio path against the plain model, on each instruction-set variant.
velm_add_test(velm_dsp_fast_path_tests
  SOURCES dsp_fast_path_test.cpp
  LIBS velm_plugin)
