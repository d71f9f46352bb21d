#!/usr/bin/env bash
# The browser build and its tests: the engine's and rules' tests under WebAssembly in Node, the
# engine's signature there, and the page in headless Chromium (tests/web), whose first frame is
# compared with the native software renderer's picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/lib/web-build.sh tests
jobs=$(nproc 2>/dev/null || echo 2)

echo "== web tests (WebAssembly in Node)"
# Death tests need fork(), which WebAssembly has not: they are reported as skipped, and the
# FatalCheck tests run the same checks there by running a program.
ctest --preset web -j "$jobs"

echo "== engine signature (WebAssembly in Node)"
bench=$(node build/web/tools/checkers-bench.js bench)
echo "$bench" | tail -n 2
signature=$(cat tools/bench/signature.txt)
echo "$bench" | grep -qx "Nodes searched: $signature" || {
  echo "test-web: the signature under WebAssembly is not tools/bench/signature.txt's ($signature)" >&2
  exit 1
}

echo "== native reference pictures"
# The desktop build's board-picture tool (tools/board_picture).
bash scripts/setup.sh test
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target board-picture >/dev/null

echo "== page tests (headless Chromium)"
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
(cd tests/web && CHECKERS_BOARD_PICTURE="$PWD/../../build/release/tools/board-picture" node --test)
