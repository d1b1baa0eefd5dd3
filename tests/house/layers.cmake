# The layer rule: the tree as it stands, and a small tree that breaks it in each way.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME layers_refusals COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/layers_refusals.sh
                                      ${CMAKE_SOURCE_DIR}/tools/check_layers.py)
# One owner of the stage column's layout: the tree as it stands, and each refusal.
add_test(NAME stage_format COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_stage_format.py
                                   ${CMAKE_SOURCE_DIR})
add_test(NAME stage_format_refusals COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/stage_format_refusals.sh
                                            ${CMAKE_SOURCE_DIR}/tools/check_stage_format.py)
# The figure library's text: each broken figure refused with its name and line, a good
# one added accepted (the build itself checks the shipped text).
add_test(NAME figure_text_refusals
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/house/figure_text_refusals.py ${CMAKE_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/figure_text_refusals)
