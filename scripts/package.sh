#!/usr/bin/env bash
# Builds the game and makes its .deb in build/package/ (on macOS, after the Homebrew set-up of
# the README: a disk image).
source "$(dirname "$0")/lib/common.sh"
if [ "$(uname -s)" = Linux ]; then
  bash scripts/setup.sh package
fi
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
# The engine as this build compiles it must search exactly as every other build does: the bench,
# built in the same directory with the same flags, prints the search's signature.
cmake --build --preset package -j "$jobs" --target checkers-bench >/dev/null
check_signature "package" "$(build/package-build/tools/checkers-bench bench)"
cpack --config build/package-build/CPackConfig.cmake -B build/package
