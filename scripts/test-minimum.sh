#!/usr/bin/env bash
# The oldest compilers and libraries that the tree accepts (cmake/minimums.txt), each building
# the whole tree, every desktop test area (rules, engine, images, make_images, gui, e2e,
# packaging), with warnings as errors:
#   - g++ 11 with libstdc++, against the system's SDL2 and SDL2_image, which must be the oldest
#     accepted (Debian 12's 2.26.5 and 2.6.3), SDL2_image found through pkg-config (the way for
#     one installed without its CMake package);
#   - clang 16 with libc++ 16, against the same SDL.
# Each runs every test but the end-to-end ones (without_e2e in scripts/lib/common.sh): what an
# old compiler breaks is its compiling, and the tests that it compiles.
# The one area left out is windows, the Windows build's (scripts/test-windows.sh).
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh minimum
source cmake/minimums.txt

# The presets name their compilers, as JSON cannot read cmake/minimums.txt: each must be the
# oldest accepted.
#   oldest_compiler PRESET VERSION
oldest_compiler() {
  local compiler found
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "build/$1/CMakeCache.txt")
  found=$("$compiler" -dumpversion)
  [ "${found%%.*}" = "$2" ] || {
    echo "minimum: the $1 preset's $compiler is version $found, not $2 (cmake/minimums.txt)" >&2
    exit 1
  }
}

stage "g++ $CHECKERS_MIN_GXX, against the system's SDL2 and SDL2_image"
# Configured afresh, since the cache would keep where an earlier configure found SDL.
cmake --preset minimum-gcc-11 --fresh >/dev/null
oldest_compiler minimum-gcc-11 "$CHECKERS_MIN_GXX"
# The oldest SDL2 and SDL2_image are what this step is for: a system with newer ones tests them
# not. SDL2 through its CMake package, SDL2_image through pkg-config.
build=build/minimum-gcc-11
sdl2=$(pkg-config --modversion sdl2)
sdl2_image=$(sed -n 's/^CHECKERS_SDL2_IMAGE_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
sdl2_dir=$(sed -n 's/^SDL2_DIR:PATH=//p' "$build/CMakeCache.txt")
echo "minimum: SDL2 $sdl2 ($sdl2_dir), SDL2_image $sdl2_image (pkg-config)"
if [ "$sdl2" != "$CHECKERS_MIN_SDL2" ] || [ "$sdl2_image" != "$CHECKERS_MIN_SDL2_IMAGE" ]; then
  echo "minimum: this system's SDL2 $sdl2 and SDL2_image" \
    "${sdl2_image:-(not found through pkg-config)} are not the oldest accepted," \
    "$CHECKERS_MIN_SDL2 and $CHECKERS_MIN_SDL2_IMAGE (Debian 12's)" >&2
  exit 1
fi
cmake --build --preset minimum-gcc-11 -j "$jobs"
without_e2e minimum-gcc-11

stage "clang $CHECKERS_MIN_CLANG with libc++ $CHECKERS_MIN_CLANG"
# GoogleTest built with the same clang and libc++, where the preset looks for it.
bash scripts/lib/googletest.sh build/googletest-libcxx-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++
cmake --preset minimum-clang-16 >/dev/null
oldest_compiler minimum-clang-16 "$CHECKERS_MIN_CLANG"
cmake --build --preset minimum-clang-16 -j "$jobs"
without_e2e minimum-clang-16
