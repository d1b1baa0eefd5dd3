# The house style: every C++ file of the game, its platforms, tools and tests formatted
# by .clang-format. Skipped when clang-format is missing.
find_program(KVADREL_CLANG_FORMAT NAMES clang-format clang-format-14)
if(KVADREL_CLANG_FORMAT)
  add_test(NAME clang_format
           COMMAND bash -c "cd '${CMAKE_SOURCE_DIR}' && git ls-files -z '*.cpp' '*.h' | xargs -0 '${KVADREL_CLANG_FORMAT}' --dry-run --Werror"
)
endif()
# Every C++ file opens with a comment saying what it is.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME head_comments COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_head_comments.py
                                    ${CMAKE_SOURCE_DIR})
