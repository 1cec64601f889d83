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
