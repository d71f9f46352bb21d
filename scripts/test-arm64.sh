#!/usr/bin/env bash
# The game on Linux for 64-bit Arm: cross-built with Debian's aarch64 g++ against Debian's arm64
# SDL2 and SDL2_image (multiarch, the arm64 preset) and run here under qemu-user.
#   - GoogleTest for arm64 (scripts/lib/googletest.sh), kept in build/arm64-googletest;
#   - the rules, engine, images and renderer tests, under QEMU, but for the renderer's pictures
#     drawn through OpenGL;
#   - checkers-bench's signature under QEMU against tools/bench/signature.txt;
#   - the end-to-end game against the computer: the arm64 checkers under QEMU, in Xvfb, played
#     by the desktop's own end-to-end test (built for this system, the arm64-e2e preset).
# The .deb for arm64 is sbuild's cross build of the source package (scripts/debian-build.sh arm64),
# which lintian and blhc check there.
# QEMU translates every instruction, so nothing here says how fast an Arm processor is: no speed
# figure is printed. Multiarch puts the arm64 loader and libraries where an arm64 system has
# them, so qemu-aarch64 needs no -L.
#   test-arm64.sh         the builds, then the tests
#   test-arm64.sh build   the builds alone (CI makes them in the background)
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  "" | build) ;;
  *)
    echo "usage: test-arm64.sh [build]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh arm64

stage "GoogleTest for arm64"
bash scripts/lib/googletest.sh build/arm64-googletest \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"

stage "arm64 build"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
stage "end-to-end test's build"
cmake --preset arm64-e2e >/dev/null
cmake --build --preset arm64-e2e -j "$jobs"
[ "${1:-}" != build ] || exit 0

stage "arm64 tests (under QEMU)"
# The OpenGL and OpenGL ES renderers draw here with Mesa's llvmpipe, whose every instruction
# QEMU translates: they took most of this step's time and test Mesa more than the game. The
# game itself draws with SDL's software renderer on this display, and those pictures are tested.
opengl=(-E '[_/]opengl(es2)?( |$)')
ctest --preset arm64 -j "$jobs" "${opengl[@]}"
left_out arm64 "the renderer's pictures through OpenGL, which scripts/test.sh runs natively" \
  "${opengl[@]}"

stage "the bench signature, under QEMU"
check_signature "QEMU" "$(qemu-aarch64 build/arm64/tools/checkers-bench bench)"

stage "end-to-end test of the arm64 checkers (under QEMU)"
# Of the end-to-end tests, the game against the computer; the others are named below.
ctest --preset arm64-e2e -R PlaysMovesWithTheMouse
left_out arm64-e2e "which scripts/test.sh runs against the native game" -R PlaysMovesWithTheMouse

echo "test-arm64: done in $SECONDS s"
