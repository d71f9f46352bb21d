#!/usr/bin/env bash
# Builds the browser page in build/web/page (checkers.html, .js and .wasm, with the manifest,
# icons and service worker) with Debian's Emscripten; with `tests`, also the engine's and
# rules' tests and checkers-bench for Node. Used by scripts/web.sh and scripts/test-web.sh:
#   web-build.sh page|tests
#
# SDL2 and SDL2_image are built from Debian's sources once (scripts/lib/sdl-from-debian.sh, some
# 10 minutes) and kept outside the clone, under that script's key; GoogleTest by
# scripts/lib/googletest.sh.
source "$(dirname "$0")/common.sh"
case "${1:-}" in
  page) tests=OFF ;;
  tests) tests=ON ;;
  *)
    echo "usage: web-build.sh page|tests" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh web
need_node
emscripten_environment

sdl=$(bash scripts/lib/sdl-from-debian.sh --prefix web)
echo "== SDL2 and SDL2_image for the web ($sdl)"
bash scripts/lib/sdl-from-debian.sh web
roots=$sdl

if [ "$tests" = ON ]; then
  # GoogleTest for WebAssembly, without threads.
  gtest=$PWD/build/googletest-web/install
  echo "== GoogleTest for the web"
  bash scripts/lib/googletest.sh "$gtest" \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" \
    -Dgtest_disable_pthreads=ON
  roots="$roots;$gtest"
fi

echo "== web build"
cmake --preset web -DCMAKE_FIND_ROOT_PATH="$roots" -DCHECKERS_BUILD_TESTS="$tests" \
  -DCHECKERS_TEST_AREAS="rules;engine" >/dev/null
if [ "$tests" = ON ]; then
  cmake --build --preset web -j "$jobs"
else
  cmake --build --preset web -j "$jobs" --target checkers-page
fi
