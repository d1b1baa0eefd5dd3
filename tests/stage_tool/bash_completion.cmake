# kvadrel-stages' bash completion, sourced and asked to complete.
add_test(NAME stages_bash_completion
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bash_completion.sh
                 ${CMAKE_SOURCE_DIR}/share/bash-completion/kvadrel-stages)
