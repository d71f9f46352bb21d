#!/usr/bin/env bash
# The oldest compilers that the tree accepts (cmake/compilers.cmake): g++ 11 with libstdc++, and
# clang 16 with libc++ 16. Each builds the whole tree (the game, its tools and the rules' and
# engine's tests) with warnings as errors, and runs the rules' and the engine's tests. The other
# test areas are built and run by the newest compilers (scripts/test.sh, scripts/test-clang.sh);
# what an old compiler breaks is its compiling, which the whole tree's build shows.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh minimum

build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

echo "== g++ 11"
# The system's GoogleTest serves: it is built with g++ against the same libstdc++.
build_and_test minimum-gcc-11

echo "== clang 16 with libc++ 16"
# GoogleTest built with the same clang and libc++, where the preset looks for it.
bash scripts/lib/googletest.sh build/googletest-libcxx-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++
build_and_test minimum-clang-16
