#!/usr/bin/env bash
# Writes every sound and music file into RESOURCES_OUT/sfx and the table RESOURCES_OUT/data/globalSnd.dat:
#   build.sh SOURCE_ROOT RESOURCES_OUT BUILD_DIR
set -euo pipefail
src="$1"; out="$2"; build="$3"
tool="$build/tools/synth/qm_synth"
if [ ! -x "$tool" ]; then
  echo "build.sh: $tool is missing (build the qm_synth target first)" >&2
  exit 1
fi
mkdir -p "$out/sfx" "$out/data"
"$tool" build "$src" "$out"
