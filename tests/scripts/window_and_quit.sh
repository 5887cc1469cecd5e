#!/usr/bin/env bash
# The game in a real window under Xvfb: title, window size by the settings and the desktop,
# left Alt+F4 from the main menu through the save sequence, the user data folder printed exactly once.
# Usage: window_and_quit.sh GAME_EXECUTABLE
set -uo pipefail
game="$1"
fail=0
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1

# run_case SCREEN FULLSCREEN(1/0/"") EXPECTED_GEOMETRY
run_case() {
  local screen="$1" full="$2" want="$3"
  HOME="$(mktemp -d)"; export HOME
  if [ -n "$full" ]; then
    mkdir -p "$HOME/Library/Preferences/.Tolvaro/Quillmere/Data"
    printf 'settings\n{\n\tfullScreen = %s\n\tmusicVolume = 5\n\tsoundVolume = 5\n\trated = 0\n}\n\n' "$full" \
      > "$HOME/Library/Preferences/.Tolvaro/Quillmere/Data/settings.dat"
  fi
  xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    game="$1"; want="$2"
    "$game" > "$HOME/out.txt" 2> "$HOME/err.txt" &
    pid=$!
    wid=""
    for i in $(seq 1 100); do
      sleep 0.1
      wid=$(xdotool search --name "^The Quillmere$" 2>/dev/null | head -1)
      [ -n "$wid" ] && break
    done
    [ -n "$wid" ] || { echo "no window titled The Quillmere"; kill $pid; exit 1; }
    # The quit keys work once loading has finished and the main menu runs; the data folder is
    # printed at that moment (the layout folders are printed while loading).
    docs="$HOME/Library/Preferences/.Tolvaro/Quillmere"
    for i in $(seq 1 300); do grep -q -x -F "$docs" "$HOME/out.txt" && break; sleep 0.1; done
    grep -q -x -F "$docs" "$HOME/out.txt" || { echo "loading did not finish"; kill $pid; exit 1; }
    sleep 0.3
    geo=$(xdotool getwindowgeometry "$wid" | sed -n "s/.*Geometry: //p")
    [ "$geo" = "$want" ] || { echo "window is $geo, expected $want"; kill $pid; exit 1; }
    # No window manager runs under Xvfb: give the window the pointer and the keyboard focus.
    xdotool mousemove --window "$wid" 20 20 windowfocus "$wid" 2>/dev/null
    # Alt is held across frames as a player holds it; F4 is hit meanwhile.
    xdotool keydown Alt_L; sleep 0.15; xdotool key F4; sleep 0.3; xdotool keyup Alt_L
    for i in $(seq 1 50); do sleep 0.1; kill -0 $pid 2>/dev/null || break; done
    if kill -0 $pid 2>/dev/null; then echo "Alt+F4 did not end the program"; kill -9 $pid; exit 1; fi
    wait $pid; rc=$?
    [ $rc -eq 0 ] || { echo "exit code $rc"; cat "$HOME/err.txt"; exit 1; }
  ' _ "$game" "$want" || { echo "FAIL: screen $screen fullScreen '$full'"; fail=1; return; }
  local docs="$HOME/Library/Preferences/.Tolvaro/Quillmere"
  local printed
  printed=$(grep -c -x -F "$docs" "$HOME/out.txt")
  [ "$printed" = "1" ] || { echo "FAIL: the data folder was printed $printed times"; fail=1; }
  # The save sequence ran: the profile list and the settings are on disk.
  [ -f "$docs/Profiles/profiles.dat" ] || { echo "FAIL: no profiles.dat after quitting"; fail=1; }
  grep -q "fullScreen = ${full:-1}" "$docs/Data/settings.dat" || { echo "FAIL: settings.dat not kept"; fail=1; }
  echo "ok: screen $screen fullScreen '${full:-default}' -> $want"
}

run_case 1280x720 "" 1280x720
# A window: the largest 4:3 size that fits the desktop (no panels under Xvfb), 1024 x 768 at most.
run_case 1280x720 0 960x720
run_case 1920x1080 0 1024x768
run_case 1024x600 0 800x600
exit $fail
