# NEWS, the programs, AppStream, the manual pages, the changelog (and the MSI once the
# Windows build made it) all name CMake's version.
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/install.cmake AND KVADREL_INSTALL_RULES)
  add_test(NAME version_agreement
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/version_agreement.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${KVADREL_VERSION} ${CMAKE_BINARY_DIR}/windows/kvadrel-windows.msi)
  set_tests_properties(version_agreement PROPERTIES RESOURCE_LOCK kvadrel_install_tree LABELS install)
endif()
