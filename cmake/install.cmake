# Installation under a prefix (cmake --install BUILD --prefix P) and the Debian
# package (cd BUILD && cpack -G DEB). Included last by the top-level CMakeLists.
#
#   games/kvadrel, games/kvadrel-stages (KVADREL_GAMES_DIR)
#   share/kvadrel/bmp/               the art and the default stage file
#   share/doc/kvadrel/copyright, changelog.gz (the changelog from NEWS)
#   share/applications/kvadrel.desktop    starts the game in share/kvadrel
#   share/icons/hicolor/NxN/apps/kvadrel.png, scalable/apps/kvadrel.svg
#   share/metainfo/ID.metainfo.xml
#   share/man/man6/kvadrel.6.gz, kvadrel-stages.6.gz
#   share/bash-completion/completions/kvadrel-stages
include(GNUInstallDirs)

# --- What only a packager knows, each one setting (-DNAME=VALUE when configuring; the
# README's "Packaging" section lists them). An empty address leaves its tag out.
set(KVADREL_HOMEPAGE "" CACHE STRING "The project's web page (AppStream and the package's Homepage)")
set(KVADREL_SUPPORT_URL "" CACHE STRING "The web page where users get help or report a fault")
set(KVADREL_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web folder holding docs/screenshot-*.png, for AppStream (which takes only web addresses)")
# AppStream takes only web addresses for all three: anything else is refused here
# rather than written into a file the software centres reject.
foreach(setting KVADREL_HOMEPAGE KVADREL_SUPPORT_URL KVADREL_SCREENSHOT_BASE_URL)
  if(${setting} AND NOT ${setting} MATCHES "^https?://[^ <>&\"]+$")
    message(FATAL_ERROR "${setting} must be a web address (https://...), not \"${${setting}}\"")
  endif()
endforeach()
# The AppStream id is the app's name for software centres for good, so it must not
# change once published. We own no domain, and a reverse-DNS name under one we do not
# own would claim it; example.org is the domain reserved for names that belong to no one,
# so the default claims nothing. A packager with a home for the game sets the id there.
set(KVADREL_APP_ID "org.example.kvadrel" CACHE STRING "AppStream id, reverse-DNS; also the metainfo file's name")
# Who signs the package and its changelog: the builder, as Debian's own tools take it
# (DEBFULLNAME and DEBEMAIL), else the git identity of the source tree.
if(NOT DEFINED KVADREL_MAINTAINER)
  set(maintainer_name "$ENV{DEBFULLNAME}")
  set(maintainer_mail "$ENV{DEBEMAIL}")
  find_package(Git QUIET)
  if(GIT_FOUND AND (NOT maintainer_name OR NOT maintainer_mail))
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} config user.name
                    OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} config user.email
                    OUTPUT_VARIABLE git_mail OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT maintainer_name)
      set(maintainer_name "${git_name}")
    endif()
    if(NOT maintainer_mail)
      set(maintainer_mail "${git_mail}")
    endif()
  endif()
  if(NOT maintainer_name OR NOT maintainer_mail)
    message(FATAL_ERROR "Who maintains the package? Set DEBFULLNAME and DEBEMAIL, git's user.name and "
                        "user.email, or -DKVADREL_MAINTAINER=\"Name <address>\"")
  endif()
  set(KVADREL_MAINTAINER "${maintainer_name} <${maintainer_mail}>" CACHE STRING
      "The Debian package's Maintainer field, \"Name <address>\"")
endif()

