#!/usr/bin/env bash
# Builds SDL2 and SDL2_image from Debian source packages into a cache outside the clone:
#   sdl-from-debian.sh TARGET           builds them, unless the cache has them already
#   sdl-from-debian.sh --prefix TARGET  prints where they are (or will be), and builds nothing
# TARGET is one of
#   windows  static libraries for mingw-w64, of the versions this system ships;
#   web      static libraries for Emscripten, of the versions this system ships.
# The prefix is ${XDG_CACHE_HOME:-~/.cache}/checkers/sdl/TARGET-KEY, KEY a hash of everything
# that goes into the build: this script (the recipe), the target's toolchain file and compiler
# versions, and the versions of the libsdl2 and libsdl2-image sources, which are then fetched at
# exactly those versions. A change to any of them builds them again, in a prefix of its own.
#
# The sources come through `apt-get source` with a private source list made from the machine's
# own apt sources, so the system's apt configuration is left as it was; apt checks their
# signatures and checksums. Nothing else is downloaded, and SDL2_image decodes PNG with its
# built-in decoder, so no libpng or zlib is needed for the target.
#
# The prefix appears only when everything built: the install goes to a sibling directory that is
# renamed at the end, so a tree that is there is complete. A step that fails stops the script
# with one line naming the step and its log.
source "$(dirname "$0")/common.sh"

usage() {
  echo "usage: sdl-from-debian.sh [--prefix] windows|web" >&2
  exit 2
}
query=""
if [ "${1:-}" = --prefix ]; then
  query=1
  shift
fi
[ $# -eq 1 ] || usage
target=$1
fail() {
  echo "sdl-from-debian: $*" >&2
  exit 1
}

# The target's compiler, as a CMake toolchain, and what of it goes into the key.
case "$target" in
  windows)
    toolchain_file=$root/cmake/toolchains/mingw-w64-x86_64.cmake
    compiler_versions() {
      x86_64-w64-mingw32-gcc-posix --version | head -n 1
      x86_64-w64-mingw32-g++-posix --version | head -n 1
      dpkg-query -W g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    }
    # The game uses video, events and timers only; the rest is left out of the build and the
    # program.
    sdl_options=(-DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF
      -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
    ;;
  web)
    toolchain_file=$emscripten_toolchain
    emscripten_environment
    compiler_versions() {
      emcc --version | head -n 1
      dpkg-query -W emscripten
    }
    # SDL's configure runs some 300 checks, each an emcc compile and link of half a second or
    # more. Compiled into a static library, a check skips the link (a fifth less time, and the
    # same SDL_config.h, sdl2.pc and sdl2-config, compared here with Debian 12's Emscripten);
    # the one check that only a link can answer, whether a separate libiconv exists, is given:
    # Emscripten's iconv is in its libc.
    sdl_options=(-DSDL_PTHREADS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
      -DHAVE_LIBICONV=OFF)
    ;;
  *) usage ;;
esac
[ -f "$toolchain_file" ] ||
  fail "$toolchain_file is missing (run scripts/setup.sh $target first)"
versions=$(compiler_versions 2>/dev/null) ||
  fail "the $target compiler is missing (run scripts/setup.sh $target first)"

# The source package and version that apt would build each library from: the candidate of its
# development package, whose Source field names the source's own version when the two differ.
source_of() {
  apt-cache show --no-all-versions "$1" 2>/dev/null | awk '
    /^Package:/ { name = $2 } /^Version:/ { version = $2 }
    /^Source:/ { source = $2; if ($3 ~ /^\(/) { sv = $3; gsub(/[()]/, "", sv) } }
    END { if (version == "") exit 1; print (source ? source : name) "=" (sv ? sv : version) }'
}
sources=()
for dev in libsdl2-dev libsdl2-image-dev; do
  s=$(source_of "$dev") || fail "apt knows no $dev: its package lists are needed for the sources' versions"
  sources+=("$s")
done

key=$(
  {
    cat "${BASH_SOURCE[0]}" "$toolchain_file"
    echo "$versions"
    printf '%s\n' "${sources[@]}"
  } | sha256sum | cut -c 1-16
)
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/checkers/sdl/$target-$key
if [ -n "$query" ]; then
  echo "$prefix"
  exit 0
fi
if [ -d "$prefix" ]; then
  echo "sdl-from-debian: SDL2 and SDL2_image for $target are in $prefix"
  exit 0
fi

for tool in apt-get cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup.sh $target first)"
done

mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
work="$prefix.work"
rm -rf "$work"
mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
  "$work/logs"

# One line per step; the step's output goes to its own log, named if the step fails.
step() {
  local name=$1 log="$work/logs/$1.log" started=$SECONDS
  shift
  printf 'sdl-from-debian: %s ... ' "$name"
  if "$@" >"$log" 2>&1 </dev/null; then
    echo "done ($((SECONDS - started)) s)"
  else
    echo "failed"
    fail "step '$name' failed; its log is $log"
  fi
}

# The machine's own sources, as source entries: deb822 stanzas with their Types line changed,
# and one-line entries with `deb` changed to `deb-src`.
make_sources() {
  local f n=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources/$n.sources"
    n=$((n + 1))
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$work/apt/sources/$n.list"
    n=$((n + 1))
  done
  grep -qs . "$work"/apt/sources/* || {
    echo "no apt sources found in /etc/apt"
    return 1
  }
}

apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)

step "making a private source list" make_sources
step "reading the source lists" apt-get "${apt_private[@]}" update
mkdir -p "$work/src"
# Each command that can fail returns by itself: step runs these inside `if`, where set -e does not
# stop them.
fetch() {
  cd "$work/src" || return 1
  apt-get "${apt_private[@]}" source --download-only "${sources[@]}" || return 1
  local dsc
  for dsc in ./*.dsc; do
    # apt checked the files against the signed index; unpack without a second signature check,
    # which would need the maintainers' keys.
    dpkg-source --no-check -x "$dsc" || return 1
  done
}
step "fetching and unpacking ${sources[*]}" fetch
# Debian's unpacked trees.
sdl_src=$(find "$work/src" -maxdepth 1 -type d -name 'libsdl2-[0-9]*' | head -n 1)
image_src=$(find "$work/src" -maxdepth 1 -type d -name 'libsdl2-image-*' | head -n 1)
[ -n "$sdl_src" ] && [ -n "$image_src" ] || fail "the unpacked sources are not in $work/src"

case "$target" in
  windows)
    cmake_tool=(cmake)
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$toolchain_file")
    ;;
  web)
    # emcmake passes the same toolchain file, and Node as the emulator of SDL's configure checks.
    command -v emcmake >/dev/null || fail "emcmake is missing (run scripts/setup.sh web first)"
    cmake_tool=(emcmake cmake)
    toolchain=()
    ;;
esac
install="$prefix.install"
rm -rf "$install"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install"
  -DCMAKE_PREFIX_PATH="$install" -DBUILD_SHARED_LIBS=OFF "${toolchain[@]}")

step "configuring SDL2" "${cmake_tool[@]}" -S "$sdl_src" -B "$work/build-sdl" "${common[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${sdl_options[@]}"
step "building SDL2" cmake --build "$work/build-sdl"
step "installing SDL2" cmake --install "$work/build-sdl"
# PNG through the built-in decoder only; every other format is left out.
step "configuring SDL2_image" "${cmake_tool[@]}" -S "$image_src" -B "$work/build-image" \
  "${common[@]}" -DSDL2_DIR="$install/lib/cmake/SDL2" -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_PNG=ON
step "building SDL2_image" cmake --build "$work/build-image"
step "installing SDL2_image" cmake --install "$work/build-image"
# SDL2_image's package file asks for libpng whenever PNG is on, even when the built-in decoder
# reads it and nothing links libpng; without this, the package is not found where the target
# has no libpng.
drop_png_dependency() {
  local config="$install/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
  local line='if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)'
  grep -qxF "$line" "$config" || {
    echo "$config has no line: $line"
    return 1
  }
  sed -i "s/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/" "$config"
}
step "dropping SDL2_image's libpng dependency" drop_png_dependency

# Which sources built it, for the build's own records.
(cd "$work/src" && ls ./*.dsc) | sed 's|^\./||' >"$install/debian-sources.txt"
mv "$install" "$prefix"
rm -rf "$work"
echo "sdl-from-debian: SDL2 and SDL2_image for $target are in $prefix"
