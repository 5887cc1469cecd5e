#!/usr/bin/env bash
# Installs what is missing, builds the game twice (gcc with warnings as errors; clang with
# AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer and the fuzz targets) and runs
# every test of both under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

bash "$root/scripts/setup.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON
CC=clang CXX=clang++ bash "$root/scripts/setup.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_BENCH=OFF -DQM_RESOURCES=OFF \
  -DQM_RESOURCES_FROM="$root/build-test/Quillmere.app/Contents/Resources" -DQM_WERROR=ON

run_ctest() {
  # xvfb-run gives the windowed tests a 1280 x 720 desktop; headless tests ignore it.
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 900
}
status=0
echo "== tests (gcc)"; run_ctest "$root/build-test" || status=1
echo "== tests (clang, sanitizers)"; run_ctest "$root/build-asan" || status=1
exit $status
