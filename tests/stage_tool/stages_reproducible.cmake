# The committed stage file and its text must be exactly what kvadrel-stagegen makes.
# Run with -P it is the test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")
  execute_process(COMMAND "${GEN}" "${OUT}/stages.bmp" "${OUT}/stages.txt"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kvadrel-stagegen failed (${rc}): ${err}")
  endif()
  foreach(pair "stages.bmp;面データ.bmp" "stages.txt;面データ.txt")
    list(GET pair 0 made)
    list(GET pair 1 committed)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${made}" "${SOURCE}/bmp/${committed}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "bmp/${committed} differs from what kvadrel-stagegen makes.\n"
                          "Regenerate with: kvadrel-stagegen bmp/面データ.bmp bmp/面データ.txt")
    endif()
  endforeach()
  return()
endif()

# The whole generation takes half a minute in an optimised build and many minutes under
# the sanitizers, which the generator's unit tests already run it under on small
# fields; the file is compared in the plain build only.
if(TARGET kvadrel-stagegen AND NOT KVADREL_SANITIZE)
  add_test(NAME stages_reproducible
           COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:kvadrel-stagegen> -DSOURCE=${CMAKE_SOURCE_DIR}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/stages_reproducible -P ${CMAKE_CURRENT_LIST_FILE})
endif()
