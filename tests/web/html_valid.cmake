# web/index.html passes the HTML checker.
add_test(NAME web_html_valid COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/html_valid.sh ${CMAKE_SOURCE_DIR}/web/index.html)
set_tests_properties(web_html_valid PROPERTIES SKIP_RETURN_CODE 77)
