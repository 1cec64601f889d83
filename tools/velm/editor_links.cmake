# velm editor: for now the editor is driven in-process, so the program links the plug-in and
# knows the bundle the build lays out (its resources are found through it).
target_link_libraries(velm PRIVATE velm_plugin velm_editor_x11)
target_compile_definitions(velm PRIVATE VELM_TOOL_BUNDLE_DIR="${VELM_BUNDLE_DIR}")
