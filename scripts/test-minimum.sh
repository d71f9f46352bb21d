#!/usr/bin/env bash
# The oldest compilers and libraries that the tree accepts (cmake/compilers.cmake,
# cmake/sdl.cmake):
#   - g++ 11 with libstdc++, against the oldest SDL2 and SDL2_image (Debian 11's 2.0.14 and 2.0.5,
#     built from Debian's sources by scripts/lib/sdl-from-debian.sh and kept in its cache): the
#     whole tree with warnings as errors, and the tests of the rules, the engine, the images, the
#     renderer and the input, and the end-to-end game in Xvfb (on X11; the renderer's OpenGL
#     drivers are skipped, as SDL 2.0.14's offscreen video driver has none);
#   - clang 16 with libc++ 16: the whole tree with warnings as errors, and the rules' and the
#     engine's tests.
# The other test areas are built and run by the newest compilers (scripts/test.sh,
# scripts/test-clang.sh); what an old compiler breaks is its compiling, which the whole tree's
# build shows.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh minimum

build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

stage "the oldest SDL2 and SDL2_image"
# The preset finds them through this variable (CMAKE_PREFIX_PATH and PKG_CONFIG_PATH).
CHECKERS_MINIMUM_SDL=$(bash scripts/lib/sdl-from-debian.sh --prefix minimum)
export CHECKERS_MINIMUM_SDL
bash scripts/lib/sdl-from-debian.sh minimum

stage "g++ 11, against SDL2 2.0.14 and SDL2_image 2.0.5"
# The system's GoogleTest serves: it is built with g++ against the same libstdc++. Configured
# afresh, since the cache would keep where an earlier configure found SDL.
cmake --preset minimum-gcc-11 --fresh >/dev/null
# The system's SDL must not be what was found, compiled or linked.
build=build/minimum-gcc-11
grep -qxF "SDL2_DIR:PATH=$CHECKERS_MINIMUM_SDL/lib/cmake/SDL2" "$build/CMakeCache.txt" || {
  echo "minimum: CMake did not find SDL2 in $CHECKERS_MINIMUM_SDL:" >&2
  grep '^SDL2_DIR' "$build/CMakeCache.txt" >&2
  exit 1
}
grep -qxF "CHECKERS_SDL2_IMAGE_LIBRARY_DIRS:INTERNAL=$CHECKERS_MINIMUM_SDL/lib" \
  "$build/CMakeCache.txt" || {
  echo "minimum: pkg-config did not find SDL2_image in $CHECKERS_MINIMUM_SDL" >&2
  exit 1
}
cmake --build --preset minimum-gcc-11 -j "$jobs"
for program in src/checkers tests/renderer_tests tests/images_tests; do
  libraries=$(ldd "$build/$program" | grep 'libSDL2')
  echo "$program: $(echo "$libraries" | awk '{print $3}' | tr '\n' ' ')"
  if [ "$(echo "$libraries" | wc -l)" -ne 2 ] ||
    echo "$libraries" | grep -qv " => $CHECKERS_MINIMUM_SDL/lib/"; then
    echo "minimum: $program loads an SDL2 or SDL2_image from outside $CHECKERS_MINIMUM_SDL:" >&2
    echo "$libraries" >&2
    exit 1
  fi
done
# Not the game in weston: SDL 2.0.14's Wayland window shows colours a few steps off (the frame's
# 76,63,45 as 74,60,41 in weston's output, as a 16-bit colour buffer would), which the
# texel-for-texel check rejects.
ctest --preset minimum-gcc-11 -j "$jobs" -E Wayland

stage "clang 16 with libc++ 16"
# GoogleTest built with the same clang and libc++, where the preset looks for it.
bash scripts/lib/googletest.sh build/googletest-libcxx-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++
build_and_test minimum-clang-16
