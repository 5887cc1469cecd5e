#!/usr/bin/env bash
# The program that runs the parts no menu reaches, in a real window under Xvfb: the quest dialog
# answers Escape with "", the free-play dialog a click on its resume button with "RESUME", the
# logo intro ends on Enter, and a wrong argument is refused.
# Usage: extras.sh GAME_EXECUTABLE (quillmere-extras lies beside it)
set -uo pipefail
extras="$(dirname "$1")/quillmere-extras"
fail=0
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1

# run_case ARGUMENT XDOTOOL_ARGS EXPECTED_OUTPUT_LINE ("" for none)
run_case() {
  local what="$1" input="$2" want="$3"
  HOME="$(mktemp -d)"; export HOME
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    extras="$1"; what="$2"; input="$3"
    "$extras" "$what" > "$HOME/out.txt" 2> "$HOME/err.txt" &
    pid=$!
    wid=""
    for i in $(seq 1 100); do
      sleep 0.1
      wid=$(xdotool search --name "^The Quillmere$" 2>/dev/null | head -1)
      [ -n "$wid" ] && break
    done
    [ -n "$wid" ] || { echo "no window"; kill $pid; exit 1; }
    # Loading takes a moment; the layout folders are printed as they load.
    sleep 3
    xdotool mousemove --window "$wid" 20 20 windowfocus "$wid" 2>/dev/null
    xdotool $input
    for i in $(seq 1 50); do sleep 0.1; kill -0 $pid 2>/dev/null || break; done
    if kill -0 $pid 2>/dev/null; then echo "did not end"; kill -9 $pid; exit 1; fi
    wait $pid; rc=$?
    [ $rc -eq 0 ] || { echo "exit code $rc"; cat "$HOME/err.txt"; exit 1; }
  ' _ "$extras" "$what" "$input" || { echo "FAIL: $what"; fail=1; return; }
  if [ -n "$want" ] && ! grep -q -x -F "$want" "$HOME/out.txt"; then
    echo "FAIL: $what printed"; grep -v '/gfx/' "$HOME/out.txt"; fail=1; return
  fi
  echo "ok: $what"
}

# Full screen 1280 x 720: the 800 x 600 screen is scaled by 1.2 and centred, so the free-play
# dialog's resume button at (400, 282) is at window pixel (640, 338).
run_case quest "key Escape" 'answer: ""'
run_case freeplay "mousemove 640 338 click 1" 'answer: "RESUME"'
run_case logo "key Return" ""
if "$extras" nonsense > /dev/null 2>&1; then echo "FAIL: a wrong argument was accepted"; fail=1; fi
exit $fail
