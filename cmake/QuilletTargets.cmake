# quillet_add_library(<folder> DEPS ...): a static library of every .cpp below
# <folder>/ (except main/ and fuzz/), public headers included as "<folder>/X.h".
function(quillet_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/${name}/main/")
  if(NOT srcs)
    # A folder with nothing built yet still links.
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${srcs} "namespace quillet_${name}_library {}\n")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC quillet_juce Threads::Threads ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# quillet_add_tests(<folder>): one GoogleTest executable per .cpp in
# tests/<folder>/ (test_<folder>_<file>), each test labelled <folder> so that
# `ctest -L <folder>` runs exactly that library's tests. Separate executables
# keep one unfinished test file from blocking the others.
function(quillet_add_tests name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  foreach(src ${srcs})
    get_filename_component(base ${src} NAME_WE)
    set(exe test_${name}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${name} quillet_test_main GTest::gtest GTest::gmock)
    # Tests that drive the real X pointer run alone: another test's window
    # could appear under the pointer.
    set(serial FALSE)
    file(STRINGS ${src} serial_marker REGEX "QUILLET_TEST_RUN_SERIAL")
    if(serial_marker)
      set(serial TRUE)
    endif()
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${name} TIMEOUT 600 RUN_SERIAL ${serial})
  endforeach()
endfunction()
