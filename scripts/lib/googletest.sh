#!/usr/bin/env bash
# Builds GoogleTest for a target from the sources that Debian's googletest package ships
# (/usr/src/googletest), and installs it in PREFIX (a relative one is in the tree's top folder):
#   googletest.sh PREFIX [CMAKE_ARGS...]
# CMAKE_ARGS say what the target is: its toolchain file, compiler, flags and options, for
# instance `-DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_CXX_FLAGS=-stdlib=libc++`. The build is
# Release, with Ninja, without GoogleMock. The system's own libgtest serves the host build, since
# it is built with g++ and libstdc++; every other target needs this one.
#
# PREFIX records the arguments and the sources' version it was built with; a PREFIX built with
# the same ones is kept as it is, another is built again. The install goes to a sibling directory
# that is renamed at the end, so a PREFIX that is there is complete. A failure prints one line
# naming the log.
source "$(dirname "$0")/common.sh"

[ $# -ge 1 ] || {
  echo "usage: googletest.sh PREFIX [CMAKE_ARGS...]" >&2
  exit 2
}
prefix=$1
shift
fail() {
  echo "googletest: $*" >&2
  exit 1
}
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "/usr/src/googletest is missing (the googletest package; scripts/setup.sh test installs it)"
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

# What the build is made of: the sources' version and the arguments, one a line.
recipe=$(
  echo "googletest $(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)"
  printf '%s\n' "$@"
)
stamp="$prefix/googletest-build.txt"
if [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$recipe" ]; then
  exit 0
fi

echo "googletest: building GoogleTest in $prefix"
started=$SECONDS
work="$prefix.work"
log="$prefix.log"
rm -rf "$work" "$prefix"
if ! {
  cmake -S /usr/src/googletest -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$work/install" "$@" &&
    cmake --build "$work/build" -j "$jobs" &&
    cmake --install "$work/build"
} >"$log" 2>&1 </dev/null; then
  fail "GoogleTest did not build for $prefix; its log is $log"
fi
echo "$recipe" >"$work/install/googletest-build.txt"
mv "$work/install" "$prefix"
rm -rf "$work" "$log"
echo "googletest: done ($((SECONDS - started)) s)"
