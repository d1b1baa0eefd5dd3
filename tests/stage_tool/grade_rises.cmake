# check_grade_rises(TOOL FILE WHAT): `grade --detail` of the stage file FILE grades all
# thirty stages (each has one tiling) and the expected placements never fall from one
# stage to the next. WHAT names the file in a failure.
function(check_grade_rises tool file what)
  execute_process(COMMAND "${tool}" grade "${file}" --detail RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "stage [0-9]+: [0-9]+ pieces, expected [0-9]+\\.[05]" graded "${out}")
  list(LENGTH graded count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 30)
    message(FATAL_ERROR "grade of ${what}: status ${rc}, ${count} graded stages\n${out}")
  endif()
  set(previous 0)
  foreach(line IN LISTS graded)
    string(REGEX REPLACE ".*expected ([0-9]+)\\.([05])" "\\1\\2" tenths "${line}")
    if(tenths LESS previous)
      message(FATAL_ERROR "the grade of ${what} falls at \"${line}\"\n${out}")
    endif()
    set(previous ${tenths})
  endforeach()
endfunction()
