# The soak: a headless game fed random pointer events in every mode, with dialog
# answers, checked after every event (tests/app/soak.cpp). ctest runs a short one; the
# long one is `kvadrel-soak 1000000` (or KVADREL_SOAK_EVENTS), best in a
# -DKVADREL_SANITIZE=ON build.
add_executable(kvadrel-soak ${CMAKE_SOURCE_DIR}/tests/app/soak.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/session_driver.cpp
                            ${CMAKE_SOURCE_DIR}/tests/support/game_fixture.cpp)
target_link_libraries(kvadrel-soak PRIVATE kvadrel_game GTest::gtest)
add_test(NAME soak COMMAND kvadrel-soak 60000 1)
set_tests_properties(soak PROPERTIES TIMEOUT 300)
