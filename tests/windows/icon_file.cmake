# The Windows icon file's sizes and pictures (made on this system by windows/bmp_to_ico.py).
add_test(NAME windows_icon_file COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/icon_file.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(windows_icon_file PROPERTIES SKIP_RETURN_CODE 77)
