# Tests that start the real program (hand-off, entry messages) learn its path
# through a definition. The tests folder is added after this file is read, so
# the wiring runs once the whole project has been configured.
function(quillet_app_wire_program_tests)
  foreach(test_target test_app_SingleInstanceHandOffTest test_app_ProgramEntryTest test_app_EndToEndTest)
    if(TARGET ${test_target} AND TARGET quillet-art)
      target_compile_definitions(${test_target} PRIVATE QUILLET_APP_PATH="$<TARGET_FILE:quillet-art>")
      add_dependencies(${test_target} quillet-art)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillet_app_wire_program_tests)
