#!/usr/bin/env bash
# Builds the Debian source package of this tree the way Debian's own builders do, in clean roots,
# and checks the packages as installed:
#   debian-build.sh [STEP...]   the steps named, in the order given; all of them without one
# The steps:
#   roots        the clean roots (below), made when missing or a week old
#   source       the source package of HEAD (upstream tarball by `git archive`, without debian/)
#   trixie       sbuild in the Debian 13 root, with the tests (the CTest suite, the window tests
#                under Xvfb among them)
#   bookworm     sbuild in the Debian 12 root, nocheck: the same tree's tests ran on this machine
#                (scripts/test.sh) and in the Debian 13 build
#   arm64        sbuild in the Debian 12 root, cross for arm64 (profiles cross,nocheck: its
#                programs cannot run on amd64; scripts/test-arm64.sh tests them under QEMU)
#   lint         lintian --pedantic and blhc on every build: both must print nothing
#   autopkgtest  debian/tests against the installed Debian 13 package in a clean Debian 13 root
#   autopkgtest-bookworm  the same for the Debian 12 package in a clean Debian 12 root
#   old          the 1.0 .deb as CPack made it (scripts/package.sh of commit $old_commit, in a
#                git worktree of that commit), for the upgrade test; kept once made
#   piuparts     install, remove and purge of the Debian 12 package in a clean Debian 12 root,
#                nothing left behind; and the same after an upgrade from the CPack 1.0 .deb
# Everything lands in build/debian/ (source/, trixie/, bookworm/, arm64/: the .changes, .deb and
# sbuild's .build log of each; autopkgtest-SUITE/, piuparts/, old/).
#
# The roots are mmdebstrap tarballs from the mirror that this machine's apt sources name, with the
# suite's updates and security sources: SUITE-buildd.tar (essential and build-essential only, for
# sbuild and autopkgtest) and bookworm-minbase.tar.gz (piuparts, which wants a minimal root and a
# gzip'd tarball). They are cached in ${XDG_CACHE_HOME:-~/.cache}/checkers/debian/ and made again
# when missing or a week old, so a fresh machine makes its own.
# sbuild (--chroot-mode=unshare) and autopkgtest (its unshare server) run the roots in a user
# namespace, which needs a subordinate id range for the calling user, root included: one is
# added (usermod) when there is none. Runs as root.
source "$(dirname "$0")/lib/common.sh"

out=$root/build/debian
cache=${XDG_CACHE_HOME:-$HOME/.cache}/checkers/debian
# The last commit whose .deb CPack made: the version that the source package must upgrade.
old_commit=4aa0f84
version=$(dpkg-parsechangelog -S Version)
distribution=$(dpkg-parsechangelog -S Distribution)
upstream=${version%-*}

fail() {
  echo "debian-build: $*" >&2
  exit 1
}

source "$root/scripts/lib/apt-sources.sh"

# A root tarball in the cache, made when it is missing or a week old; under a lock, since CI's
# steps and other checkouts share the cache.
#   make_root SUITE VARIANT FILE-SUFFIX
make_root() {
  local suite=$1 variant=$2 file="$cache/$1-$2.$3" m s
  mkdir -p "$cache"
  (
    flock 9
    if [ -f "$file" ] && [ -z "$(find "$file" -mtime +6)" ]; then
      exit 0
    fi
    m=$(apt_mirror) s=$(apt_security)
    [ -n "$m" ] || fail "no Debian mirror is named in /etc/apt"
    [ -n "$s" ] || fail "no security source (a SUITE-security entry) is named in /etc/apt"
    echo "debian-build: making the $suite $variant root (log: $file.log)"
    mmdebstrap --variant="$variant" --mode=root "$suite" "$file.new.$3" \
      "deb $m $suite main" "deb $m $suite-updates main" "deb $s $suite-security main" \
      >"$file.log" 2>&1 || fail "mmdebstrap failed, see $file.log"
    mv "$file.new.$3" "$file"
  ) 9>"$file.lock"
}
roots() {
  command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/setup.sh debian)"
  local pids=() pid
  make_root trixie buildd tar &
  pids+=($!)
  make_root bookworm buildd tar &
  pids+=($!)
  make_root bookworm minbase tar.gz &
  pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid"; done
}

