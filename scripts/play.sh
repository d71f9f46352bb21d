#!/usr/bin/env bash
# Sets up, builds and opens the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
if [ -x build/release/src/checkers ]; then
  exec build/release/src/checkers
fi
echo "Everything is built, but the game's window is not there yet: it comes in a later version."
