# The LV2 build in real hosts (label lv2): the Turtle files in sordi, lv2_validate and lv2info,
# offline renders in lv2file and lv2apply against velm render, the editor in jalv under Xvfb,
# and a session in Ardour. A test whose host is not installed is skipped with a message.
# The binary tests load VELM.so with dlopen and drive it as a host does.

if(NOT TARGET VELM_lv2)
  return()
endif()

add_executable(lv2_wav lv2/lv2_wav.cpp support/AudioFiles.cpp)
target_include_directories(lv2_wav PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(lv2_wav PRIVATE PkgConfig::SNDFILE)

set(lv2_scripts ${CMAKE_CURRENT_SOURCE_DIR}/lv2)
# velm_add_lv2_host_test(<name> <script> <args...>)
# Not in sanitizer builds: a host program cannot load binaries built against a sanitizer runtime
# it does not carry.
function(velm_add_lv2_host_test name script)
  if(VELM_SANITIZE)
    return()
  endif()
  add_test(NAME ${name} COMMAND bash ${lv2_scripts}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS lv2 SKIP_RETURN_CODE 77 TIMEOUT 240)
endfunction()

velm_add_lv2_host_test(lv2_ttl lv2_ttl_test.sh ${VELM_LV2_DIR})
velm_add_lv2_host_test(lv2_offline_render lv2_offline_test.sh ${VELM_LV2_DIR}
                       $<TARGET_FILE:velm> $<TARGET_FILE:lv2_wav>)

# Replaces the global operator new (allocation counting), so it is a program of its own.
velm_add_test(velm_lv2_binary_tests
  SOURCES lv2_binary_test.cpp support/AllocationCounter.cpp
  LIBS PkgConfig::LV2 ${CMAKE_DL_LIBS})
target_compile_definitions(velm_lv2_binary_tests PRIVATE
  VELM_LV2_BINARY="$<TARGET_FILE:VELM_lv2>")
add_dependencies(velm_lv2_binary_tests VELM_lv2)

velm_add_lv2_host_test(lv2_jalv_editor lv2_jalv_test.sh ${VELM_LV2_DIR})
velm_add_lv2_host_test(lv2_ardour_session lv2_ardour_test.sh ${VELM_LV2_DIR}
                       $<TARGET_FILE:velm> $<TARGET_FILE:lv2_wav>)

# The editor binary on a private X server. Not in sanitizer builds: a lost connection leaves the
# editor's drawing surface behind on purpose, which the leak checker would report.
if(VELM_SANITIZE)
  return()
endif()
velm_add_test(velm_lv2_ui_tests
  SOURCES lv2_ui_test.cpp support/XvfbServer.cpp support/Subprocess.cpp
  LIBS PkgConfig::LV2 X11::X11 ${CMAKE_DL_LIBS})
target_compile_definitions(velm_lv2_ui_tests PRIVATE
  VELM_LV2_UI_BINARY="$<TARGET_FILE:VELM_lv2ui>"
  VELM_LV2_BUNDLE="${VELM_LV2_DIR}/VELM.lv2/")
add_dependencies(velm_lv2_ui_tests velm_lv2_bundle)
