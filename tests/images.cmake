# The built-in images: their decoded pixels, their PNG form, and that make-images reproduces
# the committed files.
if(TARGET checkers_assets AND TARGET make-images)
  include(${PROJECT_SOURCE_DIR}/cmake/sdl.cmake)

  add_executable(images_tests images/images_test.cpp)
  target_link_libraries(images_tests PRIVATE
    checkers_assets SDL2::SDL2 SDL2_image::SDL2_image GTest::gtest_main)
  target_compile_definitions(images_tests PRIVATE
    CHECKERS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    CHECKERS_MAKE_IMAGES="$<TARGET_FILE:make-images>")
  add_dependencies(images_tests make-images)
  gtest_discover_tests(images_tests)
endif()
