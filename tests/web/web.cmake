# The web version in headless Chromium (tests/web): built with emscripten,
# played with the mouse and compared with the desktop's replay. Skipped when
# emscripten, Chromium, nginx or playwright-core is missing. Served by nginx.
# The page has no sanitizer build of its own, so a sanitizer build directory does not
# run it again.
if(TARGET kvadrel AND TARGET kvadrel-stages AND NOT KVADREL_SANITIZE)
  add_test(NAME web_browser
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR}/web
                   $<TARGET_FILE:kvadrel> $<TARGET_FILE:kvadrel-stages>)
  set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3000 RUN_SERIAL TRUE)
endif()
