#!/usr/bin/env bash
# Builds the game and makes its .deb in build/package/ (on macOS, after the Homebrew set-up of
# the README: a disk image).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(uname -s)" = Linux ]; then
  bash scripts/setup.sh package
fi
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc 2>/dev/null || sysctl -n hw.ncpu)"
cpack --config build/package-build/CPackConfig.cmake -B build/package
