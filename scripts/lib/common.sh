# What several of the scripts do, in one place. Sourced, not run:
#   source "$(dirname "$0")/lib/common.sh"     (from scripts/)
#   source "$(dirname "$0")/common.sh"         (from scripts/lib/)
# It stops at the first error, moves to the top of the tree and sets `root` and `jobs`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

# The test areas that a desktop build of this system runs (tests/CMakeLists.txt knows them all).
# Each is named, so one that cannot be built stops the configure instead of being left out.
native_test_areas="rules;engine;images;make_images;gui;e2e;packaging"

# A stage's heading says how long the script has run, for CI's time budget.
stage() { echo "== $* (at $SECONDS s)"; }

# The tests of a configured preset that ctest selects with FILTER (-R, -E, -L and their
# patterns), one name a line.
#   preset_tests PRESET [FILTER...]
preset_tests() {
  local preset=$1
  shift
  ctest --preset "$preset" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p'
}
# Says how many of a preset's tests a step's filters leave out, and which, and why: a step that
# runs fewer tests reports them, as ctest would report skipped ones.
#   left_out PRESET WHY FILTER [-- FILTER...]   (each FILTER as ctest's arguments; -- between)
left_out() {
  local preset=$1 why=$2 run=() names
  shift 2
  while [ $# -gt 0 ]; do
    local filter=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      filter+=("$1")
      shift
    done
    [ $# -eq 0 ] || shift
    mapfile -t -O "${#run[@]}" run < <(preset_tests "$preset" "${filter[@]}")
  done
  names=$(preset_tests "$preset" | grep -vxF -f <(printf '%s\n' "${run[@]}") || true)
  echo "$preset: $(grep -c . <<<"$names" || true) of its $(preset_tests "$preset" | grep -c .)" \
    "tests left out here, $why:"
  [ -z "$names" ] || sed 's/^/  /' <<<"$names"
}

# Runs PRESET's tests but the end-to-end ones (label e2e), and says how many it left out. They
# drive the game in Xvfb and weston for a minute and a half on 2 cores, against the system's SDL,
# as the release and sanitizer builds of scripts/test.sh do already: another compiler's build is
# proved by its compiling and its other tests.
#   without_e2e PRESET
without_e2e() {
  local left_out
  left_out=$(ctest --preset "$1" -N -L e2e | sed -n 's/^Total Tests: //p')
  echo "$1: $left_out end-to-end tests (label e2e) left out, which scripts/test.sh runs" \
    "against the same SDL"
  ctest --preset "$1" -j "$jobs" -LE e2e
}

# The Debian source package of COMMIT in DIR, as scripts/package.sh and scripts/debian-build.sh
# make it: the upstream tarball is `git archive` of the commit's files without debian/, gzip'd
# without a time stamp, so the same commit gives the same bytes; debian/ is the packaging.
#   make_source_package DIR COMMIT UPSTREAM-VERSION
make_source_package() {
  local out=$1 commit=$2 upstream=$3
  local dir=checkers-$upstream
  git archive --format=tar --prefix="$dir/" "$commit" -- . ':(exclude)debian' |
    gzip -9n >"$out/checkers_$upstream.orig.tar.gz"
  tar -xzf "$out/checkers_$upstream.orig.tar.gz" -C "$out"
  git archive --format=tar "$commit" debian | tar -x -C "$out/$dir"
  (cd "$out" && dpkg-source -b "$dir" >/dev/null)
  rm -rf "${out:?}/$dir"
}

# Fails unless OUTPUT, what `checkers-bench bench` printed, has the search's signature
# (tools/bench/signature.txt): every build of the engine must search exactly the same tree.
#   check_signature WHERE OUTPUT
check_signature() {
  local where=$1 output=${2//$'\r'/} expected found
  expected="Nodes searched: $(cat "$root/tools/bench/signature.txt")"
  found=$(grep '^Nodes searched:' <<<"$output" || true)
  # The signature alone: a speed measured beside other steps (or under an emulator) means nothing.
  echo "$where: ${found:-no node count}"
  if [ "$found" != "$expected" ]; then
    echo "$where: the engine does not print tools/bench/signature.txt's \"$expected\":" >&2
    echo "$output" >&2
    return 1
  fi
}

# The newest clang N with its own libc++, headers and library (Debian 12's clang 22 comes with
# libc++ 22 headers over the libc++ 19 library, which cannot link them); empty when there is none.
#   newest_clang installed    of those installed here
#   newest_clang available    of those that apt can install, from its package lists as they are
newest_clang() {
  local has n p
  case $1 in
    installed) has=installed_version ;;
    available) has=candidate_version ;;
  esac
  for n in $(apt-cache pkgnames clang- 2>/dev/null | sed -n 's/^clang-\([0-9][0-9]*\)$/\1/p' |
    sort -rn); do
    for p in clang-$n libc++-$n-dev libc++abi-$n-dev libc++1-$n libc++abi1-$n; do
      [ -n "$("$has" "$p")" ] || continue 2
    done
    echo "$n"
    return
  done
}
# A package's installed version, and the version that apt would install; empty when none.
installed_version() {
  dpkg-query -W -f='${Status} ${Version}\n' "$1" 2>/dev/null |
    sed -n 's/^install ok installed //p' || true
}
candidate_version() { apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' |
  grep -v '^(none)$' || true; }

# Wine for the Windows build's programs. The prefix is WINEPREFIX, or build/windows/wine in this
# tree. Of Wine's own diagnostics only its errors are kept, unless WINEDEBUG says otherwise: a
# program that Wine fails to start prints nothing of its own, and Wine's error is then the only
# word on why (such a start fails in 0.05 s, as one engine test once did here with no output).
# No Mono or Gecko installer dialogs when the prefix is made.
wine_environment() {
  export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
  export WINEDEBUG="${WINEDEBUG:--all,err+all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}

# The Node that runs Emscripten's tools, the WebAssembly tests and the page's tests: one older than
# need_node_version (tools/web/lib/node-version.mjs has the same, and why) is refused in one line.
need_node_version=18.19
need_node() {
  local v
  v=$(node --version 2>/dev/null) || v=none
  v=${v#v}
  if [ "$v" = none ] || [ "$(printf '%s\n' "$need_node_version" "$v" | sort -V | head -n 1)" != "$need_node_version" ]; then
    echo "Node $v is here; the browser build and its tests need Node $need_node_version or newer" >&2
    return 1
  fi
}

# Debian's Emscripten: its toolchain file, and its JavaScript tools run by the system's Node,
# which finds their acorn module only in /usr/share/nodejs when Node is not Debian's own build.
# emcc checks its own set-up on every call unless told not to (Debian's cannot record that it
# did, in its read-only cache); SDL's configure calls it some 300 times.
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
emscripten_environment() {
  export NODE_PATH=/usr/share/nodejs
  export EMCC_SKIP_SANITY_CHECK=1
}
