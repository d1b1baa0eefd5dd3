# The Windows version (windows/): built with MinGW-w64 into its zip, then run under
# Wine: the replay against this build's, the real window under Xvfb, the file dialogs,
# the refusals and clean-ups of its file handling, the installer, start-up without the
# art, a change of DPI, the reasons given for a failing exit, and the unit tests built
# for Windows. Skipped (77) when MinGW-w64 or Wine is missing.
# The programs have no sanitizer build of their own, so a sanitizer build directory
# does not run them again.
if(TARGET kvadrel AND TARGET kvadrel-stages AND NOT KVADREL_SANITIZE)
  set(KVADREL_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
  set(KVADREL_WINDOWS_ZIP ${KVADREL_WINDOWS_BUILD}/kvadrel-windows.zip)
  add_test(NAME windows_build
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_build.sh ${CMAKE_SOURCE_DIR} ${KVADREL_WINDOWS_BUILD}
                   ${PROJECT_VERSION})
  set_tests_properties(windows_build PROPERTIES FIXTURES_SETUP windows_zip SKIP_RETURN_CODE 77 TIMEOUT 1200)

  add_test(NAME windows_replay
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_replay.sh ${KVADREL_WINDOWS_ZIP} $<TARGET_FILE:kvadrel>
                   ${CMAKE_SOURCE_DIR}/bmp ${CMAKE_SOURCE_DIR}/docs/shots ${CMAKE_SOURCE_DIR}/tests/support/random_events.py)
  add_test(NAME windows_window
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_window.sh ${KVADREL_WINDOWS_ZIP} $<TARGET_FILE:kvadrel>
                   $<TARGET_FILE:kvadrel-stages> ${CMAKE_SOURCE_DIR}/bmp)
  add_test(NAME windows_files COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_files.sh ${KVADREL_WINDOWS_ZIP})
  add_test(NAME windows_install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_install.sh ${KVADREL_WINDOWS_BUILD}/kvadrel-windows.msi
                   ${KVADREL_WINDOWS_ZIP} $<TARGET_FILE:kvadrel> $<TARGET_FILE:kvadrel-stages> ${CMAKE_SOURCE_DIR}/bmp
                   ${CMAKE_SOURCE_DIR}/windows/kvadrel.wxs)
  add_test(NAME windows_startup
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_startup.sh ${KVADREL_WINDOWS_ZIP})
  add_test(NAME windows_dpi
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_dpi.sh ${KVADREL_WINDOWS_ZIP} $<TARGET_FILE:kvadrel>
                   ${CMAKE_SOURCE_DIR}/bmp ${CMAKE_CURRENT_LIST_DIR}/windows_post_dpi.c)
  add_test(NAME windows_exit_reasons
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/exit_reasons.sh windows ${KVADREL_WINDOWS_ZIP} ${CMAKE_SOURCE_DIR}/bmp)
  # The golden lists of tests/golden, drawn by kvadrel.exe --replay.
  add_test(NAME golden_windows COMMAND bash ${CMAKE_SOURCE_DIR}/tests/golden/golden_windows.sh ${KVADREL_WINDOWS_ZIP})
  set(KVADREL_WINDOWS_TESTS golden_windows windows_replay windows_window windows_files windows_install windows_startup windows_dpi
      windows_exit_reasons)
  find_package(X11)
  if(X11_FOUND)
    add_executable(x11-frame-watch ${CMAKE_SOURCE_DIR}/tests/desktop/x11_frame_watch.cpp)
    target_link_libraries(x11-frame-watch PRIVATE X11::X11)
    add_test(NAME windows_clear_pace
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_clear_pace.sh ${KVADREL_WINDOWS_ZIP} $<TARGET_FILE:kvadrel>
                     $<TARGET_FILE:kvadrel-stages> ${CMAKE_SOURCE_DIR}/bmp $<TARGET_FILE:x11-frame-watch>)
    list(APPEND KVADREL_WINDOWS_TESTS windows_clear_pace)
  endif()
  set_tests_properties(${KVADREL_WINDOWS_TESTS} PROPERTIES
    FIXTURES_REQUIRED windows_zip SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS windows)
  # Thousands of shots under Wine.
  set_tests_properties(golden_windows PROPERTIES TIMEOUT 1800)
endif()
