#!/usr/bin/env bash
# Builds SDL2 and SDL2_image from Debian source packages into a cache outside the clone:
#   sdl-from-debian.sh TARGET           builds them, unless the cache has them already
#   sdl-from-debian.sh --prefix TARGET  prints where they are (or will be), and builds nothing
# TARGET is one of
#   windows  static libraries for mingw-w64, of the versions this system ships;
#   web      static libraries for Emscripten, of the versions this system ships;
#   minimum  shared libraries for this system, built with its own compiler, of the oldest
#            versions that the build accepts (cmake/sdl.cmake): Debian 11's SDL2 2.0.14 and
#            SDL2_image 2.0.5.
# The prefix is ${XDG_CACHE_HOME:-~/.cache}/checkers/sdl/TARGET-KEY, KEY a hash of everything
# that goes into the build: this script (the recipe), the target's toolchain file and compiler
# versions, and the versions of the libsdl2 and libsdl2-image sources, which are then fetched at
# exactly those versions. A change to any of them builds them again, in a prefix of its own.
#
# The sources come through `apt-get source` with a private source list made from the machine's
# own apt sources, so the system's apt configuration is left as it was; apt checks their
# signatures and checksums. For windows and web, nothing else is downloaded, and SDL2_image
# decodes PNG with its built-in decoder, so no libpng or zlib is needed for the target.
#
# For minimum, apt reads Debian 11's (bullseye's) signed source index, and only the upstream
# tarballs (the .orig.tar files) are fetched, by curl, and checked against that index's SHA256:
# deb.debian.org no longer serves all of bullseye's files (SDL2_image's answered 404 here), and
# Ubuntu's archive serves the very same tarballs, which are tried next. Debian's own patches are
# not applied. SDL2_image 2.0.5 has no built-in PNG decoder: it links the system's libpng.
#
# The prefix appears only when everything built: the install goes to a sibling directory that is
# renamed at the end, so a tree that is there is complete. A step that fails stops the script
# with one line naming the step and its log.
source "$(dirname "$0")/common.sh"

usage() {
  echo "usage: sdl-from-debian.sh [--prefix] windows|web|minimum" >&2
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
    sdl_options=(-DSDL_PTHREADS=OFF)
    ;;
  minimum)
    toolchain_file=""
    compiler_versions() {
      gcc --version | head -n 1
      cmake --version | head -n 1
      # The headers and libraries that SDL's and SDL2_image's configures look for.
      dpkg-query -W libc6-dev libx11-dev libxext-dev libgl-dev libegl-dev libwayland-dev \
        libxkbcommon-dev libpng-dev
    }
    # The offscreen video driver, off by default in 2.0.14, is the one the tests draw in.
    # libwayland is linked, not loaded at run time: 2.0.14's table of the functions it loads
    # lacks wl_proxy_marshal_flags, which the newer Wayland headers' code calls.
    sdl_options=(-DSDL_STATIC=OFF -DSDL_SHARED=ON -DVIDEO_OFFSCREEN=ON -DWAYLAND_SHARED=OFF)
    ;;
  *) usage ;;
esac
[ -z "$toolchain_file" ] || [ -f "$toolchain_file" ] ||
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
if [ "$target" = minimum ]; then
  # Debian 11's, as cmake/sdl.cmake's CHECKERS_SDL2_MIN and CHECKERS_SDL2_IMAGE_MIN.
  sources=(libsdl2=2.0.14+dfsg2-3+deb11u1 libsdl2-image=2.0.5+dfsg1-2)
else
  for dev in libsdl2-dev libsdl2-image-dev; do
    s=$(source_of "$dev") || fail "apt knows no $dev: its package lists are needed for the sources' versions"
    sources+=("$s")
  done
fi

