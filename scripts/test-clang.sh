#!/usr/bin/env bash
# The whole tree built with the newest clang and libc++ that the system ships, the compiler family
# and standard library of current Xcode, and every test but the end-to-end ones. GoogleTest is
# built from the sources that Debian's package ships, since the system's library is built against
# libstdc++.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh clang
# The newest clang installed with its own libc++: at least the one that the set-up installed.
clang=$(newest_clang installed)
[ -n "$clang" ] || {
  echo "test-clang: no clang with libc++ is installed" >&2
  exit 1
}
echo "== clang $clang with libc++"
# GoogleTest built with the same clang and libc++, since libc++'s ABI goes with the compiler; the
# preset finds it in build/googletest-libcxx/install. The tree is configured afresh when the
# compiler changes.
if [ "$(cat build/clang-libcxx.compiler 2>/dev/null)" != "clang++-$clang" ]; then
  rm -rf build/clang-libcxx
  mkdir -p build
  echo "clang++-$clang" >build/clang-libcxx.compiler
fi
bash scripts/lib/googletest.sh build/googletest-libcxx/install -DCMAKE_CXX_COMPILER="clang++-$clang" \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++
echo "== clang-libcxx build"
cmake --preset clang-libcxx -DCMAKE_CXX_COMPILER="clang++-$clang" \
  -DCHECKERS_TEST_AREAS="$native_test_areas"
cmake --build --preset clang-libcxx -j "$jobs"
echo "== clang-libcxx tests"
without_e2e clang-libcxx
