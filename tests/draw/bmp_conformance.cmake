# The BMP reader against the shared conformance corpus, through `kvadrel-stages pixels`.
# The corpus sits beside the repository; without it the test is skipped.
add_test(NAME bmp_conformance
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bmp_conformance.sh
          ${CMAKE_SOURCE_DIR}/../shared/bmp-conformance $<TARGET_FILE:kvadrel-stages>)
set_tests_properties(bmp_conformance PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
