#!/bin/bash
# A long fuzz campaign for one target, in the clang build with ASan + UBSan + LSan.
# QM_FUZZ_FAST=1 uses a build with UBSan alone instead (about three times the inputs a second);
# run the corpus it leaves through the sanitizer build afterwards (the ASan check below).
#
#   bash scripts/fuzz-campaign.sh TARGET [WORKERS] [INPUTS] [WORKDIR]
#   bash scripts/fuzz-campaign.sh --report WORKDIR
#   bash scripts/fuzz-campaign.sh --check TARGET WORKDIR
#   bash scripts/fuzz-campaign.sh --summary TARGET WORKDIR
#
# TARGET is fuzz_kvt, fuzz_level, fuzz_txt, fuzz_profile, fuzz_layout, fuzz_launcher_dat or
# fuzz_launcher_reply; fuzz/TARGET.dict, when there is one, is its dictionary. WORKERS processes
# (default 4) share INPUTS inputs (default 10,000,000). The seed corpus is copied to WORKDIR
# (default /tmp/qm-fuzz/TARGET), so the source tree gets no new files; an existing WORKDIR
# keeps its corpus and carries on from it. The report sums the inputs every job ran and names
# the input that cost the most CPU time, and any crash, leak or hang the jobs left.
# --check runs every input of WORKDIR's corpus and costliest inputs once through the ASan
# build and prints the slowest; --summary prints that again from the check's log.
# QM_FUZZ_BUILD names another build folder (default build-fuzz, or build-fuzz-fast with
# QM_FUZZ_FAST=1).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

report() {
    local dir="$1" total=0 n f
    for f in "$dir"/logs/fuzz-*.log; do
        [ -f "$f" ] || continue
        # A finished job states its count; one stopped early has its last progress line.
        # Only the end of a log is read: the layout reader's messages can make logs large.
        n="$(tail -c 4000000 "$f" | grep -a -o 'stat::number_of_executed_units: *[0-9]*' | tail -1 | grep -o '[0-9]*$' || true)"
        [ -n "$n" ] || n="$(tail -c 4000000 "$f" | grep -a -o '^#[0-9][0-9]*' | tail -1 | tr -d '#' || true)"
        total=$((total + ${n:-0}))
    done
    echo "inputs run: $total"
    local slow=0 slowfile=""
    for f in "$dir"/slow/slowest-*.txt; do
        [ -f "$f" ] || continue
        n="$(cat "$f")"
        if [ "$n" -gt "$slow" ]; then slow="$n"; slowfile="${f%.txt}.bin"; fi
    done
    echo "slowest input: $((slow / 1000)) ms of CPU time${slowfile:+ ($slowfile)}"
    local found
    found="$(find "$dir/logs" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)"
    echo "crashes, leaks, hangs and running out of memory: $found"
    if grep -a -l -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:' \
        "$dir"/logs/fuzz-*.log 2>/dev/null; then
        echo "sanitizer or libFuzzer reports in the logs above"
        return 1
    fi
    [ "$found" -eq 0 ]
}

configure() {
    local build="$1" fast="$2"
    [ -f "$build/build.ninja" ] && return 0
    if [ "$fast" = 1 ]; then
        CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQM_SANITIZE=OFF -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_RESOURCES=OFF -DQM_BENCH=OFF \
            "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
            "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined"
    else
        CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_RESOURCES=OFF -DQM_BENCH=OFF
    fi
}

if [ "${1:-}" = "--report" ]; then
    report "${2:?work folder}"
    exit $?
fi

# What a check found, from its log: any report, and the slowest inputs.
summary() {
    local target="$1" dir="$2" build="$3" out="$2/check.log"
    echo "inputs checked: $(grep -a -c '^Executed ' "$out")"
    # A single run can be slowed by the machine; each input over 50 ms (the 200 slowest at
    # most) runs three more times on its own and counts with its best time.
    grep -a '^Executed ' "$out" | awk '$4 > 50 {print $4, $2}' | sort -n | tail -200 | while read -r _ f; do
        best="$("$build/fuzz/$target" "$f" "$f" "$f" < /dev/null 2>&1 | grep -a '^Executed ' | awk '{print $4}' | sort -n | head -1)"
        echo "${best:-0} $f"
    done | sort -n | tail -1 | awk '{print "slowest of those over 50 ms on a first run, best of three: " $2 " in " $1 " ms"}'
    grep -a '^Executed ' "$out" | awk '$4 <= 50' | sort -k4 -n | tail -1 | sed 's/^Executed /slowest of the rest: /'
    if grep -a -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:' "$out"; then
        return 1
    fi
}

if [ "${1:-}" = "--check" ] || [ "${1:-}" = "--summary" ]; then
    mode="$1"
    target="${2:?target}"
    dir="${3:?work folder}"
    build="${QM_FUZZ_BUILD:-$here/build-fuzz}"
    configure "$build" 0
    ninja -C "$build" "$target"
    if [ "$mode" = "--check" ]; then
        # One input at a time, in groups, so each gets its own time line.
        : > "$dir/check.log"
        find "$dir/corpus" "$dir/slow" -type f ! -name 'slowest-*.txt' -print0 2>/dev/null |
            xargs -0 -n 200 "$build/fuzz/$target" -timeout=10 -rss_limit_mb=3072 >> "$dir/check.log" 2>&1 || true
    fi
    summary "$target" "$dir" "$build"
    exit $?
fi

target="${1:?target, e.g. fuzz_kvt}"
workers="${2:-4}"
inputs="${3:-10000000}"
work="${4:-/tmp/qm-fuzz/$target}"
fast="${QM_FUZZ_FAST:-0}"
if [ "$fast" = 1 ]; then build="${QM_FUZZ_BUILD:-$here/build-fuzz-fast}"; else build="${QM_FUZZ_BUILD:-$here/build-fuzz}"; fi
configure "$build" "$fast"
ninja -C "$build" "$target"

mkdir -p "$work/corpus" "$work/logs" "$work/slow" "$work/bin"
cp -n "$here/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
# The campaign runs its own copy, so rebuilding meanwhile cannot change it.
cp "$build/fuzz/$target" "$work/bin/$target"
(cd "$here" && git rev-parse --short HEAD 2>/dev/null || true) > "$work/bin/REVISION"

dict=()
[ -f "$here/fuzz/$target.dict" ] && dict=("-dict=$here/fuzz/$target.dict")

cd "$work/logs"
# A hang is an input still running after 10 s; the CPU time of each input is watched apart
# (the slow folder), so a busy machine cannot stop a job with a false hang.
QM_FUZZ_SLOWEST="$work/slow" "$work/bin/$target" -workers="$workers" -jobs="$workers" \
    -runs=$(((inputs + workers - 1) / workers)) -timeout=10 -rss_limit_mb=3072 -close_fd_mask=1 \
    -print_final_stats=1 -artifact_prefix="$work/logs/" "${dict[@]}" "$work/corpus" > "$work/logs/main.log" 2>&1 || true
report "$work"
