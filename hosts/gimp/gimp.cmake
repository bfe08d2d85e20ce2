# The GIMP 2.10 plug-in quillet-art-gimp: a host for Quillet Art through the
# exchange files. Its exchange code is a plain library (no JUCE, no GIMP) that
# the tests link; only the plug-in's main talks to libgimp. The files' layouts
# are the program's own unit, compiled in here on its own.
add_library(hosts STATIC
  ${CMAKE_SOURCE_DIR}/platform/HostExchangeLayout.cpp
  ${CMAKE_SOURCE_DIR}/hosts/gimp/GimpExchangeFormat.cpp
  ${CMAKE_SOURCE_DIR}/hosts/gimp/ExchangeSession.cpp)
target_include_directories(hosts PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(hosts PRIVATE -Wall -Wextra -Wno-unused-parameter)

# GIMP finds a plug-in as <plug-in folder>/<name>/<name>; the build keeps that
# shape so that a test's gimprc can point at build/gimp-plug-ins.
set(QUILLET_GIMP_PLUGIN_FOLDER ${CMAKE_BINARY_DIR}/gimp-plug-ins)
add_executable(quillet-art-gimp ${CMAKE_SOURCE_DIR}/hosts/gimp/main/QuilletArtGimp.cpp)
target_link_libraries(quillet-art-gimp PRIVATE hosts PkgConfig::GIMP)
target_compile_options(quillet-art-gimp PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)
set_target_properties(quillet-art-gimp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLET_GIMP_PLUGIN_FOLDER}/quillet-art-gimp)

if(QUILLET_BUILD_TESTS)
  # The tests' stand-in for the program, named as the plug-in looks for it.
  add_executable(quillet_standin ${CMAKE_SOURCE_DIR}/tests/hoststandin/StandInQuilletArt.cpp)
  set_target_properties(quillet_standin PROPERTIES OUTPUT_NAME quillet-art
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/hoststandin)
endif()
