# --version, --help into a full device and the errors' prefix, for both programs.
if(TARGET kvadrel)
  add_test(NAME command_line_conventions
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_conventions.sh $<TARGET_FILE:kvadrel>
                   $<TARGET_FILE:kvadrel-stages> ${KVADREL_VERSION})
endif()
