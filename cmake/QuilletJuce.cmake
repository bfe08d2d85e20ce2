# JUCE's modules are compiled once, into one static library that every other
# library links, instead of once per target.
# Debian's JUCE decodes PNG and JPEG with the system libraries.
pkg_check_modules(JUCE_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JUCE_JPEG REQUIRED IMPORTED_TARGET libjpeg)
add_library(quillet_juce STATIC)
target_link_libraries(quillet_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra juce::juce_opengl
  PUBLIC
    juce::juce_recommended_config_flags
    PkgConfig::JUCE_PNG PkgConfig::JUCE_JPEG
    quillet_version)
target_compile_definitions(quillet_juce
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XRANDR=1
    JUCE_APPLICATION_NAME_STRING="Quillet Art"
  INTERFACE
    $<TARGET_PROPERTY:quillet_juce,COMPILE_DEFINITIONS>)
target_include_directories(quillet_juce INTERFACE $<TARGET_PROPERTY:quillet_juce,INCLUDE_DIRECTORIES>)
# GCC 12 warns about JUCE's own headers.
target_compile_options(quillet_juce PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
