#!/usr/bin/env bash
# Installs what is missing on Debian or Ubuntu, with apt-get (through sudo when not root):
#   setup.sh play    building and playing: compiler, CMake, Ninja, SDL2, SDL2_image
#   setup.sh test    that, and the test tools: GoogleTest, libpng, Xvfb, xdotool, validators,
#                    xrdb, and weston with libdecor's plugin (the screens of other scales)
#   setup.sh clang   that, and the newest clang with libc++ that the system ships (16 or newer)
#   setup.sh package building the Debian source package and its .deb (scripts/package.sh):
#                    debhelper, git, and the build dependencies of debian/control but for
#                    those of its tests
#   setup.sh lint    lintian and blhc, which check the packages and their build log
#   setup.sh minimum that of test, and the oldest compilers the tree accepts
#                    (cmake/minimums.txt): g++ 11, and clang 16 with libc++ 16
#   setup.sh web     the browser build: Emscripten, Node and npm, Chromium, Firefox, WebKitGTK's
#                    WebDriver, Xvfb, CMake, Ninja, GoogleTest's sources, and dpkg-source for
#                    SDL2's sources
#   setup.sh windows the Windows build and its tests: mingw-w64, dpkg-source (for SDL's
#                    sources), GoogleTest's sources, Wine, Xvfb, xdotool and libX11
#   setup.sh arm64   the game for 64-bit Arm Linux, run under QEMU: the aarch64 cross compiler,
#                    Debian's arm64 SDL2 and SDL2_image (multiarch: the arm64 architecture is
#                    added to dpkg), qemu-user, CMake, Ninja, GoogleTest's sources, and for the
#                    end-to-end test and the .deb: g++, GoogleTest, Xvfb, xdotool, libX11,
#                    debhelper, and the arm64 libX11 and pkg-config that the cross build of
#                    debian/ declares
#   setup.sh format  clang-format, which checks the code's formatting
#   setup.sh debian  Debian's builders and checks (scripts/debian-build.sh): sbuild, mmdebstrap,
#                    uidmap (their user namespaces), autopkgtest, piuparts, lintian, blhc,
#                    apt-ftparchive and dpkg-source
#   setup.sh reproducible  what scripts/check-reproducible.sh varies and compares with: faketime,
#                    the locales' sources (localedef), diffoscope
# Several sets may be named at once (setup.sh web windows arm64): one refresh of apt's lists and
# one install for all of them.
# Each step prints one line; apt's own output goes to a log file, which is named if a step fails.
# A system whose compiler, CMake or SDL2 is too old is refused before anything is installed.
source "$(dirname "$0")/lib/common.sh"

say() { echo "setup: $*"; }
refuse() {
  echo "setup: $*" >&2
  exit 1
}

play_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev)
test_packages=(libgtest-dev libpng-dev libx11-dev xvfb xdotool desktop-file-utils appstream
  x11-xserver-utils weston libdecor-0-plugin-1-cairo)
# The tests' own build dependencies (debian/control's <!nocheck> ones) are test_packages.
package_packages=(debhelper dpkg-dev git libx11-dev)
lint_packages=(lintian blhc)
source "$root/cmake/minimums.txt"
minimum_packages=("g++-$CHECKERS_MIN_GXX" "clang-$CHECKERS_MIN_CLANG"
  "libc++-$CHECKERS_MIN_CLANG-dev" "libc++abi-$CHECKERS_MIN_CLANG-dev" "libc++1-$CHECKERS_MIN_CLANG"
  "libc++abi1-$CHECKERS_MIN_CLANG")
web_packages=(cmake ninja-build dpkg-dev emscripten chromium firefox-esr webkit2gtk-driver xvfb
  googletest)
# npm comes with some Node builds (NodeSource's); Debian's Node has it as a package of its own.
command -v npm >/dev/null || web_packages+=(npm)
windows_packages=(g++ cmake ninja-build g++-mingw-w64-x86-64-posix dpkg-dev libgtest-dev wine wine64
  xvfb xdotool libx11-dev libxml2-utils libsdl2-dev libsdl2-image-dev)
arm64_packages=(g++-aarch64-linux-gnu qemu-user cmake ninja-build googletest
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libx11-dev:arm64 pkg-config:arm64 g++ libgtest-dev
  libx11-dev xvfb xdotool dpkg-dev debhelper git)
format_packages=(clang-format)
reproducible_packages=(faketime locales diffoscope-minimal)
debian_packages=(sbuild mmdebstrap uidmap autopkgtest piuparts lintian blhc apt-utils dpkg-dev)
[ $# -gt 0 ] || set -- ""
packages=()
for wanted in "$@"; do
  case $wanted in
    play) packages+=("${play_packages[@]}") ;;
    test) packages+=("${play_packages[@]}" "${test_packages[@]}") ;;
    clang) packages+=("${play_packages[@]}" "${test_packages[@]}") ;; # and clang, found below
    package) packages+=("${play_packages[@]}" "${package_packages[@]}") ;;
    lint) packages+=("${lint_packages[@]}") ;;
    minimum) packages+=("${play_packages[@]}" "${test_packages[@]}" "${minimum_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    arm64) packages+=("${arm64_packages[@]}") ;;
    format) packages+=("${format_packages[@]}") ;;
    debian) packages+=("${debian_packages[@]}") ;;
    reproducible) packages+=("${reproducible_packages[@]}") ;;
    *)
      echo "usage: setup.sh SET... (play test clang package lint minimum web windows arm64 format debian reproducible)" >&2
      exit 2
      ;;
  esac
