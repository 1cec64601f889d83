# The audio path alone (see VELM_DSP_ONLY in the root CMakeLists.txt): dsp, framework, the LV2 DSP
# binary and the enhancer path's tests. GoogleTest is built from Debian's googletest sources
# where no GoogleTest for the target is installed (a cross build).
find_package(Threads REQUIRED)
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(VELM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Defines GTest::gtest and GTest::gtest_main.
  add_subdirectory(${VELM_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# No floating-point contraction anywhere: processors with fused multiply-add in their baseline
# (AArch64) would otherwise fuse the plain model's operations, which the tests hold the audio
# path to bit for bit.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)

# The LV2 headers are the same for every processor family; a cross build takes the host's copy
# through a directory that holds nothing else, so no other host header can come first.
find_package(PkgConfig)
if(CMAKE_CROSSCOMPILING AND EXISTS /usr/include/lv2)
  set(lv2_include ${CMAKE_BINARY_DIR}/lv2-include)
  file(MAKE_DIRECTORY ${lv2_include})
  file(CREATE_LINK /usr/include/lv2 ${lv2_include}/lv2 SYMBOLIC)
  add_library(PkgConfig::LV2 INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::LV2 INTERFACE ${lv2_include})
endif()

# The skin is the editor's: a format folder's request to copy it into its bundle does nothing here.
function(velm_copy_resources)
endfunction()

enable_testing()
add_subdirectory(dsp)
add_subdirectory(framework)
add_subdirectory(plugin)
add_subdirectory(formats/lv2)

include(GoogleTest)
add_executable(velm_dsp_variant_tests tests/dsp_variants_test.cpp tests/enhancer_stage_test.cpp)
target_include_directories(velm_dsp_variant_tests PRIVATE tests/support)
target_link_libraries(velm_dsp_variant_tests PRIVATE velm_dsp velm_tone_response velm_plugin_tables
                      GTest::gtest GTest::gtest_main Threads::Threads)
gtest_discover_tests(velm_dsp_variant_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
