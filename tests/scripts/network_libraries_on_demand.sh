#!/usr/bin/env bash
# A start that asks no server (the shipped bundle has no launcher address) keeps libcurl and
# libzip, and the TLS libraries they bring, out of the running game: they are opened only when
# the launcher first downloads or unpacks (the launcher tests do both).
# Usage: network_libraries_on_demand.sh GAME_EXECUTABLE
set -uo pipefail
game="$1"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1 HOME="$(mktemp -d)"
docs="$HOME/Library/Preferences/.Tolvaro/Quillmere"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  game="$1"; docs="$2"
  "$game" > "$HOME/out.txt" 2> "$HOME/err.txt" &
  pid=$!
  for i in $(seq 1 300); do
    grep -q -x -F "$docs" "$HOME/out.txt" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q -x -F "$docs" "$HOME/out.txt"; then echo "FAIL: the game did not reach its main menu"; kill $pid; exit 1; fi
  sleep 1
  found="$(grep -o -E "lib(curl|zip|ssl|gnutls)[^/ ]*\.so[^/ ]*" /proc/$pid/maps | sort -u)"
  kill $pid; wait $pid 2>/dev/null
  if [ -n "$found" ]; then echo "FAIL: loaded at the main menu: $found"; exit 1; fi
  echo "ok: no network library loaded at the main menu"
' _ "$game" "$docs"
