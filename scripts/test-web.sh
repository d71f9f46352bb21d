#!/usr/bin/env bash
# The browser build and its tests: the engine's and rules' tests under WebAssembly in Node, the
# engine's signature there, and the page (tests/web) in Chromium, Firefox and WebKitGTK, whose first
# frame is compared with the native software renderer's picture.
#   test-web.sh         the builds, then the tests
#   test-web.sh build   the builds alone (CI makes them beside the Windows step)
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  "" | build) ;;
  *)
    echo "usage: test-web.sh [build]" >&2
    exit 2
    ;;
esac
bash scripts/lib/web-build.sh tests

echo "== native reference pictures"
# The desktop build's board-picture tool (tools/board_picture).
bash scripts/setup.sh test
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target board-picture >/dev/null
# The browsers' drivers (tools/web/lib/package.json), from the npm registry.
(cd tools/web/lib && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
[ "${1:-}" != build ] || exit 0

echo "== web tests (WebAssembly in Node)"
# Death tests need fork(), which WebAssembly has not: the rules' are not built there and the
# engine's are reported as skipped, and the FatalCheck tests run the same checks by running a
# program.
ctest --preset web -j "$jobs"

echo "== engine signature (WebAssembly in Node)"
check_signature "WebAssembly in Node" "$(node build/web/tools/checkers-bench.js bench)"

# One X display for the three engines: Firefox draws WebGL (on Mesa's llvmpipe) only with one,
# and WebKitGTK has no headless mode. Chromium runs headless as before.
# Xvfb takes the first free display and writes its number to descriptor 3.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display=$(cat "$display_file")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# The same test files in each engine, one file at a time (tests/web/run.mjs, which Node 18 runs).
# Each test has two minutes and each browser call its own limit (tests/web/runner.mjs,
# tools/web/lib/browser.mjs); a file has 10 minutes in all, and ends once its tests have,
# whatever it left running.
for browser in chromium firefox webkit; do
  stage "page tests ($browser)"
  (cd tests/web && CHECKERS_BROWSER=$browser \
    CHECKERS_BOARD_PICTURE="$PWD/../../build/release/tools/board-picture" node run.mjs)
done
