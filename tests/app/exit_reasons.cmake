# Every non-zero exit of the game comes with its reason on standard error.
if(TARGET kvadrel)
  add_test(NAME exit_reasons
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/exit_reasons.sh linux $<TARGET_FILE:kvadrel> ${CMAKE_SOURCE_DIR}/bmp)
  set_tests_properties(exit_reasons PROPERTIES TIMEOUT 120)
endif()
