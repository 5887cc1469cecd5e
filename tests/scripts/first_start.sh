#!/usr/bin/env bash
# A new player's first start of the shipped bundle, played only through the mouse and the keys
# of a real full-screen window under Xvfb: loading, the main menu, the first name typed key by
# key, PLAY and the game mode, the tree screen, level 1 won with the debug key W, the summary,
# an ornament bought and hung, the in-game menu back to the main menu, PLAY resuming without a
# question, Escape ending the game; then a second start comes back to the same player and quest.
# The save files are checked after each step; screenshots are kept in the build folder.
# Usage: first_start.sh GAME_EXECUTABLE
set -uo pipefail
game="$(realpath "$1")"
build="$(cd "$(dirname "$game")/../../.." && pwd)"
art="$build/artefacts/first_start"
rm -rf "$art"; mkdir -p "$art"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1

# A copy of the bundle whose resource folder holds "cheats.txt" (the debug keys); the program is
# copied, the resources linked file by file.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
app="$work/Quillmere.app"
mkdir -p "$app/Contents/MacOS"
cp "$game" "$app/Contents/MacOS/quillmere"
cp -rs "$(dirname "$game")/../Resources" "$app/Contents/Resources"
touch "$app/Contents/Resources/cheats.txt"
export HOME="$work/home"; mkdir -p "$HOME"

xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$app/Contents/MacOS/quillmere" "$art" <<'EOF'
set -uo pipefail
exe="$1"; art="$2"
docs="$HOME/Library/Preferences/.Tolvaro/Quillmere"
list="$docs/Profiles/profiles.dat"
bob="$docs/Profiles/66-79-66-"
fail() { echo "FAIL: $*"; cat "$list" 2>/dev/null; shot "zz-failure"; kill "$pid" 2>/dev/null; exit 1; }
shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$art/$1.png"; }
# The 800 x 600 screen letterboxed into 1280 x 720: scale 1.2, 160 pixels of bar on each side.
at() { xdotool mousemove --sync $((160 + $1 * 6 / 5)) $(($2 * 6 / 5)); }
# The OK button of the tutorial's panels on the tree screen (panel at 590, 0 in the sky).
hint_ok_x=695; hint_ok_y=175
click() { at "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
key() { xdotool key "$@"; }
has() { grep -q -- "$2" "$1" 2>/dev/null || fail "$1 lacks '$2'"; }
value() { sed -n "s/^[[:space:]]*$2 = //p" "$1" | head -1; }
# Waits up to N tenths of a second for a profile value.
waitvalue() { for i in $(seq 1 "$3"); do [ "$(value "$prof" "$1")" = "$2" ] && return 0; sleep 0.1; done; return 1; }
start() {
  : > "$HOME/out.txt"
  "$exe" >> "$HOME/out.txt" 2> "$HOME/err.txt" &
  pid=$!
  wid=""
  for i in $(seq 1 100); do
    sleep 0.1
    wid=$(xdotool search --name "^The Quillmere$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
  done
  [ -n "$wid" ] || fail "no window"
  # No window manager runs under Xvfb: the window gets the keyboard focus by hand.
  xdotool mousemove 640 360 windowfocus "$wid" 2>/dev/null
  # The data folder is printed once loading is over.
  for i in $(seq 1 300); do grep -q -x -F "$docs" "$HOME/out.txt" && break; sleep 0.1; done
  grep -q -x -F "$docs" "$HOME/out.txt" || fail "loading did not finish"
}
ended() {
  for i in $(seq 1 60); do sleep 0.1; kill -0 "$pid" 2>/dev/null || break; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid"; local rc=$?
  [ $rc -eq 0 ] || fail "exit code $rc: $(cat "$HOME/err.txt")"
}

# --- first start: loading, then the menu slides in over the night tree ---------------------
start
sleep 0.5; shot "01-menu-sliding-in"
# Without a player the items do not react: a click on EXIT while they slide in does nothing.
sleep 0.7; click 157 420
sleep 1.3; shot "02-name-dialog-over-menu"
kill -0 "$pid" 2>/dev/null || fail "EXIT reacted without a player"
[ -f "$list" ] || fail "no profiles.dat after loading"
has "$list" 'ActProfile = "NULL"'

# The name dialog: typed key by key, then Enter.
key B; sleep 0.15; key o; sleep 0.15; key b; sleep 0.3
shot "04-name-typed"
key Return; sleep 1
mode=0  # the answer given to the game-mode question below
[ -f "$bob/profile.dat" ] || fail "no profile folder 66-79-66- for Bob"
[ "$(value "$bob/profile.dat" stars)" = "10" ] || fail "the new player does not hold 10 stars"
has "$list" 'ActProfile = "66-79-66-"'
has "$list" '"Bob", "66-79-66-"'
shot "05-menu-hello-bob"

# --- PLAY: the game mode, then the tree screen ---------------------------------------------
click 157 210; sleep 1.2
shot "06-pick-mode"
key Escape; sleep 1.5  # no: timed play, whose time bonus the summary pays
prof="$bob/profile.dat"
[ -f "$prof" ] || fail "no profile.dat after PLAY"
[ "$(value "$prof" mode)" = "$mode" ] || fail "mode is $(value "$prof" mode), not $mode"
[ "$(value "$prof" stars)" = "10" ] || fail "a new quest does not start with 10 stars"
[ "$(value "$prof" nrZestawuQuest)" = "1" ] && [ "$(value "$prof" nrLeveluQuest)" = "1" ] || fail "not at set 1 level 1"
shot "07-tree-screen"
# The tutorial's welcome: the tree's buttons wait for its OK.
click "$hint_ok_x" "$hint_ok_y"; sleep 1.2

# --- PLAY on the tree screen: level 1, won with W --------------------------------------------
# W comes before the first board's own hints show, so none of them is left waiting.
click 730 560; sleep 1.2
shot "08-level-1"
key w; sleep 3
shot "09-summary"
# A click once its letters have landed closes it (an earlier one is not taken).
for i in $(seq 1 15); do click 400 300; waitvalue nrLeveluQuest 2 10 && break; done
waitvalue nrLeveluQuest 2 50 || fail "the won level did not advance the quest"
sleep 1.5
# Timed play: the time left is paid as stars.
[ "$(value "$prof" stars | cut -d. -f1)" -gt 10 ] || fail "the summary paid no stars"
shot "10-tree-after-win"

# --- an ornament bought and hung: the first product, then a spot on the tree -----------------
before=$(value "$prof" stars | cut -d. -f1)
click 50 127; sleep 0.5
click 470 380; sleep 1.5
shot "11-ornament-hung"
# The tutorial praises the first ornament; its OK lets PLAY work again.
click "$hint_ok_x" "$hint_ok_y"; sleep 1.2
# --- PLAY again: level 2, then Escape, the in-game menu and MAINMENU ------------------------
click 730 560; sleep 3
[ "$(value "$prof" stars | cut -d. -f1)" -lt "$before" ] || fail "the ornament cost nothing"
[ "$(value "$prof" i)" = "1" ] || fail "the tree holds no ornament"
has "$prof" "elm1"
key Escape; sleep 1
shot "12-in-game-menu"
click 400 430; sleep 2.5  # MAINMENU
shot "13-back-in-menu"
[ -f "$bob/questLevel.lvl" ] || fail "no level in progress saved"

# --- PLAY resumes without asking the mode ---------------------------------------------------
click 157 210; sleep 2
shot "14-resumed-tree"
[ "$(value "$prof" nrLeveluQuest)" = "2" ] || fail "resuming changed the quest"
click 730 560; sleep 3
key Escape; sleep 1; click 400 430; sleep 2.5
shot "15-menu-again"
key Escape
ended
has "$list" 'ActProfile = "66-79-66-"'
[ "$(value "$prof" mode)" = "$mode" ] || fail "the mode was lost"

# --- second start: the same player and quest -------------------------------------------------
start; sleep 2
shot "16-second-start"
click 157 210; sleep 2
shot "17-second-start-resumed"
[ "$(value "$prof" nrLeveluQuest)" = "2" ] || fail "the second start lost the quest position"
[ "$(value "$prof" i)" = "1" ] || fail "the second start lost the decorated tree"
xdotool keydown Alt_L; sleep 0.15; key F4; sleep 0.3; xdotool keyup Alt_L
ended
echo "ok: first start played through, screenshots in $art"
EOF
