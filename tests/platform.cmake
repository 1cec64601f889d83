# The X11 view's tests. Window tests start their own Xvfb and drive it with xdotool; they carry
# the label x11 (ctest -L x11 runs them, ctest -LE x11 leaves them out).
find_package(X11 REQUIRED COMPONENTS Xfixes)

set(dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(velm_x11_tests
  ${dir}/x11_view_units_test.cpp
  ${dir}/x11_view_input_test.cpp
  ${dir}/x11_view_loss_test.cpp
  ${dir}/x11_view_window_test.cpp
  ${dir}/support/Subprocess.cpp
  ${dir}/support/X11RecordingClient.cpp
  ${dir}/support/X11ViewFixture.cpp
  ${dir}/support/XvfbServer.cpp)
target_include_directories(velm_x11_tests PRIVATE ${dir}/support)
target_link_libraries(velm_x11_tests PRIVATE velm_x11view X11::Xfixes GTest::gtest
                      GTest::gtest_main Threads::Threads)
gtest_discover_tests(velm_x11_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60 LABELS x11)