# The time every packaged file is stamped with: the last commit's, so that one commit
# always packs into the same bytes; outside git, the newest release's day in NEWS.
include(${CMAKE_SOURCE_DIR}/cmake/news.cmake)
if(NOT DEFINED KVADREL_SOURCE_DATE_EPOCH)
  set(KVADREL_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE KVADREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0 OR NOT KVADREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
      set(KVADREL_SOURCE_DATE_EPOCH "")
    endif()
    # A new commit gives a new time: configure again when HEAD moves.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --absolute-git-dir
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
  if(NOT KVADREL_SOURCE_DATE_EPOCH)
    string(REPLACE "-" ";" release_day "${KVADREL_RELEASE_DATE}")
    list(GET release_day 0 year)
    list(GET release_day 1 month)
    list(GET release_day 2 day)
    # Days from 1970-01-01 to the release day (the civil-calendar count), at noon UTC.
    math(EXPR y "${year} - (${month} <= 2)")
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR mp "(${month} + 9) % 12")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR KVADREL_SOURCE_DATE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400 + 43200")
  endif()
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
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog CONTENT "${KVADREL_DEB_CHANGELOG}")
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
# The scalable icon: the 32 x 32 picture's pixels as SVG squares.
install(FILES ${CMAKE_SOURCE_DIR}/share/icons/kvadrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# --- Desktop entry: written at install time, when the prefix is known for certain.
install(CODE "
  set(KVADREL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/share/applications/kvadrel.desktop.in\")
  set(KVADREL_INSTALL_BINDIR \"${KVADREL_GAMES_DIR}\")
  set(KVADREL_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(KVADREL_STAGING_DIR \"${CMAKE_BINARY_DIR}/desktop-entry\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake\")
")

# --- AppStream metadata: the addresses a packager gave, the releases from NEWS.
set(KVADREL_APPSTREAM_URLS "")
if(KVADREL_HOMEPAGE)
  string(APPEND KVADREL_APPSTREAM_URLS "\n  <url type=\"homepage\">${KVADREL_HOMEPAGE}</url>")
endif()
if(KVADREL_SUPPORT_URL)
  string(APPEND KVADREL_APPSTREAM_URLS "\n  <url type=\"contact\">${KVADREL_SUPPORT_URL}</url>")
endif()
set(KVADREL_APPSTREAM_SCREENSHOTS "")
if(KVADREL_SCREENSHOT_BASE_URL)
  string(REGEX REPLACE "/+$" "" base "${KVADREL_SCREENSHOT_BASE_URL}")
  set(KVADREL_APPSTREAM_SCREENSHOTS "
  <screenshots>
    <screenshot type=\"default\">
      <caption>A stage in play, with the block menu on the right</caption>
      <image>${base}/screenshot-play.png</image>
    </screenshot>
    <screenshot>
      <caption>The stage select screen</caption>
      <image>${base}/screenshot-select.png</image>
    </screenshot>
    <screenshot>
      <caption>The stage editor</caption>
      <image>${base}/screenshot-editor.png</image>
    </screenshot>
  </screenshots>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/share/metainfo/kvadrel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/metainfo/${KVADREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${KVADREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- Manual pages, compressed as Debian installs them where gzip is at hand.
find_program(KVADREL_GZIP gzip)
# The pages' date and version come from NEWS and the project.
foreach(page kvadrel.6 kvadrel-stages.6)
  set(source ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/share/man/${page} ${source} @ONLY)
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

# --- Bash completion of the stage tool, where bash-completion looks for it: the
# completionsdir its pkg-config file names is share/bash-completion/completions of its
# prefix, and it also reads that folder under XDG_DATA_HOME and XDG_DATA_DIRS.
install(FILES ${CMAKE_SOURCE_DIR}/share/bash-completion/kvadrel-stages
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# --- Debian package ---------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvadrel)
set(CPACK_PACKAGE_VERSION ${KVADREL_VERSION})
set(CPACK_PACKAGE_CONTACT "${KVADREL_MAINTAINER}")
if(KVADREL_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KVADREL_HOMEPAGE}")
endif()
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
# cpack reads SOURCE_DATE_EPOCH for the archives' times; this file gives it the
# commit's time unless the environment already names one.
file(WRITE ${CMAKE_BINARY_DIR}/kvadrel_cpack_options.cmake
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${KVADREL_SOURCE_DATE_EPOCH})\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/kvadrel_cpack_options.cmake)
include(CPack)
