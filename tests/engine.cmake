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
# The search's signature, the bench's depth-13 node count, which every target's checks read from
# this one file; compiled in, so that the tests need no file where they run (Wine, Node).
set(checkers_signature_file ${PROJECT_SOURCE_DIR}/tools/bench/signature.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checkers_signature_file})
file(STRINGS ${checkers_signature_file} checkers_signature LIMIT_COUNT 1)
if(NOT checkers_signature MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "${checkers_signature_file} holds no node count: \"${checkers_signature}\"")
endif()
target_compile_definitions(engine_tests PRIVATE CHECKERS_BENCH_SIGNATURE=${checkers_signature})
if(EMSCRIPTEN)
  # One thread: the search's small-stack test runs on the main stack, as small as the smallest
  # desktop one.
  target_link_options(engine_tests PRIVATE -sTOTAL_STACK=1MB)
endif()
gtest_discover_tests(engine_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
