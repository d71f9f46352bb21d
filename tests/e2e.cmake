# End-to-end tests: the real program in its own Xvfb display, clicked with xdotool and read back
# from window grabs.
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
find_package(X11)

if(NOT TARGET checkers)
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off)")
  return()
endif()
if(NOT XVFB_PROGRAM OR NOT XDOTOOL_PROGRAM OR NOT X11_FOUND)
  set(checkers_area_missing "it needs Xvfb, xdotool and libX11")
  return()
endif()

add_executable(e2e_tests
  e2e/x_session.cpp
  e2e/board_reader.cpp
  e2e/program_window.cpp
  e2e/play_test.cpp
  e2e/click_storm_test.cpp
)
target_include_directories(e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(e2e_tests PRIVATE checkers_core X11::X11 GTest::gtest_main)
target_compile_definitions(e2e_tests PRIVATE
  CHECKERS_PROGRAM="$<TARGET_FILE:checkers>"
  XVFB_PROGRAM="${XVFB_PROGRAM}"
  XDOTOOL_PROGRAM="${XDOTOOL_PROGRAM}"
)
# The tests run the program, so building them builds it.
add_dependencies(e2e_tests checkers)
gtest_discover_tests(e2e_tests PROPERTIES TIMEOUT 300 LABELS e2e)
