# SDL2 and SDL2_image as the targets SDL2::SDL2 and SDL2_image::SDL2_image: from their CMake
# packages where the system ships them, else from pkg-config (older distributions ship no CMake
# package for SDL2_image). Included from each directory that links them, since found packages
# are visible only in the directory that found them.
#
# Debian 11's, the oldest that CI builds and tests against (scripts/test-minimum.sh).
set(CHECKERS_SDL2_MIN 2.0.14)
set(CHECKERS_SDL2_IMAGE_MIN 2.0.5)

find_package(SDL2 ${CHECKERS_SDL2_MIN} CONFIG QUIET)
find_package(SDL2_image ${CHECKERS_SDL2_IMAGE_MIN} CONFIG QUIET)
# A static-only SDL2_image (the Windows build's) names its target apart.
if(TARGET SDL2_image::SDL2_image-static AND NOT TARGET SDL2_image::SDL2_image)
  add_library(SDL2_image::SDL2_image ALIAS SDL2_image::SDL2_image-static)
endif()
if(NOT TARGET SDL2::SDL2 OR NOT TARGET SDL2_image::SDL2_image)
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "The game needs SDL2 ${CHECKERS_SDL2_MIN} or newer and SDL2_image, found "
                        "through their CMake packages or pkg-config, and neither is here "
                        "(or configure with -DCHECKERS_BUILD_GAME=OFF)")
  endif()
  if(NOT TARGET SDL2::SDL2)
    pkg_check_modules(CHECKERS_SDL2 IMPORTED_TARGET GLOBAL sdl2>=${CHECKERS_SDL2_MIN})
    if(NOT CHECKERS_SDL2_FOUND)
      pkg_get_variable(checkers_sdl2_found_version sdl2 version)
      if(checkers_sdl2_found_version)
        set(checkers_sdl2_found "SDL2 ${checkers_sdl2_found_version} is too old")
      else()
        set(checkers_sdl2_found "SDL2 is not installed")
      endif()
      message(FATAL_ERROR "The game needs SDL2 ${CHECKERS_SDL2_MIN} or newer: "
                          "${checkers_sdl2_found}")
    endif()
    add_library(SDL2::SDL2 ALIAS PkgConfig::CHECKERS_SDL2)
  endif()
  if(NOT TARGET SDL2_image::SDL2_image)
    pkg_check_modules(CHECKERS_SDL2_IMAGE IMPORTED_TARGET GLOBAL
                      SDL2_image>=${CHECKERS_SDL2_IMAGE_MIN})
    if(NOT CHECKERS_SDL2_IMAGE_FOUND)
      message(FATAL_ERROR "The game needs SDL2_image ${CHECKERS_SDL2_IMAGE_MIN} or newer, which "
                          "is not installed")
    endif()
    add_library(SDL2_image::SDL2_image ALIAS PkgConfig::CHECKERS_SDL2_IMAGE)
  endif()
endif()
