#!/usr/bin/env bash
# The browser build and its tests: the engine's and rules' tests under WebAssembly in Node, the
# engine's signature there, and the page in headless Chromium (tests/web), whose first frame is
# compared with the native software renderer's picture.
source "$(dirname "$0")/lib/common.sh"
bash scripts/lib/web-build.sh tests

echo "== web tests (WebAssembly in Node)"
# Death tests need fork(), which WebAssembly has not: they are reported as skipped, and the
# FatalCheck tests run the same checks there by running a program.
ctest --preset web -j "$jobs"

echo "== engine signature (WebAssembly in Node)"
check_signature "WebAssembly in Node" "$(node build/web/tools/checkers-bench.js bench)"

echo "== native reference pictures"
# The desktop build's board-picture tool (tools/board_picture).
bash scripts/setup.sh test
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target board-picture >/dev/null

echo "== page tests (headless Chromium)"
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
(cd tests/web && CHECKERS_BOARD_PICTURE="$PWD/../../build/release/tools/board-picture" node --test)
