#!/usr/bin/env bash
# The whole tree and its tests built with clang 16 and libc++, the compiler family and standard
# library of current Xcode. GoogleTest is built from the sources that Debian's package ships,
# since the system's library is built against libstdc++.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang
gtest=build/googletest-libcxx
jobs=$(nproc 2>/dev/null || echo 2)
echo "== GoogleTest with libc++"
cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DBUILD_GMOCK=OFF \
  -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" >/dev/null
cmake --build "$gtest" -j "$jobs" >/dev/null
cmake --install "$gtest" >/dev/null
echo "== clang-libcxx build"
cmake --preset clang-libcxx -DCHECKERS_TEST_AREAS="rules;engine;images;make_images;gui;e2e;packaging"
cmake --build --preset clang-libcxx -j "$jobs"
echo "== clang-libcxx tests"
ctest --preset clang-libcxx -j "$jobs"
