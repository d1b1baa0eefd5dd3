# A whole generated set from a seed's own figures: thirty stages, each with one tiling
# and hints that replay, in grade that never falls, each noting its figure, and thirty
# different figures; the same bytes from one thread; the gentle and steep courses rise
# too, below and above the standard one. The seed is the last one, whose neighbour wraps to seed 0. Run with
# -P it is the test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  include("${CMAKE_CURRENT_LIST_DIR}/grade_rises.cmake")
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")
  execute_process(COMMAND "${TOOL}" generate --seed 4294967295 "${OUT}/set.bmp" "${OUT}/set.txt"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generate failed (${rc}): ${out}${err}")
  endif()

  execute_process(COMMAND "${TOOL}" check "${OUT}/set.bmp" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "hints replay, tilings 1," good "${out}")
  list(LENGTH good count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30)
    message(FATAL_ERROR "check of the generated set: status ${rc}, ${count} unique stages whose hints replay\n${out}")
  endif()

  check_grade_rises("${TOOL}" "${OUT}/set.bmp" "the generated set")

  file(STRINGS "${OUT}/set.txt" notes REGEX "^# figure ")
  list(TRANSFORM notes REPLACE "^# figure ([^,]+),.*" "\\1")
  list(REMOVE_DUPLICATES notes)
  list(LENGTH notes count)
  if(NOT count EQUAL 30)
    message(FATAL_ERROR "the generated set notes ${count} different figures, not 30: ${notes}")
  endif()

  # The same bytes from one thread as from every core.
  execute_process(COMMAND "${TOOL}" generate --seed 4294967295 --threads 1 "${OUT}/alone.bmp"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/alone.bmp" "${OUT}/set.bmp" RESULT_VARIABLE same)
  if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
    message(FATAL_ERROR "generate --threads 1 (status ${rc}) differs from every core (${same}; 0 = same)")
  endif()

  # Each named course rises stage by stage; gentle's stages are easier than standard's
  # in all, steep's harder (the last stages of both reach what their figures allow).
  foreach(course gentle standard steep)
    if(course STREQUAL "standard")
      set(file "${OUT}/set.bmp")
    else()
      set(file "${OUT}/${course}.bmp")
      execute_process(COMMAND "${TOOL}" generate --seed 4294967295 --difficulty ${course} "${file}"
                      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "generate --difficulty ${course} failed (${rc}): ${err}")
      endif()
      check_grade_rises("${TOOL}" "${file}" "the ${course} set")
    endif()
    execute_process(COMMAND "${TOOL}" grade "${file}" --detail OUTPUT_VARIABLE out)
    string(REGEX MATCHALL "expected [0-9]+" graded "${out}")
    set(sum_${course} 0)
    foreach(g IN LISTS graded)
      string(REPLACE "expected " "" g "${g}")
      math(EXPR sum_${course} "${sum_${course}} + ${g}")
    endforeach()
  endforeach()
  if(NOT sum_gentle LESS sum_standard OR NOT sum_standard LESS sum_steep)
    message(FATAL_ERROR "expected placements of the thirty stages in all: gentle ${sum_gentle}, standard "
                        "${sum_standard}, steep ${sum_steep}")
  endif()
  return()
endif()

# A whole set takes about a minute in an optimised build and many minutes under the
# sanitizers, which the generator's unit tests already run it under on small figures.
if(NOT KVADREL_SANITIZE)
  add_test(NAME generated_set
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:kvadrel-stages> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/generated_set
                   -P ${CMAKE_CURRENT_LIST_FILE})
endif()
