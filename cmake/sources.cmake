# The game's sources, layer by layer, bottom first: the one list that the desktop,
# web, Windows and fuzz builds read. A layer's files include only their own folder and
# the layers it names in KVADREL_<layer>_BELOW (tools/check_layers.py checks that).
# Paths are relative to the project root. A new file is added here by hand.
set(KVADREL_LAYERS files draw core stages editor menu app author)

# Reading and replacing files, one source per system; a new system adds its own.
if(WIN32)
  set(KVADREL_files_SOURCES files/win32_files.cpp)
else()
  # POSIX, with the few Linux-only details apart (the web build's C library is Linux's).
  set(KVADREL_files_SOURCES files/posix_files.cpp files/linux_files.cpp)
endif()
set(KVADREL_files_BELOW)

set(KVADREL_draw_SOURCES
  draw/surface.cpp draw/bmp_read.cpp draw/bmp_write.cpp draw/panes.cpp
  draw/platform.cpp draw/headless_platform.cpp draw/zoom.cpp draw/pane_changes.cpp)
set(KVADREL_draw_BELOW files)

set(KVADREL_core_SOURCES
  core/game_state.cpp core/pieces.cpp core/work_field.cpp core/counters.cpp
  core/field_model.cpp core/field_pointer.cpp core/stage_start.cpp core/stage_clear.cpp)
set(KVADREL_core_BELOW draw files)

set(KVADREL_stages_SOURCES
  stages/stage_image.cpp stages/stage_file.cpp stages/thumbnails.cpp stages/select_screen.cpp
  stages/written_stages.cpp)
set(KVADREL_stages_BELOW core draw files)

set(KVADREL_editor_SOURCES editor/build.cpp editor/record.cpp editor/slot.cpp)
set(KVADREL_editor_BELOW stages core draw files)

set(KVADREL_menu_SOURCES menu/block_menu.cpp menu/hints.cpp menu/title_screen.cpp)
set(KVADREL_menu_BELOW editor stages core draw files)

set(KVADREL_app_SOURCES app/art.cpp app/form.cpp app/pointer_input.cpp app/title_menu.cpp app/replay.cpp
  app/session.cpp)
set(KVADREL_app_BELOW menu editor stages core draw files)

# Author-only: the stage tools link it, the game does not.
set(KVADREL_author_SOURCES
  author/first_cell_shapes.cpp
  author/stage_values.cpp author/stage_text.cpp author/solver.cpp author/stage_check.cpp
  author/grade.cpp author/random_tiling.cpp author/figures.cpp author/figure_sets.cpp author/generate.cpp
  author/generate_progress.cpp author/tiling_check.cpp author/solver_portfolio.cpp author/new_set.cpp)
set(KVADREL_author_BELOW menu editor stages core draw files)
# The solver's SAT half and the CPU clocks of its racing threads: only builds that have
# CaDiCaL take them (option KVADREL_SAT).
set(KVADREL_author_SAT_SOURCES author/sat_tiling.cpp author/thread_clock_posix.cpp)

# The platforms sit above everything; each build takes its own.
set(KVADREL_PLATFORM_SDL_SOURCES platform/sdl_platform.cpp)
# The file dialogs as child processes (zenity, kdialog) and the installed data
# folders: POSIX, no SDL; the Linux-only calls in the *_linux files.
set(KVADREL_PLATFORM_DIALOG_SOURCES
  platform/dialog_runner.cpp platform/child_process_linux.cpp
  platform/data_folders.cpp platform/executable_path_linux.cpp platform/documents_folder.cpp)
set(KVADREL_PLATFORM_WEB_SOURCES platform/web_platform.cpp)
# The stage generator of the web page, run in a worker; it links the author layer.
set(KVADREL_WEB_GENERATOR_SOURCES web/generator.cpp)
set(KVADREL_DESKTOP_MAIN platform/desktop_main.cpp)
# The command line (window, --replay, --help) that every desktop entry shares, with the
# lines of its help that say where each system's entry finds the art.
if(WIN32)
  set(KVADREL_PLATFORM_COMMAND_LINE_SOURCES platform/command_line.cpp platform/win32_art_places_help.cpp)
