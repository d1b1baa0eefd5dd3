# The 32 x 32 window icon, built into the SDL layer so the game needs no file
# beside it. Included by the top-level CMakeLists after kvadrel_sdl; run with -P it
# writes the C array itself, and without the picture the array is empty (no icon).
if(CMAKE_SCRIPT_MODE_FILE)
  set(bytes "")
  set(size 0)
  if(EXISTS "${SOURCE}")
    file(READ "${SOURCE}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  set(text "// Generated from share/icons/kvadrel-32.bmp by platform/window_icon.cmake.\n")
  string(APPEND text "static const unsigned char kWindowIconBmp[] = {${bytes}0};\n")
  string(APPEND text "static const unsigned long kWindowIconSize = ${size};\n")
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
  endif()
  return()
endif()

set(KVADREL_ICON_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(kvadrel_window_icon
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/share/icons/kvadrel-32.bmp
          -DOUTPUT=${KVADREL_ICON_DIR}/window_icon_data.inc -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${KVADREL_ICON_DIR}/window_icon_data.inc
  VERBATIM)
add_dependencies(kvadrel_sdl kvadrel_window_icon)
target_include_directories(kvadrel_sdl PRIVATE ${KVADREL_ICON_DIR})
