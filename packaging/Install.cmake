# Installing like the other games of a Debian system: `cmake --install build` lays the program out
# in the standard folders, `cpack -G DEB` (in build/) makes a .deb of the same tree.
#
#   <prefix>/games/quilmare                          the program
#   <prefix>/share/games/quilmare/                   its read-only files, the build's bin/ without the program
#   <prefix>/share/applications/<id>.desktop         the desktop entry
#   <prefix>/share/metainfo/<id>.metainfo.xml        AppStream metadata
#   <prefix>/share/icons/hicolor/NxN/apps/<id>.png   icons drawn by artgen
#   <prefix>/share/man/man6/quilmare.6.gz            the manual page, from quilmare.6.scd
#   <prefix>/share/doc/quilmare/                     copyright and changelog
# The folders themselves are chosen in Layout.cmake, before the program is built.
set(QUILMARE_APP_ID org.quilmare.Quilmare)
set(QUILMARE_MAINTAINER "Quilmare Team <team@quilmare.org>" CACHE STRING "Maintainer named in the .deb")

set(QUILMARE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUILMARE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUILMARE_PACKAGING_OUT})

# The icons, at every size the desktop asks for, drawn from the ship's design.
set(QUILMARE_ICON_SIZES 16 32 48 64 128 256)
set(QUILMARE_ICON_FILES)
foreach(size ${QUILMARE_ICON_SIZES})
  list(APPEND QUILMARE_ICON_FILES ${QUILMARE_PACKAGING_OUT}/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${QUILMARE_ICON_FILES}
  COMMAND artgen --icons ${QUILMARE_PACKAGING_OUT}/icons
  DEPENDS artgen
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${QUILMARE_ICON_FILES})

# The manual page, written in scdoc and compressed without a time stamp so every build is the same.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(QUILMARE_MAN_PAGE ${QUILMARE_PACKAGING_OUT}/quilmare.6.gz)
add_custom_command(
  OUTPUT ${QUILMARE_MAN_PAGE}
  COMMAND sh -c "'${SCDOC}' < '${QUILMARE_PACKAGING_DIR}/quilmare.6.scd' | '${GZIP}' -9n > '${QUILMARE_MAN_PAGE}'"
  DEPENDS ${QUILMARE_PACKAGING_DIR}/quilmare.6.scd
  COMMENT "Writing the manual page"
  VERBATIM)
set(QUILMARE_CHANGELOG ${QUILMARE_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${QUILMARE_CHANGELOG}
  COMMAND sh -c "'${GZIP}' -9n < '${QUILMARE_PACKAGING_DIR}/changelog' > '${QUILMARE_CHANGELOG}'"
  DEPENDS ${QUILMARE_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${QUILMARE_MAN_PAGE} ${QUILMARE_CHANGELOG})

# The screenshots the AppStream metadata points to, for the project's pages (not installed):
# `cmake --build build --target screenshots`.
add_custom_target(screenshots
  COMMAND artgen --zoom 102 --zoom-file ${QUILMARE_PACKAGING_OUT}/screenshots/title.png --zoom-scale 1
  COMMAND artgen --zoom "scene: play" --zoom-file ${QUILMARE_PACKAGING_OUT}/screenshots/play.png --zoom-scale 1
  DEPENDS artgen
  WORKING_DIRECTORY ${QUILMARE_PACKAGING_OUT}
  COMMENT "Drawing the screenshots of the AppStream metadata"
  VERBATIM)
file(MAKE_DIRECTORY ${QUILMARE_PACKAGING_OUT}/screenshots)

install(TARGETS quilmare RUNTIME DESTINATION ${QUILMARE_INSTALL_GAMESDIR})

# The program's read-only files, named one by one: the build's bin/ also holds what tests and
# play leave there (Scores.DAT, pictures of scripted sessions), which is no part of the game.
set(QUILMARE_DATA_FILES STAGE1.DAT STAGE2.DAT STAGE3.DAT Attack.DAT EnemyData.DAT EneMove.DAT
    Stage1.mid Stage2.Mid Stage3.Mid Atacck.Mid boss.mid boss02.mid Cleared.Mid gameover.mid End.mid
    Wave1.wav Wave2.wav Staff.txt)
list(TRANSFORM QUILMARE_DATA_FILES PREPEND ${QUILMARE_PROGRAM_DIR}/)
install(FILES ${QUILMARE_DATA_FILES} DESTINATION ${QUILMARE_INSTALL_DATADIR})
install(DIRECTORY ${QUILMARE_PROGRAM_DIR}/res/ DESTINATION ${QUILMARE_INSTALL_DATADIR}/res
        FILES_MATCHING PATTERN "*.bmp")

install(FILES ${QUILMARE_PACKAGING_DIR}/${QUILMARE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILMARE_PACKAGING_DIR}/${QUILMARE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QUILMARE_ICON_SIZES})
  install(FILES ${QUILMARE_PACKAGING_OUT}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QUILMARE_APP_ID}.png)
endforeach()
install(FILES ${QUILMARE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QUILMARE_PACKAGING_DIR}/copyright ${QUILMARE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quilmare)
install(FILES ${QUILMARE_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME quilmare)

# The .deb: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME quilmare)
set(CPACK_PACKAGE_VENDOR "Quilmare Team")
set(CPACK_PACKAGE_CONTACT ${QUILMARE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical-scrolling shoot-'em-up")
# The long description (after the summary line) in lines of under 80 characters, as the package
# tools show it.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quilmare is a single-player vertical-scrolling shoot-'em-up in one small"
  "window. You steer a fighter over the play field, shoot down waves of enemies"
  "and dodge their bullets while your power gauge drains with every hit; a boss"
  "waits at the end of each of the three stages."
  "."
  "Three difficulties and a score-attack stage each keep their own high score,"
  "and the game carries editors for its stage, enemy and movement tables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILMARE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the Japanese menu and editor font, the General MIDI sound font
# the music is played with, the synthesiser's library, which the program opens itself when the
# sound starts rather than linking it (2.2 brought the preset pinning the engine relies on), and
# SDL's, opened the same way as the program starts (2.24 brought the virtual pads' description).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, timgm6mb-soundfont, libfluidsynth3 (>= 2.2.0), libsdl2-2.0-0 (>= 2.24.0)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
