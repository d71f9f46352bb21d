#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGS]. The build's emulator for
# the cross-built tests, and the end-to-end tests' launcher for checkers.exe.
# Wine's settings are common.sh's wine_environment; Wine makes the prefix on first use
# (scripts/test-windows.sh makes it beforehand, with `wineboot -i`). The program's path and
# arguments are taken as given, so the directory is left as it was.
here=$PWD
source "$(dirname "$0")/common.sh"
cd "$here"
wine_environment
exec wine "$@"
