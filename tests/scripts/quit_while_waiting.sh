#!/usr/bin/env bash
# Quitting while the game waits or loads, in a real full-screen window under Xvfb: left Alt+F4
# (xdotool) and SIGTERM, SIGHUP, SIGINT while the game-mode question, the name-taken pop-up or
# the loading screen is up each save the settings and the players and end the game at once.
# Left Alt+F4 counts when Alt is down as F4 goes down: also with Alt let go a moment after F4
# (in the same frame), and never for a lone F4 with Alt pressed later.
# Usage: quit_while_waiting.sh GAME_EXECUTABLE
set -uo pipefail
game="$(realpath "$1")"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$game" "$work" <<'EOF'
set -uo pipefail
set -m  # the game must not start with interrupts ignored, as background jobs otherwise do
exe="$1"; work="$2"
fails=0
docs_of() { echo "$1/Library/Preferences/.Tolvaro/Quillmere"; }
# The 800 x 600 screen letterboxed into 1280 x 720: scale 1.2, 160 pixels of bar on each side.
click() {
  xdotool mousemove --sync $((160 + $1 * 6 / 5)) $(($2 * 6 / 5)); sleep 0.1
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}
# A fresh home whose settings hold a music volume beyond the range: reading clamps it, so only a
# save writes 10 in its place.
new_home() {
  HOME="$work/home$((++homes))"; export HOME
  local data; data="$(docs_of "$HOME")/Data"
  mkdir -p "$data"
  printf 'settings {\n\tfullScreen = 1\n\tmusicVolume = 12\n\tsoundVolume = 5\n\trated = 0\n}\n\n' > "$data/settings.dat"
}
homes=0
start() {
  : > "$HOME/out.txt"
  "$exe" >> "$HOME/out.txt" 2> "$HOME/err.txt" &
  pid=$!
  wid=""
  for i in $(seq 1 200); do
    wid=$(xdotool search --name "^The Quillmere$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.02
  done
  [ -n "$wid" ] || { echo "no window"; return 1; }
  # No window manager runs under Xvfb: the window gets the keyboard focus by hand.
  xdotool mousemove 640 360 windowfocus "$wid" 2>/dev/null
}
loaded() {
  local docs; docs="$(docs_of "$HOME")"
  for i in $(seq 1 300); do grep -q -x -F "$docs" "$HOME/out.txt" && return 0; sleep 0.1; done
  return 1
}
alive() { kill -0 "$pid" 2>/dev/null; }
# The menu slides in, then asks for the first player's name: Bob, key by key.
type_bob() {
  sleep 2.5
  for k in B o b; do xdotool key "$k"; sleep 0.15; done
  sleep 0.3; xdotool key Return; sleep 1
}
# Ends within two seconds with status 0.
ends() {
  for i in $(seq 1 20); do sleep 0.1; alive || break; done
  if alive; then kill -9 "$pid"; wait "$pid" 2>/dev/null; echo "still running"; return 1; fi
  wait "$pid"; local rc=$?
  [ $rc -eq 0 ] || { echo "exit status $rc: $(cat "$HOME/err.txt")"; return 1; }
}
saved() {
  grep -q "musicVolume = 10" "$(docs_of "$HOME")/Data/settings.dat" || { echo "the settings were not saved"; return 1; }
}
quit_by() {
  case "$1" in
    AltF4) xdotool keydown Alt_L; sleep 0.1; xdotool key F4; sleep 0.1; xdotool keyup Alt_L ;;
    *) kill -s "$1" "$pid" ;;
  esac
}
result() {  # result NAME STATUS
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAIL: $1"; fails=1; fi
  alive 2>/dev/null && { kill -9 "$pid"; wait "$pid" 2>/dev/null; }
}

# --- a player made once: Bob, active, no quest begun ------------------------------------------
new_home
start && loaded || { echo "FAIL: the first start did not load"; exit 1; }
type_bob
xdotool key Escape  # EXIT
ends || { echo "FAIL: making the player"; exit 1; }
template="$HOME"
bob="$(docs_of "$template")/Profiles/66-79-66-"
[ -f "$bob/profile.dat" ] || { echo "FAIL: no player made"; exit 1; }
from_template() {
  new_home
  cp -a "$template/Library" "$HOME/"
  printf 'settings {\n\tfullScreen = 1\n\tmusicVolume = 12\n\tsoundVolume = 5\n\trated = 0\n}\n\n' \
    > "$(docs_of "$HOME")/Data/settings.dat"
}

# --- the game-mode question: PLAY for a player without a quest -----------------------------------
for how in AltF4 TERM HUP INT; do
  from_template
  ok=0
  { start && loaded; } || ok=1
  sleep 1.5; click 157 210; sleep 1.2
  alive || { echo "ended before the question"; ok=1; }
  [ $ok -eq 0 ] && { quit_by "$how"; ends && saved; } || ok=1
  grep -q 'ActProfile = "66-79-66-"' "$(docs_of "$HOME")/Profiles/profiles.dat" || ok=1
  result "$how while the game-mode question waits" $ok
done

# --- the name-taken pop-up: the first-player dialog given a listed name ------------------------
for how in AltF4 TERM; do
  from_template
  list="$(docs_of "$HOME")/Profiles/profiles.dat"
  sed -i 's/ActProfile = "66-79-66-"/ActProfile = "NULL"/' "$list"
  ok=0
  { start && loaded; } || ok=1
  type_bob
  alive || { echo "ended before the pop-up"; ok=1; }
  [ $ok -eq 0 ] && { quit_by "$how"; ends && saved; } || ok=1
  grep -q '"Bob", "66-79-66-"' "$list" || { echo "the listed player is gone"; ok=1; }
  result "$how while the name-taken pop-up waits" $ok
done

# --- the loading screen: the request comes as soon as the window shows -------------------------
for how in TERM INT AltF4; do
  from_template
  list="$(docs_of "$HOME")/Profiles/profiles.dat"
  before="$(cat "$list")"
  ok=0
  start || ok=1
  [ $ok -eq 0 ] && { quit_by "$how"; ends && saved; } || ok=1
  grep -q -x -F "$(docs_of "$HOME")" "$HOME/out.txt" && { echo "loading went on to the end"; ok=1; }
  [ "$(cat "$list")" = "$before" ] || { echo "the players' list was rewritten"; ok=1; }
  result "$how while loading" $ok
done

# --- left Alt+F4: a lone F4 with Alt pressed later; Alt let go a moment after F4 -----------------
from_template
ok=0
{ start && loaded; } || ok=1
sleep 1.5
xdotool key F4; sleep 0.5; xdotool key Alt_L; sleep 1
alive || { echo "a lone F4 and a later Alt ended the game"; ok=1; }
result "a lone F4 and Alt pressed later do not quit" $ok
for try in 1 2 3; do
  from_template
  ok=0
  { start && loaded; } || ok=1
  sleep 1.5
  # Alt goes down a few frames before F4 and comes up a moment after it.
  xdotool keydown Alt_L; sleep 0.2; xdotool keydown --delay 0 F4 keyup --delay 0 F4 keyup --delay 0 Alt_L
  ends && saved || ok=1
  result "left Alt+F4 with Alt let go just after F4 (try $try)" $ok
done

exit $fails
EOF
