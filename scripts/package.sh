#!/usr/bin/env bash
# Makes the game's package: on Linux the Debian source package of debian/ and, built from it by
# dpkg-buildpackage, the .deb, in build/package/; on macOS, after the Homebrew set-up of the
# README, a disk image.
#   package.sh         for this system
#   package.sh arm64   for 64-bit Arm Linux, cross-built, in build/package-arm64/; its bench runs
#                      under qemu-aarch64
# The source package is of the tracked files as they are (HEAD, with uncommitted changes if there
# are any; make_source_package in scripts/lib/common.sh). The .deb is built without its tests
# (nocheck): scripts/test.sh runs them on this machine, and CI's sbuild build of this source
# package runs them in the package build. The build's log is left beside the packages
# (checkers_VERSION_ARCH.build), for blhc (scripts/check-package.sh).
source "$(dirname "$0")/lib/common.sh"
out=build/package setup=package arch="" run=()
case "${1:-}" in
  "") ;;
  arm64)
    out=build/package-arm64 setup=arm64 arch=arm64 run=(qemu-aarch64)
    ;;
  *)
    echo "usage: package.sh [arm64]" >&2
    exit 2
    ;;
esac

if [ "$(uname -s)" != Linux ]; then
  cmake --preset package >/dev/null
  cmake --build --preset package -j "$jobs"
  cmake --build --preset package -j "$jobs" --target checkers-bench >/dev/null
  check_signature package "$(build/package-build/tools/checkers-bench bench)"
  cpack --config build/package-build/CPackConfig.cmake -B "$out"
  exit 0
fi

bash scripts/setup.sh "$setup"
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
arch=${arch:-$(dpkg-architecture -qDEB_HOST_ARCH)}
source_dir=checkers-$upstream
rm -rf "$out"
mkdir -p "$out"

stage "the source package checkers $version"
# A commit of the working tree's tracked files, or nothing when they are as HEAD has them.
tree=$(git -c user.name=package.sh -c user.email=package.sh stash create)
[ -z "$tree" ] ||
  echo "package.sh: uncommitted changes are in this package (git stash create $tree)"
make_source_package "$out" "${tree:-HEAD}" "$upstream"
# Unpacked as a builder gets it, its files checked against the .dsc (which nobody signs here).
(cd "$out" && dpkg-source -x "checkers_$version.dsc" "$source_dir" >/dev/null) 2> >(
  grep -v "extracting unsigned source package" >&2)

stage "the binary package, built from checkers_$version.dsc for $arch"
profiles=nocheck
[ "$arch" = "$(dpkg-architecture -qDEB_BUILD_ARCH)" ] || profiles=cross,nocheck
options=(--build=binary --no-sign -J"$jobs" -a"$arch" -P"$profiles")
log=checkers_${version}_$arch.build
if ! (cd "$out/$source_dir" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
  dpkg-buildpackage "${options[@]}") >"$out/$log" 2>&1; then
  tail -n 40 "$out/$log" >&2
  echo "package.sh: dpkg-buildpackage failed; its log is $out/$log" >&2
  exit 1
fi

# The engine as the package's build compiles it must search exactly as every other build does:
# the bench, built in the same directory with the same flags, prints the search's signature.
obj=obj-$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
check_signature "checkers_${version}_$arch" \
  "$("${run[@]}" "$out/$source_dir/$obj/tools/checkers-bench" bench)"
rm -rf "${out:?}/$source_dir"
ls "$out"
