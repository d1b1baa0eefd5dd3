# The committed art (bmp/ and share/icons/) must be exactly what kvadrel-art draws:
# the generator runs into a scratch folder and every file it writes is compared
# byte for byte with the committed one. Run with -P it is the test itself.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${OUT}")
  execute_process(COMMAND "${ART}" "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    # The generator names a missing font file and the package that installs it.
    message(FATAL_ERROR "kvadrel-art failed (${rc}): ${err}")
  endif()
  file(GLOB_RECURSE written RELATIVE "${OUT}" "${OUT}/*")
  if(NOT written)
    message(FATAL_ERROR "kvadrel-art wrote no file into ${OUT}")
  endif()
  set(differing "")
  foreach(name IN LISTS written)
    if(NOT EXISTS "${SOURCE}/${name}")
      list(APPEND differing "${name} (not committed)")
      continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${SOURCE}/${name}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND differing "${name}")
    endif()
  endforeach()
  if(differing)
    list(JOIN differing "\n  " text)
    message(FATAL_ERROR "The generated art differs from the committed files:\n  ${text}\n"
                        "Regenerate with: kvadrel-art ${SOURCE}")
  endif()
  list(LENGTH written count)
  message(STATUS "${count} art files match the generator")
  return()
endif()

if(TARGET kvadrel-art)
  add_test(NAME art_reproducible
           COMMAND ${CMAKE_COMMAND} -DART=$<TARGET_FILE:kvadrel-art> -DSOURCE=${CMAKE_SOURCE_DIR}
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/art_reproducible -P ${CMAKE_CURRENT_LIST_FILE})
endif()
