# velm --version reports the project's version.
target_compile_definitions(velm PRIVATE VELM_VERSION="${PROJECT_VERSION}")
