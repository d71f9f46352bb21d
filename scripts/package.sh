#!/usr/bin/env bash
# Builds the game and makes its .deb in build/package/ (on macOS, after the Homebrew set-up of
# the README: a disk image).
#   package.sh         for this system
#   package.sh arm64   for 64-bit Arm Linux, cross-built (the package-arm64 preset), in
#                      build/package-arm64/; its bench runs under qemu-aarch64, and
#                      dpkg-shlibdeps reads the arm64 libraries of Debian's multiarch
source "$(dirname "$0")/lib/common.sh"
preset=package out=build/package setup=package run=()
case "${1:-}" in
  "") ;;
  arm64)
    preset=package-arm64 out=build/package-arm64 setup=arm64 run=(qemu-aarch64)
    # dpkg-shlibdeps looks for the program's libraries in the directories of this architecture.
    export DEB_HOST_ARCH=arm64
    ;;
  *)
    echo "usage: package.sh [arm64]" >&2
    exit 2
    ;;
esac
if [ "$(uname -s)" = Linux ]; then
  bash scripts/setup.sh "$setup"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# The engine as this build compiles it must search exactly as every other build does: the bench,
# built in the same directory with the same flags, prints the search's signature.
cmake --build --preset "$preset" -j "$jobs" --target checkers-bench >/dev/null
# ${run[@]+...}: bash before 4.4 (macOS ships 3.2) calls an empty array unbound under set -u.
check_signature "$preset" "$(${run[@]+"${run[@]}"} "build/$preset-build/tools/checkers-bench" bench)"
cpack --config "build/$preset-build/CPackConfig.cmake" -B "$out"
