# kvadrel-stages from the command line (stages_tool.py, one table of cases), and the
# tool's own faults: outputs that are one file, files the game refuses, a larger
# picture kept whole, a full standard output, input that is no regular file
# (stages_tool_faults.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME stages_tool
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stages_tool.py $<TARGET_FILE:kvadrel-stages>
                 ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/stages_tool)
add_test(NAME stages_tool_faults
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stages_tool_faults.py $<TARGET_FILE:kvadrel-stages>
                 ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/stages_tool_faults)
# A whole generated set takes about a minute in an optimised build and many minutes
# under the sanitizers, which the generator's unit tests already run it under on small
# figures.
if(NOT KVADREL_SANITIZE)
  add_test(NAME generated_set
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stages_tool.py $<TARGET_FILE:kvadrel-stages>
                   ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/generated_set generated-set)
endif()
