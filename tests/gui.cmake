# The game's parts: the human's input without a window, the browser page's fit (plain
# arithmetic), the renderer drawn by each renderer the game can pick (windows of SDL's offscreen
# video driver, no display needed), the choice of that renderer.
if(NOT TARGET checkers_input OR NOT TARGET checkers_gui)
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off)")
  return()
endif()

add_executable(input_tests ${CMAKE_CURRENT_SOURCE_DIR}/gui/human_input_test.cpp)
target_link_libraries(input_tests PRIVATE checkers_input test_support GTest::gtest_main)
gtest_discover_tests(input_tests)

add_executable(scale_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/page_fit_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/render_scale_test.cpp
)
target_link_libraries(scale_tests PRIVATE checkers_scale GTest::gtest_main)
gtest_discover_tests(scale_tests)

add_executable(context_wait_tests ${CMAKE_CURRENT_SOURCE_DIR}/gui/context_wait_test.cpp)
target_link_libraries(context_wait_tests PRIVATE checkers_context_wait GTest::gtest_main)
gtest_discover_tests(context_wait_tests)

add_executable(renderer_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/renderer_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/renderer_choice_test.cpp
)
target_link_libraries(renderer_tests PRIVATE
  checkers_gui checkers_video checkers_scale checkers_assets test_support GTest::gtest_main)
gtest_discover_tests(renderer_tests)
