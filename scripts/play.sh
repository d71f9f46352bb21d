#!/usr/bin/env bash
# Sets up, builds and opens the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target checkers -j "$(nproc 2>/dev/null || echo 2)"
exec build/release/src/checkers
