#!/usr/bin/env bash
# Builds the source package that scripts/package.sh made (build/package/checkers_*.dsc) twice,
# as differently as this machine allows, and fails unless the .debs are the same bytes; where
# they are not, diffoscope says what differs.
#   first:  this user, WORK/a/checkers-VERSION, TZ=UTC, LC_ALL=C.UTF-8, umask 022, this clock,
#           one job
#   second: nobody (when run as root), a longer other path, TZ=Pacific/Kiritimati (UTC+14),
#           LC_ALL=et_EE.UTF-8 (made by localedef), umask 002, the clock 400 days ahead (faketime), another HOME,
#           every core
#   check-reproducible.sh [WORK]      (WORK: build/reproducible)
# Both build without their tests (nocheck): the tests do not change what is packaged, and under
# a clock 400 days ahead they would measure nothing useful.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh reproducible
work=$(realpath -m "${1:-build/reproducible}")
shopt -s nullglob
dsc=(build/package/checkers_*.dsc)
if [ ${#dsc[@]} -ne 1 ]; then
  echo "check-reproducible: no source package in build/package; run scripts/package.sh" >&2
  exit 1
fi
version=$(basename "${dsc[0]}" .dsc)
version=${version#checkers_}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=checkers_${version}_$arch.deb

rm -rf "$work"
first=$work/a second=$work/second-build-of-the-same-source/b
mkdir -p "$first" "$second" "$work/home-a" "$work/home-b" "$work/locale"
for dir in "$first" "$second"; do
  cp build/package/checkers_"${version%-*}".orig.tar.gz build/package/checkers_"$version".* \
    "$dir"/
  rm -f "$dir"/*.deb "$dir"/*.changes "$dir"/*.buildinfo "$dir"/*.build
done
# The second build's locale, compiled here: a system need not have it, and without it the C
# library would quietly use the C locale.
localedef -i et_EE -f UTF-8 "$work/locale/et_EE.UTF-8" 2>/dev/null || true
if [ "$(LOCPATH="$work/locale" LC_ALL=et_EE.UTF-8 locale charmap 2>&1)" != UTF-8 ]; then
  echo "check-reproducible: the locale et_EE.UTF-8 could not be made (localedef)" >&2
  exit 1
fi
user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$second" "$work/home-b"
  user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  echo "check-reproducible: not root, so both builds are this user's"
fi

# build DIR UMASK CLOCK AS ENVIRONMENT...   (CLOCK: faketime's offset or "";
#                                          AS: "other" for the other user)
build() {
  local dir=$1 mask=$2 clock=$3 as=()
  [ "$4" != other ] || as=(${user[@]+"${user[@]}"})
  shift 4
  local fake=()
  [ -z "$clock" ] || fake=(faketime -f "$clock")
  stage "build in $dir"
  if ! (cd "$dir" && umask "$mask" && ${as[@]+"${as[@]}"} env -i PATH=/usr/bin:/bin "$@" \
    ${fake[@]+"${fake[@]}"} sh -c 'dpkg-source -x checkers_*.dsc src >/dev/null 2>&1 &&
      cd src && dpkg-buildpackage --build=binary --no-sign -Pnocheck') >"$dir/build.log" 2>&1
  then
    tail -n 30 "$dir/build.log" >&2
    echo "check-reproducible: the build in $dir failed; its log is $dir/build.log" >&2
    exit 1
  fi
}
build "$first" 022 "" this HOME="$work/home-a" TZ=UTC LC_ALL=C.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=1"
build "$second" 002 +400d other HOME="$work/home-b" TZ=Pacific/Kiritimati LOCPATH="$work/locale" LC_ALL=et_EE.UTF-8 \
  LANGUAGE=et_EE:fr DEB_BUILD_OPTIONS="nocheck parallel=$jobs"

status=0
for package in "$deb" "checkers-dbgsym_${version}_$arch.deb"; do
  if cmp -s "$first/$package" "$second/$package"; then
    echo "$package: the same bytes ($(sha256sum <"$first/$package" | cut -c1-16)...)"
  else
    echo "$package: the two builds differ" >&2
    diffoscope "$first/$package" "$second/$package" >&2 || true
    status=1
  fi
done
exit $status
