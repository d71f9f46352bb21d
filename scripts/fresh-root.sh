#!/usr/bin/env bash
# Runs a command in a clean clone of this repository inside a fresh Debian root, as a new user's
# machine would have it:
#   fresh-root.sh SUITE DIR COMMAND   make the root in DIR and run COMMAND there
#   fresh-root.sh --make SUITE DIR    make the root in DIR only
#   fresh-root.sh --in DIR COMMAND    run COMMAND in the root that --make made in DIR
# SUITE is a Debian suite (trixie, bookworm, ...); DIR is made for the root and must not exist;
# COMMAND runs with bash, as root, in the clone (DIR/checkers), with the root's own PATH and
# HOME. The clone is of the commit checked out here: uncommitted changes are not in it. A root
# entered more than once keeps what each command installed or built there (CI makes one root
# for several steps); removing DIR is the caller's.
#
# The root is `debootstrap --variant=minbase`, from the mirror that this machine's apt sources
# name, with the suite's updates and the security source that they name added. A pristine root is cached in
# ${XDG_CACHE_HOME:-~/.cache}/checkers/roots and copied for each run; it is made again when it
# is missing or a week old. The mounts (proc, a private devpts, /dev/shm) live in a mount
# namespace of their own, so they go when the command ends, whatever happens, and DIR can be
# removed with `rm -rf --one-file-system` then. The root has this machine's resolv.conf and its
# local trust anchors (/usr/local/share/ca-certificates).
# Runs as root. Exits with COMMAND's status, or 1 with one line saying why the root could not
# be made.
set -euo pipefail

usage() {
  echo "usage: fresh-root.sh SUITE DIR COMMAND | --make SUITE DIR | --in DIR COMMAND" >&2
  exit 2
}
make=1 enter=1
case "${1:-}" in
  --make)
    [ $# -eq 3 ] || usage
    suite=$2 dir=$3 command="" enter=""
    ;;
  --in)
    [ $# -eq 3 ] || usage
    suite="" dir=$2 command=$3 make=""
    ;;
  *)
    [ $# -eq 3 ] || usage
    suite=$1 dir=$2 command=$3
    ;;
esac
repo=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "fresh-root: cannot ${suite:+make the $suite root}${suite:-enter the root $dir}: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "this needs root (debootstrap, chroot and mounts)"
for tool in unshare chroot git; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
# Makes the root in DIR: the cached pristine root unpacked, its apt sources and the clone.
make_root() {
  [ ! -e "$dir" ] || fail "$dir already exists"
  if ! command -v debootstrap >/dev/null; then
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends debootstrap \
      >/dev/null 2>&1 || fail "debootstrap is missing and could not be installed"
  fi

  source "$repo/scripts/lib/apt-sources.sh"
  mirror=$(apt_mirror)
  [ -n "$mirror" ] || fail "no Debian mirror is named in /etc/apt"
  security=$(apt_security)
  [ -n "$security" ] || fail "no security source (a SUITE-security entry) is named in /etc/apt"

  cache=${XDG_CACHE_HOME:-$HOME/.cache}/checkers/roots
  pristine="$cache/$suite-minbase.tar"
  if [ ! -f "$pristine" ] || [ -n "$(find "$pristine" -mtime +6)" ]; then
    mkdir -p "$cache"
    tmp=$(mktemp -d "$cache/.$suite.XXXXXX")
    log="$cache/$suite-debootstrap.log"
    echo "fresh-root: making a $suite root from $mirror (log: $log)"
    if ! debootstrap --variant=minbase "$suite" "$tmp/root" "$mirror" >"$log" 2>&1; then
      rm -rf --one-file-system "$tmp"
      fail "debootstrap failed, see $log"
    fi
    tar -C "$tmp/root" -cf "$tmp/root.tar" . || fail "could not archive the root in $cache"
    mv "$tmp/root.tar" "$pristine"
    rm -rf --one-file-system "$tmp"
  fi

  mkdir -p "$dir"
  tar -C "$dir" -xf "$pristine" || fail "could not unpack $pristine into $dir"
  # The sources a Debian install has: the release, its updates and its security fixes.
  rm -f "$dir/etc/apt/sources.list"
  cat >"$dir/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  # The machine's own trust anchors (a proxy's, say), which the root's ca-certificates takes in
  # when it is installed: without them npm in the root could not reach the registry that the
  # machine reaches.
  mkdir -p "$dir/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$dir/usr/local/share/ca-certificates/" 2>/dev/null ||
    true
  # The root is thrown away after its commands, so dpkg need not sync each file that it writes
  # (as in Debian's own build roots), and man-db need not index the manual pages it installs.
  if [ -z "${FRESH_ROOT_SAFE_IO:-}" ]; then
    echo force-unsafe-io >"$dir/etc/dpkg/dpkg.cfg.d/fresh-root-unsafe-io"
    mkdir -p "$dir/var/cache/debconf"
    chroot "$dir" /bin/sh -c \
      'echo "man-db man-db/auto-update boolean false" | debconf-set-selections' ||
      fail "could not preseed debconf in $dir"
  fi
  git clone --quiet --no-hardlinks "$repo" "$dir/checkers" || fail "could not clone $repo"
}

if [ -n "$make" ]; then
  make_root
else
  [ -d "$dir/checkers/.git" ] || fail "$dir holds no root that fresh-root.sh --make made"
fi
[ -n "$enter" ] || exit 0

echo "fresh-root: running in the ${suite:+$suite }root $dir: $command"
export FRESH_ROOT_DIR=$dir FRESH_ROOT_COMMAND=$command
exec unshare --mount --pid --fork --propagation private bash -c '
  set -e
  d=$FRESH_ROOT_DIR
  mount -t proc proc "$d/proc"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$d/dev/pts"
  ln -sf pts/ptmx "$d/dev/ptmx"
  mount -t tmpfs -o mode=1777 tmpfs "$d/dev/shm"
  exec chroot "$d" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /checkers && $FRESH_ROOT_COMMAND"
'
