# The game: the human-input logic, the SDL renderer and the program, which with Emscripten is the
# browser page.
include(${PROJECT_SOURCE_DIR}/cmake/sdl.cmake)

# Mouse clicks to moves; no windowing layer, so it is tested without a display.
add_library(checkers_input STATIC ${CMAKE_CURRENT_LIST_DIR}/platform/human_input.cpp)
target_include_directories(checkers_input PUBLIC ${CMAKE_CURRENT_LIST_DIR}/platform)
target_link_libraries(checkers_input PUBLIC checkers_core)

add_library(checkers_gui STATIC ${CMAKE_CURRENT_LIST_DIR}/checkers/checkers_gui.cpp)
target_link_libraries(checkers_gui
  PUBLIC checkers_core SDL2::SDL2 SDL2_image::SDL2_image
  PRIVATE checkers_assets
)

# The renderer's scale on the desktop and in the page, and how the browser page lays the drawing
# over the viewport; plain arithmetic, tested natively.
add_library(checkers_scale STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/render_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/page_fit.cpp
)
target_include_directories(checkers_scale PUBLIC ${CMAKE_CURRENT_LIST_DIR}/platform)
# The framed board's size comes from the game's board_geometry.hpp.
target_link_libraries(checkers_scale PUBLIC checkers_core)

# The video driver, the renderer and the frame pacing; the renderer's choice is tested too.
add_library(checkers_video STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/video_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/renderer_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/frame_pacer.cpp
)
target_include_directories(checkers_video PUBLIC ${CMAKE_CURRENT_LIST_DIR}/platform)
target_link_libraries(checkers_video PUBLIC SDL2::SDL2 PRIVATE checkers_scale)
# Xft.dpi, the X11 screen's scale, read with Xlib where there is one (not on Windows, macOS or in
# a browser).
if(UNIX AND NOT APPLE AND NOT EMSCRIPTEN)
  find_package(X11)
  if(X11_FOUND)
    target_sources(checkers_video PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform/xft_dpi.cpp)
    target_compile_definitions(checkers_video PRIVATE CHECKERS_HAS_XLIB=1)
    target_link_libraries(checkers_video PRIVATE X11::X11)
  endif()
endif()

# How long the page waits for a lost WebGL context, counting only the time it is seen; plain
# arithmetic, tested natively.
add_library(checkers_context_wait STATIC ${CMAKE_CURRENT_LIST_DIR}/platform/context_wait.cpp)
target_include_directories(checkers_context_wait PUBLIC ${CMAKE_CURRENT_LIST_DIR}/platform)

add_executable(checkers MACOSX_BUNDLE ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(checkers PRIVATE
  checkers_core checkers_input checkers_gui checkers_video checkers_scale)
if(EMSCRIPTEN)
  target_sources(checkers PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform/web_page.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/platform/browser_loop.cpp)
  target_link_libraries(checkers PRIVATE checkers_context_wait)
  # The page built with the tests (scripts/test-web.sh) can be made to fail a fatal check, which
  # nothing in play does (src/platform/browser_loop.cpp); the page built alone cannot.
  if(CHECKERS_BUILD_TESTS)
    target_compile_definitions(checkers PRIVATE CHECKERS_PAGE_TEST_HOOKS)
  endif()
endif()
if(WIN32)
  # A window program with no console, with its icon, version information and manifest.
  set(CHECKERS_ICO ${PROJECT_SOURCE_DIR}/packaging/icons/checkers.ico)
  set(CHECKERS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/checkers.manifest)
  # An assembly's version has four parts.
  set(CHECKERS_MANIFEST_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/checkers.manifest.in ${CHECKERS_MANIFEST}
                 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/checkers.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/checkers.rc @ONLY)
  target_sources(checkers PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/checkers.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/checkers.rc PROPERTIES
                              OBJECT_DEPENDS "${CHECKERS_ICO};${CHECKERS_MANIFEST}")
  set_target_properties(checkers PROPERTIES WIN32_EXECUTABLE ON)
endif()
if(APPLE)
  # The application bundle is Checkers.app; its Info.plist is the project's own (packaging/).
  set_target_properties(checkers PROPERTIES
    OUTPUT_NAME Checkers
    MACOSX_BUNDLE_INFO_PLIST ${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in
    MACOSX_BUNDLE_BUNDLE_NAME Checkers
    MACOSX_BUNDLE_GUI_IDENTIFIER org.checkers.Checkers
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
  )
endif()

if(EMSCRIPTEN)
  # The browser page: checkers.html with checkers.js and checkers.wasm, in one directory. Linked
  # to .js, since the page is the project's own (web/checkers.html). One thread, so any static
  # file server will do; the memory is fixed at start and holds the 64 MiB table, so nothing grows
  # during play.
  set(CHECKERS_WEB_MEMORY_MIB 96 CACHE STRING "The page's WebAssembly memory, in MiB")
  set(checkers_page_dir ${CMAKE_BINARY_DIR}/page)
  set_target_properties(checkers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${checkers_page_dir})
  target_link_options(checkers PRIVATE
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=${CHECKERS_WEB_MEMORY_MIB}MB
    -sALLOW_MEMORY_GROWTH=0
    -sEXIT_RUNTIME=0
    -sABORTING_MALLOC=0
    -sSINGLE_FILE=0
  )
  # The page's other files beside the program, and the service worker, whose cache is named after
  # a hash of them all (cmake/web_page.cmake); `checkers-page` makes the whole folder.
  set(checkers_page_sources
    ${PROJECT_SOURCE_DIR}/web/checkers.html
    ${PROJECT_SOURCE_DIR}/web/checkers.webmanifest
    ${PROJECT_SOURCE_DIR}/web/checkers-sw.js.in
    ${PROJECT_SOURCE_DIR}/packaging/icons/checkers-192.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/checkers-512.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/checkers-180.png
  )
  add_custom_command(
    OUTPUT ${checkers_page_dir}/checkers-sw.js
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${checkers_page_dir}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
    DEPENDS checkers ${checkers_page_sources} ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
    COMMENT "The page's folder and its service worker"
    VERBATIM)
  add_custom_target(checkers-page ALL DEPENDS ${checkers_page_dir}/checkers-sw.js)
endif()
