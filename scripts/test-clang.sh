#!/usr/bin/env bash
# The whole tree and its tests built with the newest clang and libc++ that the system ships, the
# compiler family and standard library of current Xcode. GoogleTest is built from the sources
# that Debian's package ships, since the system's library is built against libstdc++.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang
# The newest clang installed with its own libc++, headers and library: at least the one that
# the set-up installed.
installed() { dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q ' installed$'; }
clang=""
for cxx in $(ls /usr/bin/clang++-[0-9]* 2>/dev/null | sort -t- -k2 -rn); do
  n=${cxx##*-}
  if installed "libc++-$n-dev" && installed "libc++1-$n" && installed "libc++abi1-$n"; then
    clang=$n
    break
  fi
done
[ -n "$clang" ] || {
  echo "test-clang: no clang with libc++ is installed" >&2
  exit 1
}
echo "== clang $clang with libc++"
gtest=build/googletest-libcxx
jobs=$(nproc 2>/dev/null || echo 2)
# GoogleTest is built again when the compiler changes, since libc++'s ABI goes with it.
if [ "$(cat "$gtest/compiler" 2>/dev/null)" != "clang++-$clang" ]; then
  rm -rf "$gtest" build/clang-libcxx
fi
echo "== GoogleTest with libc++"
cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="clang++-$clang" -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DBUILD_GMOCK=OFF \
  -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" >/dev/null
cmake --build "$gtest" -j "$jobs" >/dev/null
cmake --install "$gtest" >/dev/null
echo "clang++-$clang" >"$gtest/compiler"
echo "== clang-libcxx build"
cmake --preset clang-libcxx -DCMAKE_CXX_COMPILER="clang++-$clang" \
  -DCHECKERS_TEST_AREAS="rules;engine;images;make_images;gui;e2e;packaging"
cmake --build --preset clang-libcxx -j "$jobs"
echo "== clang-libcxx tests"
ctest --preset clang-libcxx -j "$jobs"
