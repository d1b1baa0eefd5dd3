# docs/figures.png must be exactly what kvadrel-figure-sheet draws from the library: a
# figure added, changed or renamed without a new sheet fails. Run with -P it is the
# test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")
  execute_process(COMMAND "${SHEET}" "${OUT}/figures.png" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kvadrel-figure-sheet failed (${rc}): ${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/figures.png" "${SOURCE}/docs/figures.png"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "docs/figures.png differs from what kvadrel-figure-sheet draws.\n"
                        "Redraw with: kvadrel-figure-sheet docs/figures.png")
  endif()
  return()
endif()

if(TARGET kvadrel-figure-sheet)
  add_test(NAME figure_sheet
           COMMAND ${CMAKE_COMMAND} -DSHEET=$<TARGET_FILE:kvadrel-figure-sheet> -DSOURCE=${CMAKE_SOURCE_DIR}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/figure_sheet -P ${CMAKE_CURRENT_LIST_FILE})
endif()
