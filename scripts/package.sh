#!/usr/bin/env bash
# Builds the game and makes its .deb in build/package/ (on macOS, after the Homebrew set-up of
# the README: a disk image).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(uname -s)" = Linux ]; then
  bash scripts/setup.sh package
fi
cmake --preset package >/dev/null
jobs=$(nproc 2>/dev/null || sysctl -n hw.ncpu)
cmake --build --preset package -j "$jobs"
# The engine as this build compiles it must search exactly as every other build does: the bench,
# built in the same directory with the same flags, prints the search's signature.
signature="Nodes searched: $(cat tools/bench/signature.txt)"
cmake --build --preset package -j "$jobs" --target checkers-bench >/dev/null
bench=$(build/package-build/tools/checkers-bench bench)
if ! grep -qx "$signature" <<<"$bench"; then
  echo "package: checkers-bench bench does not print \"$signature\" in this build:" >&2
  echo "$bench" >&2
  exit 1
fi
echo "package: bench signature checked ($signature)"
cpack --config build/package-build/CPackConfig.cmake -B build/package