done
# A package named by several sets is looked at once.
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)

# The oldest versions the build takes (cmake/minimums.txt, read above).
need_cmake=$CHECKERS_MIN_CMAKE
need_gxx=$CHECKERS_MIN_GXX
need_sdl=$CHECKERS_MIN_SDL2
need_sdl_image=$CHECKERS_MIN_SDL2_IMAGE
systems="Debian 12 or Ubuntu 24.04 or newer"

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  refuse "this is not Debian or Ubuntu (no apt-get); install ${packages[*]} or their equivalents" \
    "yourself, or see the README for macOS"
fi

need_clang=$CHECKERS_MIN_CLANG

# A package's upstream version: without the epoch and the distribution's revision.
upstream() {
  local v=${1#*:}
  v=${v%%-*}
  v=${v%%+*}
  echo "${v%%~*}"
}

# clang and libc++ join the packages once the lists name them; lists that name none (never
# read, as in a fresh root) are read first.
add_clang() {
  local clang
  clang=$(newest_clang available)
  [ -n "$clang" ] || return 1
  [ "$clang" -ge "$need_clang" ] ||
    refuse "the newest clang here is $clang; the tree needs clang $need_clang or newer"
  say "clang $clang with libc++ is the newest that this system ships"
  packages+=("clang-$clang" "libc++-$clang-dev" "libc++abi-$clang-dev" "libc++1-$clang"
    "libc++abi1-$clang")
}
clang_pending=""
if [[ " $* " == *" clang "* ]] && ! add_clang; then
  clang_pending=1
fi

# A CMake on PATH that is new enough (Kitware's, pip's) serves as it is.
path_cmake=""
if command -v cmake >/dev/null; then
  path_cmake=$(cmake --version | sed -n 's/^cmake version \([0-9.]*\).*/\1/p')
fi

missing=()
for p in "${packages[@]}"; do
  [ "$p" = cmake ] && [ -n "$path_cmake" ] && continue
  [ -n "$(installed_version "$p")" ] || missing+=("$p")
done

is_missing() {
  local p
  for p in "${missing[@]}"; do [ "$p" = "$1" ] && return 0; done
  return 1
}

# Names each version that is too old, as "CMake 3.18.4 (3.25 needed)". `which` is "installed"
# or "candidate": what is here, or what apt would install.
too_old() {
  local which=$1 found=() name pkg need v
  for name in CMake g++ SDL2 SDL2_image; do
    case $name in
      CMake) pkg=cmake need=$need_cmake ;;
      g++) pkg=g++ need=$need_gxx ;;
      SDL2) pkg=libsdl2-dev need=$need_sdl ;;
      SDL2_image) pkg=libsdl2-image-dev need=$need_sdl_image ;;
    esac
    if [ "$name" = CMake ] && [ -n "$path_cmake" ]; then
      [ "$which" = installed ] || continue
      v=$path_cmake
    elif [ "$which" = installed ]; then
      v=$(installed_version "$pkg")
    else
      is_missing "$pkg" || continue
      v=$(candidate_version "$pkg")
      [ -n "$v" ] || refuse "apt has no package $pkg; this script needs $systems"
    fi
    [ -n "$v" ] || continue
    v=$(upstream "$v")
    dpkg --compare-versions "$v" ge "$need" || found+=("$name $v ($need needed)")
  done
  if [ ${#found[@]} -gt 0 ]; then
    local IFS=,
    refuse "this system is too old:${found[*]/#/ }; the game builds on $systems"
  fi
}

too_old installed
[ ${#missing[@]} -eq 0 ] && [ -z "$clang_pending" ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null || ! sudo -v 2>/dev/null; then
    refuse "installing ${missing[*]} needs root: run this as root, or install and configure sudo"
  fi
  sudo=(sudo)
fi

log=$(mktemp "${TMPDIR:-/tmp}/checkers-setup.XXXXXX")
# One line per step; the log is kept, and named, only if a step fails.
step() {
  local what=$1 started=$SECONDS
  shift
  printf 'setup: %s ... ' "$what"
  if "$@" >>"$log" 2>&1 </dev/null; then
    echo "done ($((SECONDS - started)) s)"
  else
    echo "failed"
    refuse "the full log is $log"
  fi
}

# Another apt (an unattended upgrade, say) may hold the lock for a while: wait for it.
apt_wait=(-o DPkg::Lock::Timeout=600)
# Packages of another architecture (name:arm64) need that architecture in dpkg before apt's
# lists name them.
foreign=$(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u)
for arch in $foreign; do
  dpkg --print-foreign-architectures | grep -qx "$arch" ||
    step "adding the $arch architecture to dpkg" "${sudo[@]}" dpkg --add-architecture "$arch"
done
step "refreshing the package lists" "${sudo[@]}" apt-get "${apt_wait[@]}" update
if [ -n "$clang_pending" ]; then
  add_clang || refuse "apt has no clang with libc++; this script needs $systems"
  for p in "${packages[@]}"; do
    case $p in clang-* | libc++*) [ -n "$(installed_version "$p")" ] || missing+=("$p") ;; esac
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
fi
too_old candidate
step "installing ${#missing[@]} packages (${missing[*]})" \
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get "${apt_wait[@]}" install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
