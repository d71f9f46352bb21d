#!/usr/bin/env bash
# Builds the source package that scripts/package.sh made (build/package/checkers_*.dsc) once
# more, as differently from package.sh's own build as this machine allows, and fails unless the
# .debs are the same bytes as package.sh's; where they are not, diffoscope says what differs.
#   package.sh's build: this user, build/package/checkers-VERSION, this environment and clock,
#           every core
#   this build: nobody (when run as root), a longer other path, TZ=Pacific/Kiritimati (UTC+14),
#           LC_ALL=et_EE.UTF-8 (made by localedef), umask 002, the clock 400 days ahead
#           (faketime), another HOME, one job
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

for package in "$deb" "checkers-dbgsym_${version}_$arch.deb"; do
  [ -f "build/package/$package" ] || {
    echo "check-reproducible: build/package/$package is missing; run scripts/package.sh" >&2
    exit 1
  }
done

rm -rf "$work"
first=$root/build/package second=$work/second-build-of-the-same-source/b
mkdir -p "$second" "$work/home-b" "$work/locale"
cp build/package/checkers_"${version%-*}".orig.tar.gz build/package/checkers_"$version".* \
  "$second"/
rm -f "$second"/*.deb "$second"/*.changes "$second"/*.buildinfo "$second"/*.build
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

# The second build, as the other user, under umask 002 and the clock 400 days ahead, with only
# the environment given.
stage "build in $second"
if ! (cd "$second" && umask 002 && ${user[@]+"${user[@]}"} env -i PATH=/usr/bin:/bin \
  HOME="$work/home-b" TZ=Pacific/Kiritimati LOCPATH="$work/locale" LC_ALL=et_EE.UTF-8 \
  LANGUAGE=et_EE:fr DEB_BUILD_OPTIONS="nocheck parallel=1" faketime -f +400d \
  sh -c 'dpkg-source -x checkers_*.dsc src >/dev/null 2>&1 &&
    cd src && dpkg-buildpackage --build=binary --no-sign -Pnocheck') >"$second/build.log" 2>&1
then
  tail -n 30 "$second/build.log" >&2
  echo "check-reproducible: the build in $second failed; its log is $second/build.log" >&2
  exit 1
fi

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
