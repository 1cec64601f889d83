velm_add_test(skin_test SOURCES skin_test.cpp LIBS PkgConfig::CAIRO)
target_compile_definitions(skin_test PRIVATE VELM_RESOURCES_DIR="${VELM_BUNDLE_RESOURCES}")
add_dependencies(skin_test velm_resources)
