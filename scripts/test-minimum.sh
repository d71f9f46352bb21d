#!/usr/bin/env bash
# The oldest compilers that the tree accepts (cmake/compilers.cmake): g++ 11 with libstdc++, and
# clang 16 with libc++ 16. Each builds the whole tree (the game, its tools and the rules' and
# engine's tests) with warnings as errors, and runs the rules' and the engine's tests. The other
# test areas are built and run by the newest compilers (scripts/test.sh, scripts/test-clang.sh);
# what an old compiler breaks is its compiling, which the whole tree's build shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh minimum
jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
  local dir=build/$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHECKERS_WERROR=ON \
    -DCHECKERS_TEST_AREAS="rules;engine" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
}

echo "== g++ 11"
# The system's GoogleTest serves: it is built with g++ against the same libstdc++.
build_and_test minimum-gcc-11 -DCMAKE_CXX_COMPILER=g++-11

echo "== clang 16 with libc++ 16"
gtest=$PWD/build/googletest-libcxx-16
bash scripts/lib/googletest.sh "$gtest" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS=-stdlib=libc++
build_and_test minimum-clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DCMAKE_PREFIX_PATH="$gtest"
