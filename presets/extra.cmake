# The factory look pictures are compiled into the presets library from
# presets/factory/ (made by scripts/make-preset-thumbnails).
set(QUILLET_FACTORY_LOOKS
  "01 Quillet" "02 Quillet" "03 Quillet" "04 Quillet" "05 Colorize Medium" "06 Colorize Abstract"
  "07 Colorize Glow" "08 Colorize Sharp" "09 Colorize Soft" "10 Quillet" "11 Smooth Detail"
  "12 Bright Detail" "13 Long Lines" "14 Long Bright" "15 Dreamy" "16 Ethereal" "17 Ethereal Color"
  "18 Dark Lines" "19 Dark Detail" "20 Dark Colorize" "21 Dark Colorize" "22 Glow Soft" "23 Glow Detail"
  "24 Colorize Detail" "25 Light Detail" "26 Sharp Detail" "27 Very Detailed")
set(quillet_factory_dir ${CMAKE_SOURCE_DIR}/presets/factory)
set(quillet_factory_pictures "")
foreach(look IN LISTS QUILLET_FACTORY_LOOKS)
  if(EXISTS "${quillet_factory_dir}/${look}.jpg")
    list(APPEND quillet_factory_pictures "${quillet_factory_dir}/${look}.jpg")
  endif()
endforeach()
# Adding a picture re-runs the configuration, so the embedding sees it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quillet_factory_dir})
set(quillet_factory_source ${CMAKE_BINARY_DIR}/generated/DefaultPresetThumbnails.cpp)
add_custom_command(
  OUTPUT ${quillet_factory_source}
  COMMAND ${CMAKE_COMMAND} "-DINPUT_DIR=${quillet_factory_dir}" "-DOUTPUT=${quillet_factory_source}"
          "-DNAMES=${QUILLET_FACTORY_LOOKS}" -P ${CMAKE_SOURCE_DIR}/presets/EmbedThumbnails.cmake
  DEPENDS ${quillet_factory_pictures} ${CMAKE_SOURCE_DIR}/presets/EmbedThumbnails.cmake
  COMMENT "Embedding the factory look pictures"
  VERBATIM)
target_sources(presets PRIVATE ${quillet_factory_source})

# Writes the factory ".pre" files into a folder; the picture script renders
# each look with them.
add_executable(quillet-write-default-presets presets/main/WriteDefaultPresets.cpp)
target_link_libraries(quillet-write-default-presets PRIVATE presets)
set_target_properties(quillet-write-default-presets PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
