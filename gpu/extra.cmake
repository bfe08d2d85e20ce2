# Shader texts are kept readable as .vert/.frag/.glsl files next to their
# filters; the build embeds them in scrambled form (see gpu/ShaderScrambler.h)
# into a generated source of the gpu library. ShaderSources reads them back by
# file name, so adding a shader file needs no CMake change.
file(GLOB_RECURSE quillet_gpu_shader_files CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/gpu/*.vert ${CMAKE_SOURCE_DIR}/gpu/*.frag ${CMAKE_SOURCE_DIR}/gpu/*.glsl)
list(SORT quillet_gpu_shader_files)

add_executable(quillet_shader_embedder
  ${CMAKE_SOURCE_DIR}/gpu/main/ShaderEmbedder.cpp
  ${CMAKE_SOURCE_DIR}/gpu/ShaderScrambler.cpp)
target_include_directories(quillet_shader_embedder PRIVATE ${CMAKE_SOURCE_DIR})

set(quillet_gpu_shader_table ${CMAKE_BINARY_DIR}/generated/gpu/EmbeddedShaderTable.cpp)
add_custom_command(
  OUTPUT ${quillet_gpu_shader_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/gpu
  COMMAND quillet_shader_embedder ${quillet_gpu_shader_table} ${quillet_gpu_shader_files}
  DEPENDS quillet_shader_embedder ${quillet_gpu_shader_files}
  COMMENT "Embedding GPU shader texts"
  VERBATIM)
target_sources(gpu PRIVATE ${quillet_gpu_shader_table})