# The user namespaces of sbuild's and autopkgtest's unshare modes map the root's ids to the
# caller's subordinate ones.
subids() {
  local user
  user=$(id -un)
  if ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
    echo "debian-build: giving $user the subordinate ids 100000-165535 (/etc/subuid, /etc/subgid)"
    usermod --add-subuids 100000-165535 --add-subgids 100000-165535 "$user"
  fi
}

# The source package of HEAD (make_source_package in scripts/lib/common.sh).
source_package() {
  rm -rf "$out/source"
  mkdir -p "$out/source"
  make_source_package "$out/source" HEAD "$upstream"
  echo "debian-build: $out/source/checkers_$version.dsc"
}

# One sbuild run into build/debian/NAME, in a root of the cache; the log is kept beside the
# packages as checkers_VERSION_ARCH.build. --chroot names the root; --dist, which sbuild wants
# and writes in the .changes, is the changelog's (lintian flags the two when they differ).
#   build NAME SUITE [SBUILD-OPTION...]
build() {
  local name=$1 suite=$2 dsc="$out/source/checkers_$version.dsc"
  shift 2
  [ -f "$dsc" ] || fail "no source package: run the source step first"
  subids
  rm -rf "${out:?}/$name"
  mkdir -p "$out/$name"
  if ! (cd "$out/$name" && sbuild --chroot-mode=unshare --chroot="$cache/$suite-buildd.tar" \
    --dist="$distribution" --jobs="$jobs" --no-run-lintian --no-run-piuparts --no-run-autopkgtest \
    --nolog "$@" "$dsc" >sbuild.out 2>&1); then
    tail -n 60 "$out/$name/sbuild.out" >&2
    fail "sbuild ($name) failed; its log is $out/$name/sbuild.out"
  fi
  # --nolog: the log went to sbuild.out only; it is the build log, under the name blhc expects.
  mv "$out/$name/sbuild.out" "$out/$name/$(basename "$out/$name"/*.changes .changes).build"
  ls "$out/$name"
}

