# kvadrel-stages from the command line: dump and build give back the committed stage
# file byte for byte, check passes it and fails a broken one, and build refuses text
# it cannot encode, naming the line. Run with -P it is the test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  include("${CMAKE_CURRENT_LIST_DIR}/grade_rises.cmake")
  set(committed "${SOURCE}/bmp/面データ.bmp")
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")

  execute_process(COMMAND "${TOOL}" dump "${committed}" OUTPUT_FILE "${OUT}/dump.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dump of the committed stage file failed (${rc})")
  endif()
  # The committed text is the dump with a note per stage (figure and grade) added.
  file(READ "${SOURCE}/bmp/面データ.txt" noted)
  file(READ "${OUT}/dump.txt" dumped)
  string(REGEX REPLACE "\n# figure [^\n]*" "" unnoted "${noted}")
  if(NOT unnoted STREQUAL dumped OR unnoted STREQUAL noted)
    message(FATAL_ERROR "dump differs from the committed bmp/面データ.txt without its figure notes")
  endif()
  execute_process(COMMAND "${TOOL}" build "${SOURCE}/bmp/面データ.txt" "${OUT}/from_noted.bmp" RESULT_VARIABLE rc)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/from_noted.bmp" "${committed}"
                  RESULT_VARIABLE same)
  if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
    message(FATAL_ERROR "build of the committed text did not give the committed stage file (${rc})")
  endif()

  # grade: a plain line per stage whose word never falls from one stage to the next.
  execute_process(COMMAND "${TOOL}" grade "${committed}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  set(words easy medium hard "very hard" fiendish)
  string(REGEX MATCHALL "stage +[0-9]+  (easy|medium|hard|very hard|fiendish) +\\([0-9.]+ pieces laid on average, [a-z0-9 ]+\\)\n"
         plain "${out}")
  list(LENGTH plain count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30)
    message(FATAL_ERROR "plain grade of the committed stage file: status ${rc}, ${count} plain lines\n${out}")
  endif()
  set(previous 0)
  foreach(line IN LISTS plain)
    string(REGEX REPLACE "stage +[0-9]+  ([a-z ]*[a-z]) +\\(.*" "\\1" word "${line}")
    list(FIND words "${word}" rank)
    if(rank LESS previous)
      message(FATAL_ERROR "the shipped difficulty falls at \"${line}\"\n${out}")
    endif()
    set(previous ${rank})
  endforeach()
  # grade --detail: every shipped stage has one tiling and the grade never falls from
  # one stage to the next.
  check_grade_rises("${TOOL}" "${committed}" "the committed stage file")
  # generate, on a few slots with the rest kept: a seed always gives the same file, the
  # made stages pass check, the kept ones are untouched, and another seed differs.
  foreach(run a b)
    execute_process(COMMAND "${TOOL}" generate --seed 7 --slots 2-7 --from "${committed}" "${OUT}/gen_${run}.bmp"
                    "${OUT}/gen_${run}.txt" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "generate failed (${rc}): ${out}${err}")
    endif()
  endforeach()
  execute_process(COMMAND "${TOOL}" generate --seed 8 --slots 2-7 --from "${committed}" "${OUT}/gen_c.bmp"
                  RESULT_VARIABLE rc)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/gen_a.bmp" "${OUT}/gen_b.bmp" RESULT_VARIABLE ab)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/gen_a.bmp" "${OUT}/gen_c.bmp" RESULT_VARIABLE ac)
  if(NOT rc EQUAL 0 OR NOT ab EQUAL 0 OR ac EQUAL 0)
    message(FATAL_ERROR "generate: seed 7 twice ${ab} (0 = same), seeds 7 and 8 ${ac} (0 = same), status ${rc}")
  endif()
  execute_process(COMMAND "${TOOL}" check "${OUT}/gen_a.bmp" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "tilings 1," unique "${out}")
  list(LENGTH unique count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30 OR NOT out MATCHES "stage 4: [^\n]* hints replay")
    message(FATAL_ERROR "check of generated stages: status ${rc}, ${count} unique\n${out}")
  endif()
  execute_process(COMMAND "${TOOL}" dump "${OUT}/gen_a.bmp" OUTPUT_VARIABLE made)
  foreach(kept 1 8 30)
    string(REGEX MATCH "\nstage ${kept}\n[^s]*" a "${dumped}")
    string(REGEX MATCH "\nstage ${kept}\n[^s]*" b "${made}")
    if(a STREQUAL "" OR NOT a STREQUAL b)
      message(FATAL_ERROR "generate --slots 2-7 changed stage ${kept}")
    endif()
  endforeach()
  file(READ "${OUT}/gen_a.txt" notes)
  if(NOT notes MATCHES "\n# figure [a-z ]+, grade: expected [^\n]*\nstage 2\n")
    message(FATAL_ERROR "the generated text has no figure note before stage 2")
  endif()
  # A course by name or grades by number, not both; names and thread counts it does not know.
  foreach(bad "--difficulty;steep;--grades;3..600" "--difficulty;hard" "--difficulty;Steep" "--threads;0"
          "--threads;65" "--threads;two")
    execute_process(COMMAND "${TOOL}" generate ${bad} "${OUT}/gen_e.bmp" RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "--(difficulty|threads)" OR EXISTS "${OUT}/gen_e.bmp")
      message(FATAL_ERROR "generate ${bad}: ${rc} ${err}")
    endif()
  endforeach()
  execute_process(COMMAND "${TOOL}" generate --slots 3 "${OUT}/gen_d.bmp" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "--from" OR EXISTS "${OUT}/gen_d.bmp")
    message(FATAL_ERROR "generate --slots without --from: ${rc} ${err}")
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
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30 OR NOT out MATCHES "\n30 stages: all pass\n$")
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
  if(rc EQUAL 0 OR NOT out MATCHES "^stage 1: [^\n]*do NOT replay[^\n]*FAULT\n1 of 1 stage has a fault: 1\n$")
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
     OR out MATCHES "stage 3: [^\n]*FAULT" OR NOT err MATCHES "2 stages with faults"
     OR NOT out MATCHES "\n2 of 3 stages have faults: 1, 2\n$")
    message(FATAL_ERROR "check of stages with several tilings and none: ${rc}\n${out}${err}")
  endif()

  # --time sets the solver's seconds per stage; anything but a positive number is a
  # wrong command line.
  execute_process(COMMAND "${TOOL}" check "${OUT}/several.bmp" --time 5 --stage 3
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^stage 3: [^\n]*tilings 1, ")
    message(FATAL_ERROR "check --time 5 --stage 3: ${rc}\n${out}${err}")
  endif()
  foreach(bad 0 -2 abc 1e999)
    foreach(command check solve)
      set(args "${OUT}/several.bmp" --time ${bad})
      if(command STREQUAL "solve")
        list(APPEND args --record "${OUT}/solved.bmp")
      endif()
      execute_process(COMMAND "${TOOL}" ${command} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 2 OR NOT err MATCHES "--time needs seconds" OR EXISTS "${OUT}/solved.bmp")
        message(FATAL_ERROR "${command} --time ${bad}: ${rc} ${err}")
      endif()
    endforeach()
  endforeach()
  execute_process(COMMAND "${TOOL}" check "${OUT}/several.bmp" --time RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--time needs seconds")
    message(FATAL_ERROR "check with --time and no seconds: ${rc} ${err}")
  endif()

  file(WRITE "${OUT}/bad.txt" "stage 1\n............\n")
  execute_process(COMMAND "${TOOL}" build "${OUT}/bad.txt" "${OUT}/bad.bmp" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "line 2: " OR EXISTS "${OUT}/bad.bmp")
    message(FATAL_ERROR "build accepted text it cannot encode: ${rc} ${err}")
  endif()
  # Text the game would refuse to open: no file is written. A stock over 40 is refused
  # by the same rule while the text is read, naming its line.
  string(REGEX REPLACE "\nstock [0-9 ]+\n" "\nstock 41 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n" overstocked_text "${text}")
  file(WRITE "${OUT}/many.txt" "${overstocked_text}")
  file(WRITE "${OUT}/none.txt" "# no stage at all\n")
  foreach(name none many)
    set(reason "refuse.*none of its thirty stages")
    if(name STREQUAL "many")
      set(reason "line [0-9]+: the count of piece 0 \"41\" is not a number from 0 to 40")
    endif()
    execute_process(COMMAND "${TOOL}" build "${OUT}/${name}.txt" "${OUT}/${name}.bmp" RESULT_VARIABLE rc
                    ERROR_VARIABLE err)
    if(rc EQUAL 0 OR NOT err MATCHES "${reason}" OR EXISTS "${OUT}/${name}.bmp")
      message(FATAL_ERROR "build wrote a stage file the game refuses (${name}): ${rc} ${err}")
    endif()
  endforeach()
  # --help and the manual page show the same pictures of the nineteen pieces, each
  # number with its '@' anchor.
  execute_process(COMMAND "${TOOL}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  string(REGEX MATCH "GX GY:\n(.*)\n\ncheck reports" pictures "${help}")
  set(pictures "${CMAKE_MATCH_1}")
  file(READ "${SOURCE}/share/man/kvadrel-stages.6" page)
  string(REGEX MATCH "\n\\.ft CR\n(.*)\n\\.ft R\n" shown "${page}")
  if(NOT rc EQUAL 0 OR pictures STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL pictures)
    message(FATAL_ERROR "the pieces of --help and of the manual page differ:\n${pictures}\n--\n${CMAKE_MATCH_1}")
  endif()
  foreach(piece RANGE 18)
    if(NOT pictures MATCHES "(^|  )${piece} [JLTZSIO]")
      message(FATAL_ERROR "--help shows no picture of piece ${piece}:\n${pictures}")
    endif()
  endforeach()
  if(pictures MATCHES "#")
    message(FATAL_ERROR "--help draws pieces with '#', which the stage text uses for walls:\n${pictures}")
  endif()
  string(REGEX MATCHALL "@" anchors "${pictures}")
  list(LENGTH anchors anchorCount)
  if(NOT anchorCount EQUAL 19)
    message(FATAL_ERROR "--help marks ${anchorCount} anchors, not 19:\n${pictures}")
  endif()

  # COMMAND --help: that command's help on standard output, status 0, nothing run.
  foreach(command dump build pixels check solve grade generate)
    execute_process(COMMAND "${TOOL}" ${command} --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: kvadrel-stages ${command} " OR NOT err STREQUAL "")
      message(FATAL_ERROR "${command} --help: status ${rc}\n${out}${err}")
    endif()
  endforeach()
  execute_process(COMMAND "${TOOL}" check "${committed}" -h OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "exactly one tiling" OR out MATCHES "stage 1:")
    message(FATAL_ERROR "check FILE -h ran the check or failed: ${rc}\n${out}")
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
# The tool's own faults: outputs that are one file, files the game refuses, a larger
# picture kept whole, a full standard output, input that is no regular file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME stages_tool_faults
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stages_tool_faults.py $<TARGET_FILE:kvadrel-stages>
                 ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/stages_tool_faults)
