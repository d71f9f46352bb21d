# SDL2 and SDL2_image as the targets SDL2::SDL2 and SDL2_image::SDL2_image: from their CMake
# packages where the system ships them, else from pkg-config (older distributions ship no CMake
# package for SDL2_image). Included from each directory that links them, since found packages
# are visible only in the directory that found them.

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_image CONFIG QUIET)
if(NOT TARGET SDL2::SDL2 OR NOT TARGET SDL2_image::SDL2_image)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET SDL2::SDL2)
    pkg_check_modules(CHECKERS_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
    add_library(SDL2::SDL2 ALIAS PkgConfig::CHECKERS_SDL2)
  endif()
  if(NOT TARGET SDL2_image::SDL2_image)
    pkg_check_modules(CHECKERS_SDL2_IMAGE REQUIRED IMPORTED_TARGET GLOBAL SDL2_image)
    add_library(SDL2_image::SDL2_image ALIAS PkgConfig::CHECKERS_SDL2_IMAGE)
  endif()
endif()
