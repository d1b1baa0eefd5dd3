# The installed game: cmake --install into a scratch prefix, the Debian package, and
# the icon converter they use (tests/packaging/install_check.sh). Each exits 77
# (skipped) when a tool is missing; the prefix test also when the game is not built.
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/install.cmake)
  set(KVADREL_GAME_BUILT 0)
  if(TARGET kvadrel)
    set(KVADREL_GAME_BUILT 1)
  endif()
  add_test(NAME install_prefix
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh prefix ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            ${KVADREL_GAME_BUILT})
  add_test(NAME install_deb_package
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh package ${CMAKE_BINARY_DIR} ${KVADREL_GAME_BUILT}
            ${KVADREL_VERSION})
  add_test(NAME install_icon_converter
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh converter $<TARGET_FILE:kvadrel-bmp-to-png>
            ${CMAKE_SOURCE_DIR})
  set_tests_properties(install_prefix install_deb_package install_icon_converter PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS install)
  # Both install the same build tree.
  set_tests_properties(install_prefix install_deb_package PROPERTIES RESOURCE_LOCK kvadrel_install_tree)
endif()
