# The make-images tool: it reproduces the committed piece images and icons from its tables.
if(NOT TARGET make-images)
  set(checkers_area_missing "make-images is not built (it needs libpng)")
  return()
endif()

find_package(PNG REQUIRED)
add_executable(make_images_tests ${CMAKE_CURRENT_SOURCE_DIR}/images/make_images_test.cpp)
target_link_libraries(make_images_tests PRIVATE PNG::PNG GTest::gtest_main)
target_compile_definitions(make_images_tests PRIVATE
  CHECKERS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  CHECKERS_MAKE_IMAGES="$<TARGET_FILE:make-images>")
add_dependencies(make_images_tests make-images)
gtest_discover_tests(make_images_tests)