key=$(
  {
    cat "${BASH_SOURCE[0]}" ${toolchain_file:+"$toolchain_file"}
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

tools=(apt-get cmake ninja)
if [ "$target" = minimum ]; then
  tools+=(curl make pkg-config gcc)
else
  tools+=(dpkg-source)
fi
for tool in "${tools[@]}"; do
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
# and one-line entries with `deb` changed to `deb-src`. For minimum, bullseye's main in place of
# every suite but the security ones, on the same hosts and with the same keys.
make_sources() {
  local f n=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if [ "$target" = minimum ]; then
      awk -v RS= -v ORS='\n\n' '!/Suites:[^\n]*-security/' "$f" |
        sed -E 's/^Types:.*/Types: deb-src/; s/^Suites:.*/Suites: bullseye/; s/^Components:.*/Components: main/' \
          >"$work/apt/sources/$n.sources"
    else
      sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources/$n.sources"
    fi
    n=$((n + 1))
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    if [ "$target" = minimum ]; then
      sed -nE '/-security/d; s/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/deb-src \1\2 bullseye main/p' \
        "$f" >"$work/apt/sources/$n.list"
    else
      sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$work/apt/sources/$n.list"
    fi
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
# The upstream tarballs that apt names, each from the first place that has it, checked against
# the SHA256 of apt's signed index.
fetch_upstream() {
  cd "$work/src" || return 1
  apt-get "${apt_private[@]}" --print-uris source "${sources[@]}" >"$work/uris" || return 1
  local uri name size sum tried found
  while read -r uri name size sum; do
    uri=${uri//\'/}
    found=""
    for tried in "$uri" \
      "http://archive.ubuntu.com/ubuntu/pool/universe/${uri#*/pool/main/}" \
      "http://archive.ubuntu.com/ubuntu/pool/main/${uri#*/pool/main/}"; do
      echo "fetching $tried"
      if curl -fsSL --retry 2 -o "$name" "$tried"; then
        found=1
        break
      fi
    done
    [ -n "$found" ] || return 1
    echo "${sum#SHA256:}  $name" | sha256sum -c || return 1
    tar -xf "$name" || return 1
  done < <(grep -E "^'[^']*\.orig\.tar\.[a-z0-9]+' " "$work/uris")
  [ "$(ls ./*.orig.tar.* | wc -l)" -eq "${#sources[@]}" ] || {
    echo "apt named $(grep -c . "$work/uris") files, not one upstream tarball per source"
    return 1
  }
}
if [ "$target" = minimum ]; then
  step "fetching and unpacking the upstream sources of ${sources[*]}" fetch_upstream
else
  step "fetching and unpacking ${sources[*]}" fetch
fi
# Debian's unpacked trees, or the upstream tarballs' own.
sdl_src=$(find "$work/src" -maxdepth 1 -type d \( -name 'libsdl2-[0-9]*' -o -name 'SDL2-[0-9]*' \) |
  head -n 1)
image_src=$(find "$work/src" -maxdepth 1 -type d \( -name 'libsdl2-image-*' -o -name 'SDL2_image-*' \) |
  head -n 1)
[ -n "$sdl_src" ] && [ -n "$image_src" ] || fail "the unpacked sources are not in $work/src"

# For this system: shared libraries, installed where they are used, since their package files,
# sdl2-config and the libraries' run paths name that directory. They are staged under
# $work/stage first and moved to the prefix once both are in.
if [ "$target" = minimum ]; then
  stage_dir=$work/stage
  staged=$stage_dir$prefix
  step "configuring SDL2" cmake -S "$sdl_src" -B "$work/build-sdl" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_TEST=OFF "${sdl_options[@]}"
  step "building SDL2" cmake --build "$work/build-sdl"
  step "installing SDL2" env DESTDIR="$stage_dir" cmake --install "$work/build-sdl"
  # SDL2_image 2.0.5 has only autotools. Its configure is given the staged SDL2 by hand (its own
  # test program would need it installed); the library's run path is the prefix, where SDL2 will
  # be. PNG through libpng, linked rather than loaded at run time; every other format left out.
  configure_image() {
    mkdir -p "$work/build-image" && cd "$work/build-image" || return 1
    SDL_CFLAGS="-I$staged/include/SDL2 -D_REENTRANT" \
      SDL_LIBS="-L$staged/lib -Wl,-rpath,$prefix/lib -lSDL2" \
      "$image_src/configure" --prefix="$prefix" --disable-static --disable-sdltest \
      --enable-png --disable-png-shared --disable-bmp --disable-gif --disable-jpg --disable-lbm \
      --disable-pcx --disable-pnm --disable-svg --disable-tga --disable-tif --disable-webp \
      --disable-xcf --disable-xpm --disable-xv
  }
  step "configuring SDL2_image" configure_image
  step "building SDL2_image" make -C "$work/build-image" -j "$jobs"
  step "installing SDL2_image" make -C "$work/build-image" install DESTDIR="$stage_dir"
  # libtool's archive names the staging directory; nothing here needs it.
  rm -f "$staged"/lib/*.la
  (cd "$work/src" && ls ./*.orig.tar.*) | sed 's|^\./||' >"$staged/debian-sources.txt"
  mv "$staged" "$prefix"
  rm -rf "$work"
  echo "sdl-from-debian: SDL2 and SDL2_image for $target are in $prefix"
  exit 0
fi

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
