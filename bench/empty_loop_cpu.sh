#!/usr/bin/env bash
# Whole-process measurement: CPU used by the game's frame loop at 60 frames per second in a real
# window under Xvfb (llvmpipe). Usage: bench/empty_loop_cpu.sh GAME_EXECUTABLE [SECONDS]
set -euo pipefail
game="$1"; secs="${2:-5}"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1 HOME="$(mktemp -d)"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  game="$1"; secs="$2"
  "$game" >/dev/null 2>&1 &
  pid=$!
  sleep 4   # past start-up and loading
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  hz=$(getconf CLK_TCK)
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$secs"
  t1=$(ticks); s1=$(date +%s.%N)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
    "BEGIN { cpu = (b - a) / hz; wall = s1 - s0; printf \"CPU %.2f s over %.2f s: %.1f%% of one core\n\", cpu, wall, 100 * cpu / wall }"
' _ "$game" "$secs"
