# The built-in images: their decoded pixels and their PNG form.
if(NOT TARGET checkers_assets)
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off)")
  return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/sdl.cmake)

add_executable(images_tests ${CMAKE_CURRENT_SOURCE_DIR}/images/images_test.cpp)
target_link_libraries(images_tests PRIVATE
  checkers_assets SDL2::SDL2 SDL2_image::SDL2_image GTest::gtest_main)
target_compile_definitions(images_tests PRIVATE
  CHECKERS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
gtest_discover_tests(images_tests)
