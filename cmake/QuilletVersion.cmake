# The program's version lives only in the project() line. It is generated into
# QuilletVersion.h ("QuilletVersion.h" on the include path of every target
# that links quillet_version) for the program, the installer and the tests.
configure_file(${CMAKE_SOURCE_DIR}/cmake/QuilletVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/QuilletVersion.h @ONLY)
add_library(quillet_version INTERFACE)
target_include_directories(quillet_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
