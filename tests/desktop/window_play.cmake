# Playing and editing in the real window under Xvfb, driven with xdotool and zenity
# and checked against the replay; the moves come from the committed stage file's
# hints. Each script starts its own Xvfb and exits 77 (skipped) when a tool is missing.
if(TARGET kvadrel AND TARGET kvadrel-stages)
  foreach(name window_play window_editor)
    add_test(NAME ${name}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${name}.sh $<TARGET_FILE:kvadrel>
              $<TARGET_FILE:kvadrel-stages> ${CMAKE_SOURCE_DIR}/bmp)
  endforeach()
  set_tests_properties(window_play window_editor PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS window)
endif()

# Whole-number zoom on several screens and with --zoom, played at zoomed coordinates.
if(TARGET kvadrel AND TARGET kvadrel-stages)
  add_test(NAME window_zoom
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_zoom.sh $<TARGET_FILE:kvadrel>
            $<TARGET_FILE:kvadrel-stages> ${CMAKE_SOURCE_DIR}/bmp)
  set_tests_properties(window_zoom PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS window)
endif()
