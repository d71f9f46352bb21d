#!/usr/bin/env bash
# Debian's checks of what scripts/package.sh made, each of which must print nothing:
#   check-package.sh         build/package/
#   check-package.sh arm64   build/package-arm64/
# - lintian, pedantic and with its informational tags, on the .changes, the .dsc and every .deb
#   (overrides only in debian/source/lintian-overrides and debian/*.lintian-overrides, each
#   with its reason);
# - blhc --all on the build's log: every hardening flag on every compile and link line.
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  "") out=build/package ;;
  arm64) out=build/package-arm64 ;;
  *)
    echo "usage: check-package.sh [arm64]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh lint
shopt -s nullglob
files=("$out"/*.changes "$out"/*.dsc "$out"/*.deb)
logs=("$out"/*.build)
if [ ${#files[@]} -eq 0 ] || [ ${#logs[@]} -eq 0 ]; then
  echo "check-package: no packages or build log in $out; run scripts/package.sh ${1:-}" >&2
  exit 1
fi
# Root is warned against, once per run; the packages are only read.
root_ok=()
[ "$(id -u)" -ne 0 ] || root_ok=(--allow-root)

status=0
said=$(lintian "${root_ok[@]}" --pedantic --display-info "${files[@]}" 2>&1) || status=1
echo "lintian (${#files[@]} files): ${said:-nothing to say}"
[ -z "$said" ] || status=1
for log in "${logs[@]}"; do
  said=$(blhc --all "$log" 2>&1) || status=1
  echo "blhc --all $(basename "$log"): ${said:-nothing to say}"
  [ -z "$said" ] || status=1
done
exit $status
