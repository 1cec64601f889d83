# The editor: resource lookup, drawing, layout, interaction and the value bubble, all headless.
# The layout and interaction tests read the art built for the bundle.
set(dir ${CMAKE_CURRENT_LIST_DIR})
velm_add_test(velm_editor_tests
  SOURCES
    ${dir}/editor_resource_test.cpp
    ${dir}/editor_drawing_test.cpp
    ${dir}/editor_layout_test.cpp
    ${dir}/editor_interaction_test.cpp
    ${dir}/editor_bubble_test.cpp
    ${dir}/editor_host_values_test.cpp
    ${dir}/support/EditorRig.cpp
    ${dir}/support/Subprocess.cpp
  LIBS velm_plugin)
target_compile_definitions(velm_editor_tests PRIVATE VELM_TEST_ART_DIR="${VELM_BUNDLE_RESOURCES}")
add_dependencies(velm_editor_tests velm_resources)

# The editor in a real window on a private Xvfb (label x11, like the X11 view's own tests).
add_executable(velm_editor_x11_tests
  ${dir}/editor_x11_test.cpp
  ${dir}/support/EditorRig.cpp
  ${dir}/support/Subprocess.cpp
  ${dir}/support/XvfbServer.cpp)
target_include_directories(velm_editor_x11_tests PRIVATE ${dir}/support)
target_link_libraries(velm_editor_x11_tests PRIVATE velm_plugin velm_editor_x11 GTest::gtest
                      GTest::gtest_main Threads::Threads)
target_compile_definitions(velm_editor_x11_tests PRIVATE
  VELM_TEST_ART_DIR="${VELM_BUNDLE_RESOURCES}")
add_dependencies(velm_editor_x11_tests velm_resources)
gtest_discover_tests(velm_editor_x11_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60 LABELS x11)
