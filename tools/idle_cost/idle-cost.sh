#!/usr/bin/env bash
# The idle game's cost under Xvfb, for each renderer: its CPU share, frames per second, CPU time
# per frame, resident memory, and the X server's CPU share; medians of RUNS runs of SECONDS each,
# measured after the computer's first move.
#   idle-cost.sh BUILD_DIR [SECONDS] [RUNS]
# BUILD_DIR holds src/checkers and tools/libcheckers-frame-counter.so (Linux builds make both).
set -euo pipefail
build=$(cd "${1:?usage: idle-cost.sh BUILD_DIR [SECONDS] [RUNS]}" && pwd)
seconds=${2:-20}
runs=${3:-5}
program=$build/src/checkers
counter=$build/tools/libcheckers-frame-counter.so
for f in "$program" "$counter"; do [ -e "$f" ] || { echo "idle-cost: no $f" >&2; exit 1; }; done
command -v Xvfb >/dev/null || { echo "idle-cost: needs Xvfb" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tick=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
frames() { od -An -tu8 "$work/frames" | tr -d ' '; }

# One run: prints "game% fps ms/frame MiB xvfb%".
measure() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  local xvfb=$!
  until [ -s "$work/display" ]; do sleep 0.1; done
  rm -f "$work/frames"
  env DISPLAY=":$(head -n 1 "$work/display")" CHECKERS_FRAME_COUNT_FILE="$work/frames" \
    LD_PRELOAD="$counter" "$@" "$program" >/dev/null 2>&1 &
  local game=$!
  sleep 4  # the window, the first search, and the first frames
  local g0 x0 f0 t0 g1 x1 f1 t1 rss
  g0=$(cpu_ticks $game) x0=$(cpu_ticks $xvfb) f0=$(frames) t0=$(date +%s.%N)
  sleep "$seconds"
  g1=$(cpu_ticks $game) x1=$(cpu_ticks $xvfb) f1=$(frames) t1=$(date +%s.%N)
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status")
  kill $game
  wait $game 2>/dev/null || true
  kill $xvfb
  wait $xvfb 2>/dev/null || true
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v f=$((f1 - f0)) -v t0="$t0" -v t1="$t1" \
    -v tick="$tick" -v rss="$rss" 'BEGIN {
      wall = t1 - t0
      printf "%.1f %.1f %.2f %.0f %.1f\n", 100 * g / tick / wall, f / wall,
        (f > 0 ? 1000 * g / tick / f : 0), rss / 1024, 100 * x / tick / wall }'
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

printf '%-26s %8s %8s %8s %8s %8s\n' renderer "CPU %" fps ms/frame "RSS MiB" "Xvfb %"
for choice in "the game's choice" opengl opengles2 software; do
  case $choice in
    "the game's choice") settings=() ;;
    *) settings=(SDL_RENDER_DRIVER="$choice") ;;
  esac
  : >"$work/runs"
  for ((i = 0; i < runs; i++)); do measure "${settings[@]}" >>"$work/runs"; done
  printf '%-26s' "$choice"
  for column in 1 2 3 4 5; do
    printf ' %8s' "$(cut -d ' ' -f $column "$work/runs" | median)"
  done
  echo
done
