# The editor's view hosting through the module boundary: the view object driven headless by a
# recording host (dlopen of the built module), velm editor --snapshot as a subprocess, and velm
# editor in a real window on a private Xvfb (label x11).

add_library(velm_view_test_support STATIC support/ViewHost.cpp support/ViewProcess.cpp
                                          support/Subprocess.cpp)
target_link_libraries(velm_view_test_support PUBLIC velm_host_test_support GTest::gtest)

velm_add_test(velm_view_tests
  SOURCES view_module_test.cpp view_cli_test.cpp
  LIBS velm_view_test_support)
target_compile_definitions(velm_view_tests PRIVATE VELM_TOOL_PATH="$<TARGET_FILE:velm>")
add_dependencies(velm_view_tests velm)

add_executable(velm_view_x11_tests view_x11_test.cpp view_x11_loss_test.cpp
                                   support/XvfbServer.cpp)
target_link_libraries(velm_view_x11_tests PRIVATE velm_view_test_support X11::X11 GTest::gmock
                      GTest::gtest_main Threads::Threads)
target_compile_definitions(velm_view_x11_tests PRIVATE VELM_TOOL_PATH="$<TARGET_FILE:velm>")
add_dependencies(velm_view_x11_tests velm)
gtest_discover_tests(velm_view_x11_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60 LABELS x11)
