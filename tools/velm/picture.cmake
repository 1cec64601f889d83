# velm editor --snapshot encodes the picture itself (stb's PNG writer, compiled as is).
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/StbWrite.cpp PROPERTIES COMPILE_OPTIONS "-w")
