# The real window under stress (window_stress.sh): random moves and clicks from
# xdotool under Xvfb, compared at checkpoints with the replay of the same events.
if(TARGET kvadrel AND TARGET x11-close-window)
  add_executable(window-stress-events ${CMAKE_CURRENT_LIST_DIR}/window_stress_events.cpp)
  target_link_libraries(window-stress-events PRIVATE kvadrel_game)
  add_test(NAME window_stress
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_stress.sh $<TARGET_FILE:kvadrel> ${CMAKE_SOURCE_DIR}/bmp
            $<TARGET_FILE:window-stress-events> $<TARGET_FILE:x11-close-window> 3000 1 250)
  set_tests_properties(window_stress PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS window)
endif()
