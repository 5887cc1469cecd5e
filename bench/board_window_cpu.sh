#!/usr/bin/env bash
# Whole-process measurement of the game board in a real 800 x 600 window under Xvfb (Mesa
# llvmpipe): idle (board at rest) and in scripted play (a move whenever the board rests), at
# LP_NUM_THREADS=2 and at llvmpipe's own default (one thread per core), for one or more builds,
# run alternately so each build sees the same machine load.
#   bench/board_window_cpu.sh BUILD_DIR [BUILD_DIR...]
# Env: REPS (3), WARMUP (240 frames), FRAMES (360), THREADS ("2 default"), MODES ("idle play";
# "menu" and "tree" measure the main menu and the tree screen the same way, after SCENE_WARMUP
# frames (1800: 30 s, when the snow has filled the sky)), HUD (1; 0 leaves out the Mesa counters).
# Prints one line per run (CPU ms per frame, fps, peak RSS, draw calls, quads and context
# switches per frame, the load average when it ended), then, from one extra run per case with
# GALLIUM_HUD, fragments (ps-invocations) and primitives (ia-primitives) per frame, then the
# medians per case. Shots of each mode (fixed clock) are compared between the first build and
# each other one.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
reps="${REPS:-3}" warmup="${WARMUP:-240}" frames="${FRAMES:-360}" threads="${THREADS:-2 default}"
modes="${MODES:-idle play}" scene_warmup="${SCENE_WARMUP:-1800}" hud="${HUD:-1}"
out="$(mktemp -d)"
export SDL_AUDIODRIVER=dummy QM_NO_DIALOGS=1
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
xvfb-run -a -s "-screen 0 1280x720x24" bash -s "$out" "$reps" "$warmup" "$frames" "$threads" "$modes" "$scene_warmup" "$hud" "$@" <<'INNER'
set -uo pipefail
out="$1" reps="$2" warmup="$3" frames="$4" threads="$5" modes="$6" scene_warmup="$7" hud="$8"; shift 8
warm() { case "$1" in menu|tree) echo "$scene_warmup" ;; *) echo "$warmup" ;; esac; }
run() {  # build mode lp [extra env...]
  local b="$1" mode="$2" lp="$3"; shift 3
  local n; [ "$lp" = default ] && n="$(nproc)" || n="$lp"
  HOME="$(mktemp -d -p "$out")" QM_RESOURCES="$b/Quillmere.app/Contents/Resources" LP_NUM_THREADS="$n" \
    env "$@" "$b/bench/board_window" "$mode" "$(warm "$mode")" "$frames" 2>/dev/null | grep '^mode' || echo "mode $mode failed"
}
for r in $(seq "$reps"); do
  for mode in $modes; do
    for lp in $threads; do
      for b in "$@"; do
        line="$(run "$b" "$mode" "$lp")"
        echo "$b lp=$lp $line load $(cut -d' ' -f1 /proc/loadavg)" | tee -a "$out/runs.txt"
      done
    done
  done
done
[ "$hud" = 0 ] || echo "== Mesa counters per frame (GALLIUM_HUD, one run each)"
[ "$hud" = 0 ] || for mode in $modes; do
  for lp in $threads; do
    for b in "$@"; do
      d="$(mktemp -d -p "$out")"
      run "$b" "$mode" "$lp" GALLIUM_HUD="ps-invocations,ia-primitives" GALLIUM_HUD_VISIBLE=false \
        GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$d" >/dev/null
      # (Mesa names the dump files with underscores)
      # The last full seconds are the board itself (the first ones are the start-up).
      f="$(tail -n 4 "$d/ps_invocations" 2>/dev/null | head -n 3 | sort -n | sed -n 2p)"
      p="$(tail -n 4 "$d/ia_primitives" 2>/dev/null | head -n 3 | sort -n | sed -n 2p)"
      echo "$b lp=$lp mode $mode fragments_per_frame ${f:-?} primitives_per_frame ${p:-?}"
    done
  done
done
echo "== pixels (fixed clock; frames 200 and 320 of play and idle, 100 and 300 after the warm-up of the menu and the tree)"
shots() { case "$1" in menu|tree) echo "$(($(warm "$1") + 100)) $(($(warm "$1") + 300))" ;; *) echo "200 320" ;; esac; }
for mode in $modes; do
  read -r fa fb <<<"$(shots "$mode")"
  for b in "$@"; do
    d="$out/shots/$(echo "$b" | md5sum | cut -c1-8)"; mkdir -p "$d"
    run "$b" "$mode" 2 QM_FIXED_CLOCK=1 QM_SCREENSHOT="$d/$mode-a.png:$fa,$d/$mode-b.png:$fb" >/dev/null
  done
  first="$1"; fd="$out/shots/$(echo "$first" | md5sum | cut -c1-8)"
  for b in "${@:2}"; do
    bd="$out/shots/$(echo "$b" | md5sum | cut -c1-8)"
    for s in a b; do echo "$b $mode shot $s: $("$first/bench/board_window" compare "$fd/$mode-$s.png" "$bd/$mode-$s.png")"; done
  done
done
INNER
echo "== medians"
awk '{ key = $1 " " $2 " " $4; cpu[key] = cpu[key] " " $8; fps[key] = fps[key] " " $10; rss[key] = rss[key] " " $12;
       dc[key] = $14; q[key] = $16; cs[key] = cs[key] " " $22; ld[key] = ld[key] " " $24 }
     function med(s,   a, n, i, j, t) { n = split(s, a, " "); for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
       if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t } return a[int((n + 1) / 2)] }
     END { for (k in cpu) printf "%s cpu_ms_per_frame %s fps %s peak_rss_mib %s draw_calls %s quads %s ctx_switches_per_frame %s load%s\n",
             k, med(cpu[k]), med(fps[k]), med(rss[k]), dc[k], q[k], med(cs[k]), ld[k] }' "$out/runs.txt" | sort
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$out"
