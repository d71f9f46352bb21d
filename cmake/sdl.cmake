# SDL2 and SDL2_image as the targets SDL2::SDL2 and SDL2_image::SDL2_image: from their CMake
# packages where the system ships them, else from pkg-config (for a system, or an SDL2_image
# built by hand with autotools, that installs no CMake package for it). Included from each
# directory that links them, since found packages are visible only in the directory that found
# them. The oldest versions accepted are cmake/minimums.txt's, which CI builds and tests against
# (scripts/test-minimum.sh).
include(${CMAKE_CURRENT_LIST_DIR}/minimums.cmake)

find_package(SDL2 ${CHECKERS_MIN_SDL2} CONFIG QUIET)
find_package(SDL2_image ${CHECKERS_MIN_SDL2_IMAGE} CONFIG QUIET)
# A static-only SDL2_image (the Windows build's) names its target apart.
if(TARGET SDL2_image::SDL2_image-static AND NOT TARGET SDL2_image::SDL2_image)
  add_library(SDL2_image::SDL2_image ALIAS SDL2_image::SDL2_image-static)
endif()
if(NOT TARGET SDL2::SDL2 OR NOT TARGET SDL2_image::SDL2_image)
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "The game needs SDL2 ${CHECKERS_MIN_SDL2} or newer and SDL2_image, found "
                        "through their CMake packages or pkg-config, and neither is here "
                        "(or configure with -DCHECKERS_BUILD_GAME=OFF)")
  endif()
  if(NOT TARGET SDL2::SDL2)
    pkg_check_modules(CHECKERS_SDL2 IMPORTED_TARGET GLOBAL sdl2>=${CHECKERS_MIN_SDL2})
    if(NOT CHECKERS_SDL2_FOUND)
      pkg_get_variable(checkers_sdl2_found_version sdl2 version)
      if(checkers_sdl2_found_version)
        set(checkers_sdl2_found "SDL2 ${checkers_sdl2_found_version} is too old")
      else()
        set(checkers_sdl2_found "SDL2 is not installed")
      endif()
      message(FATAL_ERROR "The game needs SDL2 ${CHECKERS_MIN_SDL2} or newer: "
                          "${checkers_sdl2_found}")
    endif()
    add_library(SDL2::SDL2 ALIAS PkgConfig::CHECKERS_SDL2)
  endif()
  if(NOT TARGET SDL2_image::SDL2_image)
    pkg_check_modules(CHECKERS_SDL2_IMAGE IMPORTED_TARGET GLOBAL
                      SDL2_image>=${CHECKERS_MIN_SDL2_IMAGE})
    if(NOT CHECKERS_SDL2_IMAGE_FOUND)
      message(FATAL_ERROR "The game needs SDL2_image ${CHECKERS_MIN_SDL2_IMAGE} or newer, which "
                          "is not installed")
    endif()
    add_library(SDL2_image::SDL2_image ALIAS PkgConfig::CHECKERS_SDL2_IMAGE)
  endif()
endif()
