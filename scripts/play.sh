#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone and opens its window.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs"
exec build/play/src/checkers
