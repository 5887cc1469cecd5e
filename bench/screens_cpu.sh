#!/usr/bin/env bash
# Whole-process measurement: CPU used by the real program on its idle main menu and on an idle
# game screen (level 1, reached from the menu with xdotool), at 60 frames per second in a real
# window under Xvfb (llvmpipe), the same way as empty_loop_cpu.sh; and the start-up time from
# exec until the data folder is printed, right before the main menu's first frame.
# Usage: bench/screens_cpu.sh GAME_EXECUTABLE [SECONDS]
set -euo pipefail
game="$1"; secs="${2:-5}"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1 HOME="$(mktemp -d)"
docs="$HOME/Library/Preferences/.Tolvaro/Quillmere"
# A player already exists, so the menu sits idle instead of asking for a name.
mkdir -p "$docs/Profiles/66-79-66-"
printf 'Profiles\n{\n\ti = 1\n\tActProfile = "66-79-66-"\n\tProfile1 = "Bob", "66-79-66-"\n}\n\n' \
  > "$docs/Profiles/profiles.dat"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  game="$1"; secs="$2"; docs="$3"
  t0=$(date +%s.%N)
  "$game" > "$HOME/out.txt" 2>/dev/null &
  pid=$!
  while ! grep -q -x -F "$docs" "$HOME/out.txt" 2>/dev/null; do sleep 0.002; done
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" "BEGIN { printf \"start-up: %.3f s from exec to the main menu\n\", b - a }"
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  hz=$(getconf CLK_TCK)
  measure() {
    local c0 c1 s0 s1
    c0=$(ticks); s0=$(date +%s.%N); sleep "$secs"; c1=$(ticks); s1=$(date +%s.%N)
    awk -v what="$1" -v a="$c0" -v b="$c1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
      "BEGIN { cpu = (b - a) / hz; wall = s1 - s0; printf \"%s: CPU %.2f s over %.2f s: %.1f%% of one core\n\", what, cpu, wall, 100 * cpu / wall }"
  }
  click() { xdotool mousemove --sync $((160 + $1 * 6 / 5)) $(($2 * 6 / 5)); sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
  wid=$(xdotool search --name "^The Quillmere$" | head -1)
  xdotool mousemove 640 360 windowfocus "$wid" 2>/dev/null || true
  sleep 2   # the items slide in; the credits would open 8 s after the menu
  measure "main menu"
  click 157 210; sleep 1.5; xdotool key Return; sleep 2   # PLAY, the mode, the tree screen
  measure "tree screen"
  click 730 560; sleep 4                                  # PLAY: level 1, past its start
  measure "game screen"
  kill $pid; wait $pid 2>/dev/null || true
' _ "$game" "$secs" "$docs"
