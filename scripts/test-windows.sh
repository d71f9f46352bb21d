#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 and tested here under Wine, in Xvfb.
#   - SDL2 and SDL2_image for Windows, from Debian's sources (scripts/lib/sdl-from-debian.sh), kept
#     in a cache outside the clone and rebuilt when their recipe, the compiler or the sources
#     change;
#   - GoogleTest for Windows (scripts/lib/googletest.sh);
#   - the rules and engine tests, and the check that checkers.exe imports only system DLLs;
#   - checkers-bench's signature under Wine (this system's own build of it is checked by the
#     engine tests of scripts/test.sh and by scripts/package.sh);
#   - the end-to-end game against the computer in checkers.exe under Wine, and the window at
#     screen scales of 125%, 150% and 200%;
#   - the zip for players (scripts/package-windows.sh).
#   test-windows.sh         the builds, then the tests and the zip
#   test-windows.sh build   the builds alone (CI makes them in the background)
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  "" | build) ;;
  *)
    echo "usage: test-windows.sh [build]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh windows

sdl=$(bash scripts/lib/sdl-from-debian.sh --prefix windows)
stage "SDL2 for Windows ($sdl)"
bash scripts/lib/sdl-from-debian.sh windows

stage "GoogleTest for Windows"
gtest=$root/build/windows-googletest/install
bash scripts/lib/googletest.sh "$gtest" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake"

# One Wine prefix and one Wine server for every run below, the build's included (it lists each
# test program's tests by running it); the server goes when the script ends.
wine_environment
stage "Wine prefix ($WINEPREFIX)"
started=$SECONDS
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
echo "ready ($((SECONDS - started)) s)"

stage "windows build"
cmake --preset windows -DCHECKERS_MINGW_PREFIXES="$sdl;$gtest"
cmake --build --preset windows -j "$jobs"
stage "end-to-end tests' build"
cmake --preset windows-e2e >/dev/null
cmake --build --preset windows-e2e -j "$jobs"
[ "${1:-}" != build ] || exit 0

stage "windows tests (under Wine)"
ctest --preset windows -j "$jobs"

stage "the bench signature, under Wine"
check_signature "Wine" "$(scripts/lib/wine-run.sh build/windows/tools/checkers-bench.exe bench)"

stage "end-to-end tests of checkers.exe (under Wine)"
ctest --preset windows-e2e -R PlaysMovesWithTheMouse

# Each case sets the screen's scale in a Wine prefix of the tests' own (tests/e2e.cmake).
stage "checkers.exe at 125%, 150% and 200% (under Wine)"
started=$SECONDS
ctest --preset windows-e2e -L wine
echo "done ($((SECONDS - started)) s)"
left_out windows-e2e "which scripts/test.sh runs against the native game" \
  -R PlaysMovesWithTheMouse -- -L wine

bash scripts/package-windows.sh
echo "test-windows: done in $SECONDS s"
