# Host interface tests. The module tests see the plug-in only through dlopen of the built module
# and the host/aax headers, as a host does; the binding tests link the static libraries with a
# recording plug-in of their own.

add_library(velm_host_test_support STATIC
  support/ModuleInstance.cpp
  support/ModuleLoader.cpp
  support/ModuleSymbols.cpp
  support/RecordingDescription.cpp
  support/RenderContextBuilder.cpp)
target_include_directories(velm_host_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(velm_host_test_support PUBLIC velm_aax ${CMAKE_DL_LIBS})
target_compile_definitions(velm_host_test_support PUBLIC
  VELM_MODULE_PATH="$<TARGET_FILE:VELM_module>"
  VELM_BUNDLE_ID="${VELM_BUNDLE_ID}"
  VELM_BUNDLE_INFO_PATH="${VELM_BUNDLE_DIR}/Contents/Info.txt")
add_dependencies(velm_host_test_support VELM_module)

velm_add_test(velm_host_module_tests
  SOURCES
    host_chunks_test.cpp
    host_description_test.cpp
    host_parameters_test.cpp
    host_render_test.cpp
  LIBS velm_host_test_support)

# The binding with a recording plug-in of its own (it defines MakePlug, so velm_plugin stays out).
add_library(velm_host_recording_plug STATIC support/RecordingPlug.cpp)
target_include_directories(velm_host_recording_plug PUBLIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support ${PROJECT_SOURCE_DIR}/plugin)
target_link_libraries(velm_host_recording_plug PUBLIC velm_host velm_plugin_tables)

velm_add_test(velm_host_binding_tests
  SOURCES
    host_binding_test.cpp
    host_delegates_test.cpp
    support/RenderContextBuilder.cpp
    support/RecordingDescription.cpp
  LIBS velm_host_recording_plug)

# Threaded host calls: also run under ThreadSanitizer (label "threads").
add_executable(velm_host_thread_tests host_threads_test.cpp)
target_link_libraries(velm_host_thread_tests PRIVATE velm_host_test_support GTest::gtest
                      GTest::gtest_main Threads::Threads)
gtest_discover_tests(velm_host_thread_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS threads TIMEOUT 300)

# The host program on the module boundary, run as a subprocess, with two broken modules for the
# validator to fail on: one lacking entry points, one whose description fails.
add_library(velm_test_broken_module MODULE support/BrokenModule.cpp)
add_library(velm_test_failing_module MODULE support/BrokenModule.cpp)
target_compile_definitions(velm_test_failing_module PRIVATE BROKEN_MODULE_ALL_ENTRY_POINTS)
foreach(module velm_test_broken_module velm_test_failing_module)
  target_link_libraries(${module} PRIVATE velm_aax)
endforeach()

velm_add_test(velm_host_cli_tests
  SOURCES
    host_cli_test.cpp
    velm_hostile_test.cpp
    support/AudioFiles.cpp
    support/Subprocess.cpp
  LIBS velm_host_test_support PkgConfig::SNDFILE)
target_compile_definitions(velm_host_cli_tests PRIVATE
  VELM_TOOL_PATH="$<TARGET_FILE:velm>"
  BROKEN_MODULE_PATH="$<TARGET_FILE:velm_test_broken_module>"
  FAILING_MODULE_PATH="$<TARGET_FILE:velm_test_failing_module>")
add_dependencies(velm_host_cli_tests velm velm_test_broken_module velm_test_failing_module)
