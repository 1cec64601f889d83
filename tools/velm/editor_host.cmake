# velm editor shows the module's editor in a top-level X11 window of its own: Xlib only. The
# editor itself comes from the module.
target_link_libraries(velm PRIVATE X11::X11)
