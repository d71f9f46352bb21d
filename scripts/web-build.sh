#!/usr/bin/env bash
# Builds the browser page in build/web/page (checkers.html, .js and .wasm, with the manifest,
# icons and service worker) with Debian's Emscripten; with `tests`, also the engine's and
# rules' tests and checkers-bench for Node. Used by scripts/web.sh and scripts/test-web.sh:
#   web-build.sh page|tests
#
# SDL2 and SDL2_image are built from Debian's sources once (scripts/sdl-from-debian.sh, some
# 10 minutes) and kept outside the clone, under a key made of that script and the Emscripten
# version; a missing one is built again.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  page) tests=OFF ;;
  tests) tests=ON ;;
  *)
    echo "usage: web-build.sh page|tests" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh web
# Debian's Emscripten runs its JavaScript tools with the system's Node, which finds their acorn
# module only here when Node is not Debian's own build.
export NODE_PATH=/usr/share/nodejs
# emcc checks its own set-up on every call unless told not to (Debian's cannot record that it
# did, in its read-only cache); SDL's configure calls it some 300 times.
export EMCC_SKIP_SANITY_CHECK=1
jobs=$(nproc 2>/dev/null || echo 2)

emscripten=$(emcc --version | head -n 1)
key=$({
  cat scripts/sdl-from-debian.sh
  echo "$emscripten"
} | sha256sum | cut -c 1-16)
sdl=${XDG_CACHE_HOME:-$HOME/.cache}/checkers/sdl/web-$key
echo "== SDL2 and SDL2_image for the web ($sdl)"
bash scripts/sdl-from-debian.sh web "$sdl"
roots=$sdl

if [ "$tests" = ON ]; then
  # GoogleTest from the sources that Debian's package ships, for WebAssembly, without threads.
  mkdir -p build
  gtest=$PWD/build/googletest-web
  if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "== GoogleTest for the web"
    {
      emcmake cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$gtest/install" &&
        cmake --build "$gtest" -j "$jobs" && cmake --install "$gtest"
    } >"$gtest.log" 2>&1 || {
      echo "web-build: GoogleTest did not build; its log is $gtest.log" >&2
      exit 1
    }
  fi
  roots="$roots;$gtest/install"
fi

echo "== web build"
cmake --preset web -DCMAKE_FIND_ROOT_PATH="$roots" -DCHECKERS_BUILD_TESTS="$tests" \
  -DCHECKERS_TEST_AREAS="rules;engine" >/dev/null
if [ "$tests" = ON ]; then
  cmake --build --preset web -j "$jobs"
else
  cmake --build --preset web -j "$jobs" --target checkers-page
fi
