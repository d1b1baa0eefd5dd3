# Installation under a prefix (cmake --install BUILD --prefix P) and the Debian
# package (cd BUILD && cpack -G DEB). Included last by the top-level CMakeLists.
#
#   games/kvadrel, games/kvadrel-stages (KVADREL_GAMES_DIR)
#   share/kvadrel/bmp/               the art and the default stage file
#   share/doc/kvadrel/copyright, changelog.gz
#   share/applications/kvadrel.desktop    starts the game in share/kvadrel
#   share/icons/hicolor/NxN/apps/kvadrel.png
#   share/metainfo/ID.metainfo.xml
#   share/man/man6/kvadrel.6.gz, kvadrel-stages.6.gz
include(GNUInstallDirs)

# Placeholders until the project has a web home; each can be given with -D.
if(NOT DEFINED KVADREL_APP_ID)  # AppStream id, reverse-DNS; also the metainfo file's name
  set(KVADREL_APP_ID "org.example.kvadrel")
endif()
if(NOT DEFINED KVADREL_SCREENSHOT_URL)  # AppStream takes only a web address here
  set(KVADREL_SCREENSHOT_URL "https://example.org/kvadrel/screenshot-play.png")
endif()
if(NOT DEFINED KVADREL_MAINTAINER)  # the Debian package's Maintainer field
  set(KVADREL_MAINTAINER "Kvadrel developers <kvadrel@example.org>")
endif()

# --- Programs -------------------------------------------------------------------
# Both programs go to games/ (/usr/games in the package, as Debian's section games
# expects; /usr/local/games is on Debian's default PATH); -DKVADREL_GAMES_DIR=bin for
# a prefix such as ~/.local. The game finds its data from there: ../share/kvadrel.
set(KVADREL_GAMES_DIR games CACHE STRING "Folder of the game under the install prefix")
if(TARGET kvadrel)
  install(TARGETS kvadrel RUNTIME DESTINATION ${KVADREL_GAMES_DIR})
endif()
install(TARGETS kvadrel-stages RUNTIME DESTINATION ${KVADREL_GAMES_DIR})

# --- Licence and changelog, where Debian keeps them.
configure_file(${CMAKE_SOURCE_DIR}/share/doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
set(KVADREL_DOC_FILES ${CMAKE_SOURCE_DIR}/share/doc/copyright)

# --- Art and stage file: the game's "bmp" folder, named one by one so that a
# missing file stops the install instead of making a game that cannot start.
set(KVADREL_ART_FILES
  レイアウト.bmp ブロック.bmp 空ブロック.bmp 雑用.bmp 数字.bmp クリア.bmp タイトル.bmp 面データ.bmp)
list(TRANSFORM KVADREL_ART_FILES PREPEND ${CMAKE_SOURCE_DIR}/bmp/)
install(FILES ${KVADREL_ART_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kvadrel/bmp)

# --- Icons: every share/icons/kvadrel-N.bmp (the window's icon at N x N) becomes
# the hicolor theme's N x N icon.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/bmp_to_png ${CMAKE_BINARY_DIR}/tools/bmp_to_png)
file(GLOB KVADREL_ICON_BMPS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/icons/kvadrel-*.bmp)
set(KVADREL_ICON_PNGS "")
foreach(bmp IN LISTS KVADREL_ICON_BMPS)
  get_filename_component(name ${bmp} NAME_WE)
  if(NOT name MATCHES "^kvadrel-([0-9]+)$")
    continue()
  endif()
  set(size ${CMAKE_MATCH_1})
  set(png ${CMAKE_BINARY_DIR}/icons/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND kvadrel-bmp-to-png ${bmp} ${png}
    DEPENDS kvadrel-bmp-to-png ${bmp}
    VERBATIM)
  list(APPEND KVADREL_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kvadrel.png)
endforeach()
add_custom_target(kvadrel_icons ALL DEPENDS ${KVADREL_ICON_PNGS})

# --- Desktop entry: written at install time, when the prefix is known for certain.
install(CODE "
  set(KVADREL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/share/applications/kvadrel.desktop.in\")
  set(KVADREL_INSTALL_BINDIR \"${KVADREL_GAMES_DIR}\")
  set(KVADREL_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(KVADREL_STAGING_DIR \"${CMAKE_BINARY_DIR}/desktop-entry\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake\")
")

# --- AppStream metadata
configure_file(${CMAKE_SOURCE_DIR}/share/metainfo/kvadrel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/metainfo/${KVADREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${KVADREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- Manual pages, compressed as Debian installs them where gzip is at hand.
find_program(KVADREL_GZIP gzip)
foreach(page kvadrel.6 kvadrel-stages.6)
  set(source ${CMAKE_SOURCE_DIR}/share/man/${page})
  if(KVADREL_GZIP)
    set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${KVADREL_GZIP} -9 -n -c ${source} > ${packed}
      DEPENDS ${source})
    list(APPEND KVADREL_MAN_PAGES ${packed})
  else()
    list(APPEND KVADREL_MAN_PAGES ${source})
  endif()
endforeach()
add_custom_target(kvadrel_man_pages ALL DEPENDS ${KVADREL_MAN_PAGES})
install(FILES ${KVADREL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(KVADREL_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${KVADREL_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog)
  list(APPEND KVADREL_DOC_FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz)
else()
  list(APPEND KVADREL_DOC_FILES ${CMAKE_BINARY_DIR}/doc/changelog)
endif()
add_custom_target(kvadrel_doc_files ALL DEPENDS ${KVADREL_DOC_FILES})
install(FILES ${KVADREL_DOC_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kvadrel)

# --- Debian package ---------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvadrel)
set(CPACK_PACKAGE_VERSION ${KVADREL_VERSION})
set(CPACK_PACKAGE_CONTACT "${KVADREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tetromino tiling puzzle with a stage editor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kvadrel is a tiling puzzle played with the mouse alone. Each stage is a
field of 12 x 13 cells with walls: cover every free cell with the pieces the
stage gives you, in their 19 fixed orientations. Thirty stages, a hint button
that plays a recorded solution, a stage select screen and a stage editor.
.
The package also holds kvadrel-stages, a command-line tool that turns stage
files into text and back, checks them and records solutions.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kvadrel_VERSION_ARCH.deb
# The library packages come from dpkg-shlibdeps (package dpkg-dev), so Depends
# names exactly the SDL, C and C++ runtimes the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The open and save dialogs run zenity, or kdialog where zenity is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Install into the staging folder through DESTDIR, with the prefix /usr itself, so
# that the desktop entry names /usr/share/kvadrel rather than the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
