#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGS]. The build's emulator for
# the cross-built tests, and the end-to-end tests' launcher for checkers.exe.
#
# The Wine prefix is WINEPREFIX, or build/windows/wine in this tree; Wine makes it on first use
# (scripts/test-windows.sh makes it beforehand, with `wineboot -i`). Of Wine's own diagnostics
# only its errors are kept, unless WINEDEBUG says otherwise: a program that Wine fails to start
# prints nothing of its own, and Wine's error is then the only word on why. (Such a start fails
# in 0.05 s, as one engine test once did here with no output at all.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all,err+all}"
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
