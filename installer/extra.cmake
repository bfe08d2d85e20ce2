# The wizard's step bubbles are built into the program from their PNG files.
set(quillet_installer_images
    ${CMAKE_SOURCE_DIR}/installer/resources/BlueButton.png
    ${CMAKE_SOURCE_DIR}/installer/resources/GreyButton.png)
set(quillet_installer_image_source ${CMAKE_BINARY_DIR}/generated/installer/InstallerImageData.cpp)
add_custom_command(
  OUTPUT ${quillet_installer_image_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${quillet_installer_image_source} "-DINPUTS=${quillet_installer_images}"
          -P ${CMAKE_SOURCE_DIR}/installer/EmbedFiles.cmake
  DEPENDS ${quillet_installer_images} ${CMAKE_SOURCE_DIR}/installer/EmbedFiles.cmake
  COMMENT "Embedding the installer's images"
  VERBATIM)
target_sources(installer PRIVATE ${quillet_installer_image_source})

# The bundle folder "Quillet" is staged beside quillet-installer: the program
# (debug sections stripped), its desktop entry (generated beside the package's)
# and icon, whatever the maker's
# plug-in and preset folders hold, our GIMP plug-in, and the licence text.
function(quillet_installer_wire_bundle)
  if(NOT TARGET quillet-installer OR NOT TARGET quillet-art)
    return()
  endif()
  set(src ${CMAKE_SOURCE_DIR}/installer/bundle)
  set(stage ${CMAKE_BINARY_DIR}/Quillet)
  set(stamp ${CMAKE_BINARY_DIR}/generated/installer/bundle.stamp)
  file(GLOB_RECURSE bundle_files CONFIGURE_DEPENDS ${src}/*)
  if(CMAKE_STRIP)
    set(copy_program ${CMAKE_STRIP} --strip-debug -o ${stage}/Nuvora-App/quillet-art/quillet-art $<TARGET_FILE:quillet-art>)
  else()
    set(copy_program ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillet-art> ${stage}/Nuvora-App/quillet-art/quillet-art)
  endif()
  # Our own GIMP plug-in, in the folder shape GIMP's plug-in folder takes.
  set(copy_gimp_plugin ${CMAKE_COMMAND} -E true)
  set(gimp_plugin_target)
  if(TARGET quillet-art-gimp)
    set(gimp_plugin_target quillet-art-gimp)
    set(gimp_stage ${stage}/Nuvora-GIMP/quillet-art-gimp)
    if(CMAKE_STRIP)
      set(copy_gimp_plugin ${CMAKE_STRIP} --strip-debug -o ${gimp_stage}/quillet-art-gimp $<TARGET_FILE:quillet-art-gimp>)
    else()
      set(copy_gimp_plugin ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillet-art-gimp> ${gimp_stage}/quillet-art-gimp)
    endif()
  endif()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Nuvora-App/quillet-art ${stage}/Nuvora ${stage}/Nuvora-Lightroom
            ${stage}/Nuvora-GIMP/quillet-art-gimp
    COMMAND ${copy_program}
    COMMAND ${copy_gimp_plugin}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/generated/packaging/bundle/com.nuvorasoftware.quilletart.desktop
            ${src}/quillet-art/com.nuvorasoftware.quilletart.png ${stage}/Nuvora-App/quillet-art/
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${src}/Nuvora ${stage}/Nuvora
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${src}/Nuvora-Lightroom ${stage}/Nuvora-Lightroom
    COMMAND ${CMAKE_COMMAND} -E copy ${src}/softwarelicenseagreement ${stage}/
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS quillet-art ${gimp_plugin_target} ${bundle_files}
            ${CMAKE_BINARY_DIR}/generated/packaging/bundle/com.nuvorasoftware.quilletart.desktop
    COMMENT "Staging the installer's bundle folder"
    VERBATIM)
  add_custom_target(quillet_installer_bundle ALL DEPENDS ${stamp})
  add_dependencies(quillet-installer quillet_installer_bundle)

  # Tests start the real installer and install the staged bundle.
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/installer/*.cpp)
  foreach(test_source ${test_sources})
    get_filename_component(base ${test_source} NAME_WE)
    if(TARGET test_installer_${base})
      target_compile_definitions(test_installer_${base} PRIVATE
        QUILLET_INSTALLER_PATH="$<TARGET_FILE:quillet-installer>"
        QUILLET_INSTALLER_BUNDLE="${stage}")
      add_dependencies(test_installer_${base} quillet-installer)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillet_installer_wire_bundle)
