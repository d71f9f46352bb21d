# The rules of the game: board, piece moves, legal moves, applying moves, perft, position text.
add_executable(rules_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/reference_rules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/board_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/piece_moves_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/legal_moves_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/make_move_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/inline_list_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/playout_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/perft_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rules/position_text_test.cpp
)
if(NOT EMSCRIPTEN)
  # Its helpers fork() to read what a dying child printed; fatal_probe covers WebAssembly.
  target_sources(rules_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/rules/bounds_death_test.cpp)
endif()
target_link_libraries(rules_tests PRIVATE test_support GTest::gtest_main)
gtest_discover_tests(rules_tests DISCOVERY_TIMEOUT 60)
