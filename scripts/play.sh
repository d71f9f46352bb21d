#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc 2>/dev/null || echo 2)"
exec build/play/src/checkers
