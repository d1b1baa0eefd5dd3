# The real window under Xvfb, driven with xdotool and checked against the replay.
# Each script starts its own Xvfb and exits 77 (skipped) when a tool is missing.
if(TARGET kvadrel)
  find_package(X11)
  if(X11_FOUND)
    add_executable(x11-close-window ${CMAKE_CURRENT_LIST_DIR}/x11_close_window.cpp)
    target_link_libraries(x11-close-window PRIVATE X11::X11)
    set(KVADREL_EXPECT_ICON 0)
    if(EXISTS ${CMAKE_SOURCE_DIR}/share/icons/kvadrel-32.bmp)
      set(KVADREL_EXPECT_ICON 1)
    endif()
    add_test(NAME window_e2e
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_e2e.sh $<TARGET_FILE:kvadrel> ${CMAKE_SOURCE_DIR}/bmp
              $<TARGET_FILE:x11-close-window> ${KVADREL_EXPECT_ICON})
    add_test(NAME window_startup_failure
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_startup_failure.sh $<TARGET_FILE:kvadrel> ${CMAKE_SOURCE_DIR}/bmp)
    add_test(NAME window_file_dialogs
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_file_dialogs.sh $<TARGET_FILE:kvadrel> ${CMAKE_SOURCE_DIR}/bmp)
    set_tests_properties(window_e2e window_startup_failure window_file_dialogs PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS window)
  else()
    message(STATUS "X11 development files not found: the window tests are left out")
  endif()
endif()
