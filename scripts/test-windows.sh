#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 and tested here under Wine, in Xvfb.
#   - SDL2 and SDL2_image for Windows, from Debian's sources (scripts/lib/sdl-from-debian.sh), kept
#     in a cache outside the clone and rebuilt when their recipe, the compiler or the sources
#     change;
#   - GoogleTest for Windows (scripts/lib/googletest.sh);
#   - the rules and engine tests, and the check that checkers.exe imports only system DLLs;
#   - checkers-bench's signature under Wine against the one built for this system;
#   - the end-to-end game against the computer in checkers.exe under Wine;
#   - the zip for players (scripts/package-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh windows
# Each stage's heading says how long the script has run, for the CI's time budget.
stage() { echo "== $* (at $SECONDS s)"; }
jobs=$(nproc 2>/dev/null || echo 2)

sdl=$(bash scripts/lib/sdl-from-debian.sh --prefix windows)
stage "SDL2 for Windows ($sdl)"
bash scripts/lib/sdl-from-debian.sh windows

stage "GoogleTest for Windows"
gtest=$root/build/windows-googletest/install
bash scripts/lib/googletest.sh "$gtest" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake"

# One Wine prefix and one Wine server for every run below; the server goes when the script ends.
export WINEPREFIX="$root/build/windows/wine"
# Wine's errors only (scripts/lib/wine-run.sh says why).
export WINEDEBUG=-all,err+all
export WINEDLLOVERRIDES="mscoree,mshtml="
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
stage "windows tests (under Wine)"
ctest --preset windows -j "$jobs"

stage "the bench signature, under Wine and on this system"
cmake --preset windows-e2e >/dev/null
cmake --build --preset windows-e2e -j "$jobs"
native=$(build/windows-e2e/tools/checkers-bench bench)
wine=$(scripts/lib/wine-run.sh build/windows/tools/checkers-bench.exe bench | tr -d '\r')
signature() { grep '^Nodes searched:' <<<"$1"; }
echo "this system: $(signature "$native"), $(grep '^Nodes/second' <<<"$native")"
echo "Wine:        $(signature "$wine"), $(grep '^Nodes/second' <<<"$wine")"
expected="Nodes searched: $(cat tools/bench/signature.txt)"
if [ "$(signature "$native")" != "$expected" ] || [ "$(signature "$wine")" != "$expected" ]; then
  echo "test-windows: the engine's signature is not tools/bench/signature.txt's ($expected)" >&2
  exit 1
fi

stage "end-to-end tests of checkers.exe (under Wine)"
ctest --preset windows-e2e -R PlaysMovesWithTheMouse

bash scripts/package-windows.sh
echo "test-windows: done in $SECONDS s"
