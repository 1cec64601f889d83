# The render callback through the module boundary against ProcessBlock called directly. The host
# side is the host program's own module host.
set(VELM_TOOL_DIR ${PROJECT_SOURCE_DIR}/tools/velm)
velm_add_bench(velm_host_bench
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/host_render_bench.cpp
    ${VELM_TOOL_DIR}/ModuleDescription.cpp
    ${VELM_TOOL_DIR}/ModuleHost.cpp
    ${VELM_TOOL_DIR}/ModuleLibrary.cpp
    ${VELM_TOOL_DIR}/ModuleRenderContext.cpp
    ${VELM_TOOL_DIR}/ModuleConnection.cpp
  LIBS velm_plugin velm_aax ${CMAKE_DL_LIBS})
target_include_directories(velm_host_bench PRIVATE ${VELM_TOOL_DIR})
target_compile_definitions(velm_host_bench PRIVATE VELM_MODULE_PATH="$<TARGET_FILE:VELM_module>")
add_dependencies(velm_host_bench VELM_module)

# The straightforward file-to-file implementation `velm render` is measured against.
add_executable(velm_render_baseline ${CMAKE_CURRENT_SOURCE_DIR}/render_baseline.cpp)
target_include_directories(velm_render_baseline PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(velm_render_baseline PRIVATE PkgConfig::SNDFILE)
