# End-to-end tests: the real program in its own Xvfb display, clicked with xdotool and read back
# from window grabs.
#
# The program is the game built here, or CHECKERS_E2E_PROGRAM, started through
# CHECKERS_E2E_LAUNCHER if that is set: the Windows build's checkers.exe under Wine, or the arm64
# build's checkers under qemu-aarch64 (the windows-e2e and arm64-e2e presets).
set(CHECKERS_E2E_PROGRAM "" CACHE FILEPATH
    "The program the end-to-end tests start (empty: the game built here)")
set(CHECKERS_E2E_LAUNCHER "" CACHE FILEPATH
    "A program that starts CHECKERS_E2E_PROGRAM, given as its first argument (Wine's wrapper, qemu-aarch64)")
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

# The display, the program's window and the board reader, which every end-to-end test uses.
add_library(e2e_window STATIC
  e2e/x_session.cpp
  e2e/board_reader.cpp
  e2e/program_window.cpp
)
target_include_directories(e2e_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(e2e_window PUBLIC checkers_core GTest::gtest PRIVATE X11::X11)
# Missing tools fail the tests that need them (the screens of other scales), not the build.
foreach(tool XRDB_PROGRAM WESTON_PROGRAM)
  if(NOT ${tool})
    set(${tool} "")
  endif()
endforeach()
target_compile_definitions(e2e_window PUBLIC
  CHECKERS_PROGRAM="${e2e_program}"
  CHECKERS_PROGRAM_LAUNCHER="${CHECKERS_E2E_LAUNCHER}"
  XVFB_PROGRAM="${XVFB_PROGRAM}"
  XDOTOOL_PROGRAM="${XDOTOOL_PROGRAM}"
  XRDB_PROGRAM="${XRDB_PROGRAM}"
  WESTON_PROGRAM="${WESTON_PROGRAM}"
)

# The board compared texel for texel with the images in assets/, decoded by this system's
# SDL_image, for the screens of other scales.
macro(checkers_e2e_sharp_board target)
  include(${PROJECT_SOURCE_DIR}/cmake/sdl.cmake)
  target_sources(${target} PRIVATE e2e/sharp_board.cpp)
  target_link_libraries(${target} PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  target_compile_definitions(${target} PRIVATE
                             CHECKERS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endmacro()

add_executable(e2e_tests
  e2e/play_test.cpp
  e2e/click_storm_test.cpp
)
target_link_libraries(e2e_tests PRIVATE e2e_window GTest::gtest_main)
# The tests run the program, so building them builds it.
if(TARGET checkers AND NOT CHECKERS_E2E_PROGRAM)
  add_dependencies(e2e_tests checkers)
endif()
# The longest tests (the click storm takes a minute) start first: CTest has no times of its own
# on a fresh build, and one started last would run on alone while the other cores sit idle.
gtest_discover_tests(e2e_tests PROPERTIES TIMEOUT 300 LABELS e2e COST 1000)
# The screens of other scales, for the game built here. They run alone: beside other tests,
# weston and the game, both drawing on the CPU, fall behind, and clicks were seen lost.
if(TARGET checkers AND NOT CHECKERS_E2E_PROGRAM)
  add_executable(e2e_screen_tests e2e/screen_scale_test.cpp)
  target_link_libraries(e2e_screen_tests PRIVATE e2e_window GTest::gtest_main)
  checkers_e2e_sharp_board(e2e_screen_tests)
  add_dependencies(e2e_screen_tests checkers)
  gtest_discover_tests(e2e_screen_tests PROPERTIES TIMEOUT 300 LABELS e2e RUN_SERIAL TRUE)
endif()

# A Windows program under Wine is also tried on screens of other scales, which Wine sets from its
# registry: in a prefix of these tests' own, so that the value never reaches another test's
# prefix, and one case at a time, since each case sets it.
find_program(WINESERVER_PROGRAM wineserver)
if(CHECKERS_E2E_LAUNCHER AND e2e_program MATCHES "\\.exe$" AND WINESERVER_PROGRAM)
  add_executable(e2e_wine_tests e2e/wine_scale_test.cpp)
  target_link_libraries(e2e_wine_tests PRIVATE e2e_window GTest::gtest_main)
  checkers_e2e_sharp_board(e2e_wine_tests)
  target_compile_definitions(e2e_wine_tests PRIVATE
    WINESERVER_PROGRAM="${WINESERVER_PROGRAM}"
    CHECKERS_E2E_WINE_PREFIX="${CMAKE_BINARY_DIR}/wine-scaled"
  )
  gtest_discover_tests(e2e_wine_tests PROPERTIES TIMEOUT 300 LABELS wine
                       RESOURCE_LOCK wine-scaled)
endif()