# lintian and blhc: any word from either is a finding. Root is warned against by lintian, once per
# run; the packages are only read.
lint() {
  local changes found=0 said
  for changes in "$out"/{trixie,bookworm,arm64}/*.changes; do
    [ -f "$changes" ] || fail "no .changes in $out: build first"
    said=$(lintian --allow-root --pedantic --display-info --fail-on none "$changes" 2>&1)
    if [ -n "$said" ]; then
      echo "lintian, $changes:"$'\n'"$said"
      found=1
    fi
    said=$(blhc --all "${changes%.changes}.build" 2>&1 || true)
    if [ -n "$said" ]; then
      echo "blhc, ${changes%.changes}.build:"$'\n'"$said"
      found=1
    fi
  done
  [ "$found" -eq 0 ] || fail "lintian or blhc had something to say (above)"
  echo "debian-build: lintian --pedantic and blhc printed nothing"
}

# debian/tests against the package built for SUITE, installed in a clean root of that suite.
#   installed_tests SUITE BUILD
installed_tests() {
  local suite=$1 name=$2 status=0
  rm -rf "${out:?}/autopkgtest-$suite"
  autopkgtest --output-dir="$out/autopkgtest-$suite" --setup-commands='apt-get -q update' \
    "$out/$name"/checkers_*.deb "$out/source/checkers_$version.dsc" \
    -- unshare --tarball "$cache/$suite-buildd.tar" >"$out/autopkgtest-$suite.log" 2>&1 ||
    status=$?
  sed -n '/@@@@ summary/,$p' "$out/autopkgtest-$suite.log"
  [ "$status" -eq 0 ] || fail "autopkgtest in $suite exited $status; its log is $out/autopkgtest-$suite.log"
}

# The 1.0 .deb as CPack made it, built once by that commit's own scripts/package.sh.
old() {
  local tree
  if compgen -G "$out/old/checkers_1.0_*.deb" >/dev/null; then
    ls "$out/old"
    return
  fi
  tree=$(mktemp -d "${TMPDIR:-/var/tmp}/checkers-old.XXXXXX")
  git worktree add --quiet --detach "$tree/checkers" "$old_commit"
  if ! (cd "$tree/checkers" && bash scripts/package.sh >"$tree/package.log" 2>&1); then
    tail -n 40 "$tree/package.log" >&2
    git worktree remove --force "$tree/checkers"
    fail "the $old_commit package failed; its log is $tree/package.log"
  fi
  mkdir -p "$out/old"
  cp "$tree/checkers/build/package"/checkers_1.0_*.deb "$out/old/"
  git worktree remove --force "$tree/checkers"
  rm -rf "$tree"
  ls "$out/old"
}

# piuparts: install, remove and purge in the minimal Debian 12 root, and, with the CPack 1.0 .deb
# in a local repository of the root, its install by apt, the upgrade to this package, and the
# purge.
piuparts_checks() {
  local deb repo m
  deb=$(ls "$out"/bookworm/checkers_*_amd64.deb)
  compgen -G "$out/old/checkers_1.0_*.deb" >/dev/null || fail "no CPack 1.0 .deb: run the old step"
  m=$(apt_mirror)
  rm -rf "${out:?}/piuparts"
  repo=$out/piuparts/old-repository
  mkdir -p "$repo"
  cp "$out"/old/checkers_1.0_*.deb "$repo/"
  (cd "$repo" && apt-ftparchive packages . >Packages)
  piuparts --distribution=bookworm --mirror="$m" --basetgz="$cache/bookworm-minbase.tar.gz" \
    --no-upgrade-test --log-file="$out/piuparts/install-purge.log" "$deb" >/dev/null 2>&1 ||
    { tail -n 40 "$out/piuparts/install-purge.log" >&2; fail "piuparts (install, purge) failed"; }
  grep 'INFO: PASS: All tests' "$out/piuparts/install-purge.log" ||
    fail "piuparts (install, purge) did not pass all its tests"
  piuparts --distribution=bookworm --mirror="$m" --basetgz="$cache/bookworm-minbase.tar.gz" \
    --bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./" \
    --no-install-purge-test --log-file="$out/piuparts/upgrade.log" "$deb" >/dev/null 2>&1 ||
    { tail -n 40 "$out/piuparts/upgrade.log" >&2; fail "piuparts (upgrade from 1.0) failed"; }
  grep -q "checkers.*1\.0[^-]" "$out/piuparts/upgrade.log" ||
    fail "piuparts did not install the CPack 1.0 package before the upgrade"
  grep -E 'INFO: PASS: (Installation, upgrade and purging tests|All tests)' \
    "$out/piuparts/upgrade.log" || fail "piuparts (upgrade from 1.0) did not pass all its tests"
}

run_step() {
  stage "debian-build: $1"
  case $1 in
    roots) roots ;;
    source) source_package ;;
    trixie) build trixie trixie ;;
    bookworm) build bookworm bookworm --profiles=nocheck ;;
    arm64) build arm64 bookworm --host=arm64 --profiles=cross,nocheck ;;
    lint) lint ;;
    autopkgtest) subids; installed_tests trixie trixie ;;
    autopkgtest-bookworm) subids; installed_tests bookworm bookworm ;;
    old) old ;;
    piuparts) piuparts_checks ;;
    *)
      echo "usage: debian-build.sh [roots source trixie bookworm arm64 lint autopkgtest" \
        "autopkgtest-bookworm old piuparts]" >&2
      exit 2
      ;;
  esac
}

[ "$(id -u)" -eq 0 ] || fail "this needs root (mmdebstrap, piuparts, the subordinate ids)"
[ $# -gt 0 ] || set -- roots source trixie bookworm arm64 lint autopkgtest autopkgtest-bookworm \
  old piuparts
for step in "$@"; do
  run_step "$step"
done
