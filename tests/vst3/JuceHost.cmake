# A static library of Debian's JUCE modules with VST3 hosting, for the VST3 test host. Built once
# (ccache keeps rebuilds short), without warnings as errors: the code is not ours.

set(VELM_JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "Debian's JUCE module sources")
set(juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_basics juce_audio_processors)

set(juce_sources)
set(juce_definitions
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_PLUGINHOST_VST3=1
  JUCE_PLUGINHOST_LV2=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_CHECK_MEMORY_LEAKS=0)
foreach(module ${juce_modules})
  list(APPEND juce_sources ${VELM_JUCE_MODULES_DIR}/${module}/${module}.cpp)
  list(APPEND juce_definitions JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(velm_juce STATIC ${juce_sources})
target_include_directories(velm_juce SYSTEM PUBLIC
  ${VELM_JUCE_MODULES_DIR}
  ${VELM_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK)
target_compile_definitions(velm_juce PUBLIC ${juce_definitions})
# Not our code: no warnings, and a light optimisation keeps the one-time build short.
target_compile_options(velm_juce PRIVATE -w -O1 -g0)
target_link_libraries(velm_juce PUBLIC PkgConfig::FREETYPE PkgConfig::PNG ${X11_LIBRARIES}
                      z jpeg dl rt Threads::Threads)