else()
  set(KVADREL_PLATFORM_COMMAND_LINE_SOURCES platform/command_line.cpp platform/art_places_help_posix.cpp)
endif()
# The client area as a 32-bit DIB; no system headers, so the tests and benchmarks build it too.
set(KVADREL_PLATFORM_DIB_SOURCES platform/dib_pixels.cpp)
# The Win32 window and its entry (windows/CMakeLists.txt, built with MinGW-w64).
set(KVADREL_PLATFORM_WIN32_SOURCES platform/win32_platform.cpp platform/win32_window.cpp)
set(KVADREL_WIN32_MAIN platform/win32_main.cpp)

# kvadrel-stages, the stage authors' command.
set(KVADREL_STAGES_TOOL_SOURCES
  tools/kvadrel_stages/main.cpp tools/kvadrel_stages/dump.cpp tools/kvadrel_stages/build.cpp
  tools/kvadrel_stages/check.cpp tools/kvadrel_stages/solve.cpp tools/kvadrel_stages/pixels.cpp
  tools/kvadrel_stages/grade.cpp tools/kvadrel_stages/generate.cpp tools/kvadrel_stages/pieces_help.cpp
  tools/kvadrel_stages/file_and_stage.cpp tools/kvadrel_stages/time_budget.cpp)
# The cores the generator's threads default to: Linux reads the process's affinity.
if(WIN32)
  set(KVADREL_STAGES_CORES_SOURCES tools/kvadrel_stages/usable_cores_portable.cpp)
else()
  set(KVADREL_STAGES_CORES_SOURCES tools/kvadrel_stages/usable_cores_linux.cpp)
endif()
list(APPEND KVADREL_STAGES_TOOL_SOURCES ${KVADREL_STAGES_CORES_SOURCES})

# Every game source of the layers up to app (author code excluded), for builds that
# compile them in one go (the fuzz targets).
set(KVADREL_GAME_SOURCES)
foreach(layer IN ITEMS files draw core stages editor menu app)
  list(APPEND KVADREL_GAME_SOURCES ${KVADREL_${layer}_SOURCES})
endforeach()

# One static library per layer, kvadrel_<layer>, linking only the layer just below
# (and through it the rest). ROOT is the project root.
function(kvadrel_add_layer_libraries root)
  foreach(layer IN LISTS KVADREL_LAYERS)
    list(TRANSFORM KVADREL_${layer}_SOURCES PREPEND "${root}/" OUTPUT_VARIABLE sources)
    add_library(kvadrel_${layer} STATIC ${sources})
    target_include_directories(kvadrel_${layer} PUBLIC ${root})
    foreach(below IN LISTS KVADREL_${layer}_BELOW)
      target_link_libraries(kvadrel_${layer} PUBLIC kvadrel_${below})
    endforeach()
  endforeach()
  kvadrel_add_figure_table(${root})
endfunction()

# The figure library is drawn in a text (KVADREL_FIGURES); tools/figure_table.py checks
# every figure and writes the table the author layer compiles, so a bad figure fails
# the build with its name and line.
set(KVADREL_FIGURES author/figures.txt)
function(kvadrel_add_figure_table root)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(table ${CMAKE_BINARY_DIR}/figure_table.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${Python3_EXECUTABLE} ${root}/tools/figure_table.py ${root}/${KVADREL_FIGURES} ${table}
    DEPENDS ${root}/tools/figure_table.py ${root}/${KVADREL_FIGURES}
    COMMENT "Checking the figure library and writing its table"
    VERBATIM)
  target_sources(kvadrel_author PRIVATE ${table})
endfunction()

# The linker's side of the rule: a program per layer that takes in every object of
# the layer but only the layers below, so a call upward is an undefined symbol.
function(kvadrel_add_layer_link_checks root)
  file(WRITE ${CMAKE_BINARY_DIR}/layer_check_main.cpp "int main() { return 0; }\n")
  foreach(layer IN LISTS KVADREL_LAYERS)
    add_executable(layer_check_${layer} ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
    target_link_libraries(layer_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kvadrel_${layer}>")
    foreach(below IN LISTS KVADREL_${layer}_BELOW)
      target_link_libraries(layer_check_${layer} PRIVATE kvadrel_${below})
    endforeach()
  endforeach()
endfunction()
