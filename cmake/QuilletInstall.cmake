# Install rules in the Filesystem Hierarchy Standard's places, for the Debian
# package (scripts/package) and for `cmake --install`. Everything is generated
# from the version in project() and from the one list of readable formats.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/QuilletReadableFormats.cmake)

set(quillet_app_id com.nuvorasoftware.quilletart)
set(quillet_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(quillet_generated ${CMAKE_BINARY_DIR}/generated/packaging)

# The release date of this version: the source's newest commit, so that a
# rebuild of the same source makes the same files.
if(NOT QUILLET_RELEASE_DATE)
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs
                  OUTPUT_VARIABLE QUILLET_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT QUILLET_RELEASE_DATE)
    string(TIMESTAMP QUILLET_RELEASE_DATE "%Y-%m-%d" UTC)
  endif()
endif()

execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cD
                OUTPUT_VARIABLE QUILLET_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT QUILLET_RELEASE_DATE_RFC2822)
  string(TIMESTAMP QUILLET_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()

set(quillet_all_mime_types ${QUILLET_READABLE_MIME_TYPES} ${QUILLET_PROJECT_MIME_TYPE})
set(QUILLET_DESKTOP_MIME_TYPES "${quillet_all_mime_types};")
set(QUILLET_METAINFO_MEDIATYPES "")
foreach(type ${quillet_all_mime_types})
  string(APPEND QUILLET_METAINFO_MEDIATYPES "    <mediatype>${type}</mediatype>\n")
endforeach()
string(REGEX REPLACE "\n$" "" QUILLET_METAINFO_MEDIATYPES "${QUILLET_METAINFO_MEDIATYPES}")

# Screenshots of the real window, made by scripts/make-screenshots under Xvfb
# and published with the release; listed only when they have been made.
set(QUILLET_METAINFO_SCREENSHOTS "")
file(GLOB quillet_screenshots ${quillet_packaging}/screenshots/*.png)
if(quillet_screenshots)
  set(QUILLET_SCREENSHOT_URL "https://www.nuvorasoftware.com/quillet-art/screenshots/${PROJECT_VERSION}"
      CACHE STRING "Where the release's screenshots are published")
  string(APPEND QUILLET_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(quillet_default " type=\"default\"")
  foreach(shot ${quillet_screenshots})
    get_filename_component(shot_name ${shot} NAME)
    get_filename_component(shot_caption ${shot} NAME_WE)
    string(REGEX REPLACE "^[0-9]+-" "" shot_caption "${shot_caption}")
    string(REPLACE "-" " " shot_caption "${shot_caption}")
    string(SUBSTRING "${shot_caption}" 0 1 shot_first)
    string(SUBSTRING "${shot_caption}" 1 -1 shot_rest)
    string(TOUPPER "${shot_first}" shot_first)
    set(shot_caption "${shot_first}${shot_rest}")
    string(APPEND QUILLET_METAINFO_SCREENSHOTS
           "    <screenshot${quillet_default}>\n      <caption>${shot_caption}</caption>\n"
           "      <image>${QUILLET_SCREENSHOT_URL}/${shot_name}</image>\n    </screenshot>\n")
    set(quillet_default "")
  endforeach()
  string(APPEND QUILLET_METAINFO_SCREENSHOTS "  </screenshots>")
endif()

# One desktop entry for the package (the program on the command path) and one
# for the installer's bundle (the program in /opt).
set(QUILLET_DESKTOP_EXEC quillet-art)
configure_file(${quillet_packaging}/quillet-art.desktop.in ${quillet_generated}/${quillet_app_id}.desktop @ONLY)
set(QUILLET_DESKTOP_EXEC /opt/quillet-art/quillet-art)
configure_file(${quillet_packaging}/quillet-art.desktop.in ${quillet_generated}/bundle/${quillet_app_id}.desktop @ONLY)
configure_file(${quillet_packaging}/quillet-art.metainfo.xml.in ${quillet_generated}/${quillet_app_id}.metainfo.xml @ONLY)
configure_file(${quillet_packaging}/quillet-art.1.in ${quillet_generated}/quillet-art.1 @ONLY)
configure_file(${quillet_packaging}/quillet-installer.1.in ${quillet_generated}/quillet-installer.1 @ONLY)

install(TARGETS quillet-art RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillet-installer)
  install(TARGETS quillet-installer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${quillet_generated}/${quillet_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quillet_generated}/${quillet_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${quillet_packaging}/quillet-art-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quillet-art.xml)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${quillet_packaging}/icons/${size}x${size}/${quillet_app_id}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian keeps man pages and the changelog compressed (gzip -9n: no name or
# time in the header). A version without a Debian revision makes the package
# native, whose changelog is changelog.gz.
find_program(QUILLET_GZIP gzip REQUIRED)
set(quillet_docdir ${CMAKE_INSTALL_DATADIR}/doc/quillet-art)
configure_file(${quillet_packaging}/changelog.in ${quillet_generated}/changelog @ONLY)
set(quillet_compressed)
foreach(page quillet-art.1 quillet-installer.1 changelog)
  add_custom_command(OUTPUT ${quillet_generated}/${page}.gz
                     COMMAND ${QUILLET_GZIP} -9nc ${quillet_generated}/${page} > ${quillet_generated}/${page}.gz
                     DEPENDS ${quillet_generated}/${page})
  list(APPEND quillet_compressed ${quillet_generated}/${page}.gz)
endforeach()
add_custom_target(quillet_compressed_docs ALL DEPENDS ${quillet_compressed})
install(FILES ${quillet_generated}/quillet-art.1.gz ${quillet_generated}/quillet-installer.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quillet_packaging}/copyright ${quillet_generated}/changelog.gz DESTINATION ${quillet_docdir})
install(FILES ${quillet_packaging}/quillet-art.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quillet-art)

# GIMP looks in its system plug-in folder for <name>/<name>, with no per-user step.
if(TARGET quillet-art-gimp)
  set(QUILLET_GIMP_SYSTEM_PLUGIN_DIR lib/gimp/2.0/plug-ins CACHE STRING "GIMP 2.10's plug-in folder below the prefix")
  install(TARGETS quillet-art-gimp RUNTIME DESTINATION ${QUILLET_GIMP_SYSTEM_PLUGIN_DIR}/quillet-art-gimp)
endif()

# The Debian package: CPack's DEB generator, its dependencies from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet-art)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nuvora Software")
set(CPACK_PACKAGE_CONTACT "Nuvora Software <support@nuvorasoftware.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "redraw a photo as line art")
set(CPACK_PACKAGE_DESCRIPTION "Quillet Art turns a photo into a drawing of pen strokes that follow the
picture's shapes, with brushing, layers and presets. It renders from the
command line too, and works as a filter inside GIMP.")
set(CPACK_PACKAGE_FILE_NAME "quillet-art_${PROJECT_VERSION}_amd64")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.nuvorasoftware.com/quillet-art")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the X libraries the window opens at run time,
# and Mesa's EGL and drivers for rendering without a display.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gimp")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
