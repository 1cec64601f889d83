# velm talks to the plug-in through its module only: the host interface's headers, dlopen, and
# the bundle the build lays out next to the program.
target_link_libraries(velm PRIVATE velm_aax)
add_dependencies(velm VELM_module)
