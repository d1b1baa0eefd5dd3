# Golden pictures: every shot of the committed sessions replayed and compared with the
# committed lists (golden.py), and a copy of the art with one pixel changed that must
# fail the comparison. The Windows build's check, golden_windows, is registered with
# the other Wine tests (tests/windows), which build its zip.
if(TARGET kvadrel)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Under the sanitizers a random session of four thousand shots takes minutes, and the
  # soak already runs random events there: that build replays the short sessions only.
  set(KVADREL_GOLDEN_SESSIONS "")
  if(KVADREL_SANITIZE)
    set(KVADREL_GOLDEN_SESSIONS --sessions editor,play,select)
  endif()
  add_test(NAME golden_linux
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/golden.py check $<TARGET_FILE:kvadrel>
                   ${KVADREL_GOLDEN_SESSIONS} --keep ${CMAKE_CURRENT_BINARY_DIR}/golden_linux)
  add_test(NAME golden_refusals
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/golden_refusals.py $<TARGET_FILE:kvadrel>)
  set_tests_properties(golden_linux golden_refusals PROPERTIES TIMEOUT 1800)
endif()
