# The fuzz targets' committed seeds and regression inputs, run once each by every
# build (without libFuzzer, so also with gcc and in the sanitizer build).
foreach(name bmp_read stage_text stage_session replay_events)
  set(sources ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_${name}.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  if(name STREQUAL "stage_session")
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/fuzz/session_driver.cpp ${CMAKE_SOURCE_DIR}/tests/support/game_fixture.cpp)
  endif()
  add_executable(fuzz_${name}_inputs ${sources})
  target_link_libraries(fuzz_${name}_inputs PRIVATE kvadrel_game kvadrel_author)
  if(name STREQUAL "stage_session")
    target_link_libraries(fuzz_${name}_inputs PRIVATE GTest::gtest)  # the fixture's field invariants
  endif()
  set(inputs ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name})
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name})
  endif()
  add_test(NAME fuzz_${name}_inputs COMMAND fuzz_${name}_inputs ${inputs})
endforeach()
