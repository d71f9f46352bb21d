#!/usr/bin/env bash
# Builds GoogleTest for a target from the sources that Debian's googletest package ships
# (/usr/src/googletest) and installs it in PREFIX:
#   googletest.sh PREFIX [CMAKE_ARGS...]
# CMAKE_ARGS say what the target is (toolchain file, compiler, flags). Release, Ninja, no
# GoogleMock. A PREFIX already built with the same arguments is kept as it is.
set -euo pipefail
[ $# -ge 1 ] || {
  echo "usage: googletest.sh PREFIX [CMAKE_ARGS...]" >&2
  exit 2
}
prefix=$1
shift
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
recipe=$(printf '%s\n' "$@")
stamp="$prefix/googletest-build.txt"
if [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$recipe" ]; then
  exit 0
fi
echo "googletest: building GoogleTest in $prefix"
work="$prefix.work"
log="$prefix.log"
rm -rf "$work" "$prefix"
if ! {
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    cmake --build "$work" -j "$(nproc 2>/dev/null || echo 2)" &&
    cmake --install "$work"
} >"$log" 2>&1 </dev/null; then
  echo "googletest: GoogleTest did not build for $prefix; its log is $log" >&2
  exit 1
fi
echo "$recipe" >"$stamp"
rm -rf "$work" "$log"
