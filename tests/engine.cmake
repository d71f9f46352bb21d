# The computer opponent: keys, the transposition table, the search and its benchmark signature.
add_executable(engine_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/transposition_table_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/zobrist_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/deadline_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/search_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/search_behaviour_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/bench_signature_test.cpp
)
target_link_libraries(engine_tests PRIVATE test_support checkers_bench_runs GTest::gtest_main)
if(EMSCRIPTEN)
  # One thread: the search's small-stack test runs on the main stack, as small as the smallest
  # desktop one.
  target_link_options(engine_tests PRIVATE -sTOTAL_STACK=1MB)
endif()
gtest_discover_tests(engine_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
