# kvadrel-stages from the command line: dump and build give back the committed stage
# file byte for byte, check passes it and fails a broken one, and build refuses text
# it cannot encode, naming the line. Run with -P it is the test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  set(committed "${SOURCE}/bmp/面データ.bmp")
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")

  execute_process(COMMAND "${TOOL}" dump "${committed}" OUTPUT_FILE "${OUT}/dump.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dump of the committed stage file failed (${rc})")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/dump.txt" "${SOURCE}/bmp/面データ.txt"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "dump differs from the committed bmp/面データ.txt")
  endif()
  execute_process(COMMAND "${TOOL}" build "${OUT}/dump.txt" "${OUT}/rebuilt.bmp" RESULT_VARIABLE rc)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/rebuilt.bmp" "${committed}"
                  RESULT_VARIABLE same)
  if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
    message(FATAL_ERROR "build of the dump did not give back the committed stage file (${rc})")
  endif()

  execute_process(COMMAND "${TOOL}" check "${committed}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "\nstage [0-9]+: " lines "\n${out}")
  list(LENGTH lines count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30)
    message(FATAL_ERROR "check of the committed stage file: status ${rc}, ${count} stage lines\n${out}")
  endif()

  # Stage 1 with one hint step moved onto another: the hints no longer replay.
  file(READ "${OUT}/dump.txt" text)
  string(REGEX MATCH "\nhint [0-9]+ [0-9]+ [0-9]+\n" first "${text}")
  string(REGEX MATCH "\nhint [0-9]+ [0-9]+ [0-9]+\n(hint [0-9]+ [0-9]+ [0-9]+)\n" second "${text}")
  set(second "${CMAKE_MATCH_1}")
  string(REPLACE "${first}${second}\n" "${first}${first}" broken "${text}")
  if(broken STREQUAL text)
    message(FATAL_ERROR "could not break stage 1 of the dump")
  endif()
  file(WRITE "${OUT}/broken.txt" "${broken}")
  execute_process(COMMAND "${TOOL}" build "${OUT}/broken.txt" "${OUT}/broken.bmp" RESULT_VARIABLE rc)
  execute_process(COMMAND "${TOOL}" check "${OUT}/broken.bmp" --stage 1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT out MATCHES "^stage 1: .*do NOT replay.*FAULT\n$")
    message(FATAL_ERROR "check passed a stage whose hints do not replay: ${rc}\n${out}${err}")
  endif()

  # A stage is a puzzle with one answer: a square room that two vertical I and two O
  # fill in three ways fails the check, and so does a stock no tiling can use.
  set(room "....########\n....########\n....########\n....########\n")
  foreach(row RANGE 4 12)
    string(APPEND room "############\n")
  endforeach()
  file(WRITE "${OUT}/several.txt" "stage 1\n${room}stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 0 2\n"
                                  "stage 2\n${room}stock 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 3\n"
                                  "stage 3\n${room}stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4\n")
  execute_process(COMMAND "${TOOL}" build "${OUT}/several.txt" "${OUT}/several.bmp" RESULT_VARIABLE rc)
  execute_process(COMMAND "${TOOL}" check "${OUT}/several.bmp"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT out MATCHES "stage 1: [^\n]*tilings 2\\+[^\n]*FAULT\n"
     OR NOT out MATCHES "stage 2: [^\n]*tilings 0[^\n]*FAULT\n"
     OR out MATCHES "stage 3: [^\n]*FAULT" OR NOT err MATCHES "2 stages with faults")
    message(FATAL_ERROR "check of stages with several tilings and none: ${rc}\n${out}${err}")
  endif()

  file(WRITE "${OUT}/bad.txt" "stage 1\n............\n")
  execute_process(COMMAND "${TOOL}" build "${OUT}/bad.txt" "${OUT}/bad.bmp" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "line 2: " OR EXISTS "${OUT}/bad.bmp")
    message(FATAL_ERROR "build accepted text it cannot encode: ${rc} ${err}")
  endif()
  execute_process(COMMAND "${TOOL}" check "${OUT}/missing.bmp" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "missing.bmp")
    message(FATAL_ERROR "check of a missing file: ${rc} ${err}")
  endif()
  return()
endif()

add_test(NAME stages_tool
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:kvadrel-stages> -DSOURCE=${CMAKE_SOURCE_DIR}
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/stages_tool -P ${CMAKE_CURRENT_LIST_FILE})
