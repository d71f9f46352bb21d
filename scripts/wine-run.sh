#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGS]. The build's emulator for
# the cross-built tests, and the end-to-end tests' launcher for checkers.exe.
#
# The Wine prefix is WINEPREFIX, or build/windows/wine in this tree; Wine makes it on first use
# (scripts/test-windows.sh makes it beforehand, with `wineboot -i`). Wine's own diagnostics are
# off unless WINEDEBUG says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
