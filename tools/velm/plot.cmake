# velm response --plot draws with Cairo (PNG, SVG and PDF surfaces) in the program itself: the
# system library, not the module's drawing code.
target_link_libraries(velm PRIVATE PkgConfig::CAIRO)
