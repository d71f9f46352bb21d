# End-to-end tests: the real program in its own Xvfb display, clicked with xdotool and read back
# from window grabs.
#
# The program is the game built here, or CHECKERS_E2E_PROGRAM, started through
# CHECKERS_E2E_LAUNCHER if that is set: the Windows build's checkers.exe under Wine.
set(CHECKERS_E2E_PROGRAM "" CACHE FILEPATH
    "The program the end-to-end tests start (empty: the game built here)")
set(CHECKERS_E2E_LAUNCHER "" CACHE FILEPATH
    "A program that starts CHECKERS_E2E_PROGRAM, given as its first argument (a Wine wrapper)")
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
# For the screens of other scales: the X resources, and a Wayland compositor.
find_program(XRDB_PROGRAM xrdb)
find_program(WESTON_PROGRAM weston)
find_package(X11)

if(CHECKERS_E2E_PROGRAM)
  set(e2e_program "${CHECKERS_E2E_PROGRAM}")
elseif(TARGET checkers)
  set(e2e_program "$<TARGET_FILE:checkers>")
else()
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off) and "
                            "CHECKERS_E2E_PROGRAM is not set")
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
# Missing tools fail the tests that need them (the screens of other scales), not the build.
foreach(tool XRDB_PROGRAM WESTON_PROGRAM)
  if(NOT ${tool})
    set(${tool} "")
  endif()
endforeach()
target_compile_definitions(e2e_tests PRIVATE
  CHECKERS_PROGRAM="${e2e_program}"
  CHECKERS_PROGRAM_LAUNCHER="${CHECKERS_E2E_LAUNCHER}"
  XVFB_PROGRAM="${XVFB_PROGRAM}"
  XDOTOOL_PROGRAM="${XDOTOOL_PROGRAM}"
  XRDB_PROGRAM="${XRDB_PROGRAM}"
  WESTON_PROGRAM="${WESTON_PROGRAM}"
)
# The screens of other scales, for the game built here: its board compared texel for texel with
# the images in assets/, decoded by SDL_image.
if(TARGET checkers AND NOT CHECKERS_E2E_PROGRAM)
  include(${PROJECT_SOURCE_DIR}/cmake/sdl.cmake)
  target_sources(e2e_tests PRIVATE e2e/sharp_board.cpp e2e/screen_scale_test.cpp)
  target_link_libraries(e2e_tests PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  target_compile_definitions(e2e_tests PRIVATE CHECKERS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endif()
# The tests run the program, so building them builds it.
if(TARGET checkers AND NOT CHECKERS_E2E_PROGRAM)
  add_dependencies(e2e_tests checkers)
endif()
gtest_discover_tests(e2e_tests PROPERTIES TIMEOUT 300 LABELS e2e)
