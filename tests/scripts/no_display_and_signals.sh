#!/usr/bin/env bash
# The game without any display ends at once with a message and writes nothing; a hang-up, a
# termination request and an interrupt during play all save before the game ends.
# Usage: no_display_and_signals.sh GAME_EXECUTABLE
set -uo pipefail
game="$1"
fail=0
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1

# --- no display at all ------------------------------------------------------------------------
HOME="$(mktemp -d)"; export HOME
logs="$(mktemp -d)"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$game" > "$logs/out.txt" 2> "$logs/err.txt"
rc=$?
if [ $rc -eq 124 ]; then
  echo "FAIL: without a display the game did not end"; fail=1
elif [ $rc -eq 0 ]; then
  echo "FAIL: without a display the game ended with status 0"; fail=1
fi
grep -qi "display" "$logs/err.txt" || { echo "FAIL: no word about the display on standard error"; cat "$logs/err.txt"; fail=1; }
written=$(find "$HOME" -mindepth 1 | head -5)
[ -z "$written" ] || { echo "FAIL: without a display these were written: $written"; fail=1; }
[ $fail -eq 0 ] && echo "ok: no display -> status $rc, nothing written"

# --- signals during play ----------------------------------------------------------------------
# The settings hold a volume out of range: loading clamps it, so only the save on the way out
# writes 10 in its place.
run_signal() {
  local sig="$1"
  HOME="$(mktemp -d)"; export HOME
  local data="$HOME/Library/Preferences/.Tolvaro/Quillmere/Data"
  mkdir -p "$data"
  printf 'settings {\n\tfullScreen = 0\n\tmusicVolume = 12\n\tsoundVolume = 5\n\trated = 0\n}\n\n' > "$data/settings.dat"
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    set -m  # the game must not start with interrupts ignored, as background jobs otherwise do
    game="$1"; sig="$2"
    "$game" > "$HOME/out.txt" 2> "$HOME/err.txt" &
    pid=$!
    # The data folder is printed once loading has finished and play begins.
    for i in $(seq 1 300); do [ -s "$HOME/out.txt" ] && break; sleep 0.1; done
    [ -s "$HOME/out.txt" ] || { echo "loading did not finish"; kill -9 $pid; exit 1; }
    sleep 0.5
    kill -s "$sig" $pid
    for i in $(seq 1 100); do sleep 0.1; kill -0 $pid 2>/dev/null || break; done
    if kill -0 $pid 2>/dev/null; then echo "SIG$sig did not end the game"; kill -9 $pid; exit 1; fi
    wait $pid; rc=$?
    [ $rc -eq 0 ] || { echo "SIG$sig: exit status $rc"; cat "$HOME/err.txt"; exit 1; }
  ' _ "$game" "$sig" || { echo "FAIL: SIG$sig"; fail=1; return; }
  grep -q "musicVolume = 10" "$data/settings.dat" || { echo "FAIL: SIG$sig ended the game without saving"; fail=1; return; }
  [ -f "$HOME/Library/Preferences/.Tolvaro/Quillmere/Profiles/profiles.dat" ] || { echo "FAIL: SIG$sig: no profiles.dat"; fail=1; return; }
  echo "ok: SIG$sig during play saves, then ends"
}

for sig in HUP TERM INT; do run_signal "$sig"; done
exit $fail
