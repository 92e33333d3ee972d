# Installing Sirelle as a desktop game, and its Debian package.
#
#   cmake --install BUILD [--prefix PREFIX]      (PREFIX defaults to /usr/local)
#     PREFIX/bin/sirelle
#     PREFIX/share/sirelle/Data/D001 and V001
#     PREFIX/share/applications/sirelle.desktop
#     PREFIX/share/icons/hicolor/<N>x<N>/apps/sirelle.png
#     PREFIX/share/metainfo/org.example.Sirelle.metainfo.xml (software centres)
#     PREFIX/share/sirelle/screenshots/*.png (the pictures the metainfo names)
#   cpack --config BUILD/CPackConfig.cmake         (sirelle_<version>_<arch>.deb, into /usr)
#
# An installed game started from a folder without Data/ finds its data from
# its own folder and keeps its settings in $XDG_DATA_HOME/sirelle
# (~/.local/share/sirelle).
include(GNUInstallDirs)

# The data seen from the executable's folder: the install moves as a whole
# (a staged DESTDIR, an unpacked package) and the game still finds it.
file(RELATIVE_PATH SIRELLE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/sirelle)
target_compile_definitions(sirelle PRIVATE SIRELLE_DATA_FROM_BIN="${SIRELLE_DATA_FROM_BIN}")

# The icon: the window's own picture, at its size and scaled up for the
# desktop's larger icons, drawn by the asset generator into the build.
set(SIRELLE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SIRELLE_ICON_SIZES 32 64 128)
set(SIRELLE_ICON_FILES)
foreach(size IN LISTS SIRELLE_ICON_SIZES)
  list(APPEND SIRELLE_ICON_FILES ${SIRELLE_ICON_DIR}/${size}x${size}/apps/sirelle.png)
endforeach()
add_custom_command(
  OUTPUT ${SIRELLE_ICON_FILES}
  COMMAND sirelle-assetgen --icons ${SIRELLE_ICON_DIR} ${SIRELLE_ICON_SIZES}
  DEPENDS sirelle-assetgen
  COMMENT "Drawing the game's icon")
add_custom_target(sirelle_icons ALL DEPENDS ${SIRELLE_ICON_FILES})

install(TARGETS sirelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SIRELLE_DATA_DIR}/Data/D001 ${SIRELLE_DATA_DIR}/Data/V001
        DESTINATION ${CMAKE_INSTALL_DATADIR}/sirelle/Data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sirelle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS SIRELLE_ICON_SIZES)
  install(FILES ${SIRELLE_ICON_DIR}/${size}x${size}/apps/sirelle.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# What software centres show: the metainfo, and the screenshots it names,
# taken by the headless runner from the build's own data (the title, and a
# moment of the hard game the benchmarks play).
set(SIRELLE_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(SIRELLE_GAME_SCRIPT ${CMAKE_SOURCE_DIR}/bench/scenarios/hard-game.sim)
add_custom_command(
  OUTPUT ${SIRELLE_SCREENSHOT_DIR}/title.png ${SIRELLE_SCREENSHOT_DIR}/game.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SIRELLE_SCREENSHOT_DIR}
  COMMAND sirelle-sim --data ${SIRELLE_DATA_DIR} --seed 3 --frames 150
          --shot 150:${SIRELLE_SCREENSHOT_DIR}/title.png --dump ${SIRELLE_SCREENSHOT_DIR}/title.json
  COMMAND sirelle-sim --data ${SIRELLE_DATA_DIR} --start new --seed 11 --script ${SIRELLE_GAME_SCRIPT}
          --shot 700:${SIRELLE_SCREENSHOT_DIR}/game.png --dump ${SIRELLE_SCREENSHOT_DIR}/game.json
  DEPENDS sirelle-sim sirelle_data ${SIRELLE_GAME_SCRIPT}
  COMMENT "Taking the screenshots for the software centres")
add_custom_target(sirelle_screenshots ALL DEPENDS ${SIRELLE_SCREENSHOT_DIR}/title.png
                                                  ${SIRELLE_SCREENSHOT_DIR}/game.png)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.Sirelle.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SIRELLE_SCREENSHOT_DIR}/title.png ${SIRELLE_SCREENSHOT_DIR}/game.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/sirelle/screenshots)

# The Debian package. The icon and menu caches are refreshed by the desktop
# packages' own triggers, so the package needs no scripts of its own.
set(SIRELLE_PACKAGE_MAINTAINER "Sirelle developers <sirelle@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sirelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sirelle developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small underwater arcade game with a mermaid")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Your mermaid follows the mouse through an underwater field: catch the coins\n"
       "that drift in from the edges, dodge bad fish, a diver, eels, plants and the\n"
       "creature in the corner, fire upgradeable shots, and climb 50 levels in ten\n"
       "sections. High scores, continues and name entry included.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SIRELLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The music is MIDI and wants a General MIDI soundfont; the game runs without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm")
find_program(SIRELLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SIRELLE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libfluidsynth3, zlib1g, libdeflate0")
endif()
include(CPack)
