#!/usr/bin/env bash
# The zip for Windows players, from the windows preset's build (scripts/test-windows.sh builds
# and tests it first): build/windows-package/checkers-VERSION-windows-x86_64.zip, holding
# checkers.exe, README.txt and the licences of the libraries linked into it.
source "$(dirname "$0")/lib/common.sh"
[ -f build/windows/CPackConfig.cmake ] || {
  echo "package-windows: build/windows is not configured; run scripts/test-windows.sh first" >&2
  exit 1
}
echo "== Windows zip"
cmake --build --preset windows --target checkers
cpack --config build/windows/CPackConfig.cmake -B build/windows-package >/dev/null
zip=$(ls build/windows-package/checkers-*-windows-x86_64.zip)
(cd build/windows-package && cmake -E tar tf "$(basename "$zip")") | sed "s/^/  /"
echo "$zip: $(stat -c %s "$zip") bytes; checkers.exe: $(stat -c %s build/windows/src/checkers.exe) bytes (unstripped)"
