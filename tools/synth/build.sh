#!/usr/bin/env bash
# Writes every sound and music file into RESOURCES_OUT/sfx and the table RESOURCES_OUT/data/globalSnd.dat:
#   build.sh SOURCE_ROOT RESOURCES_OUT BUILD_DIR
# Skips the work when neither the synthesiser nor the sound sources changed since the last run
# into the same folder and every file is still there.
set -euo pipefail
src="$1"; out="$2"; build="$3"
tool="$build/tools/synth/qm_synth"
if [ ! -x "$tool" ]; then
  echo "sound: $tool is missing (build the qm_synth target first)" >&2
  exit 1
fi
mkdir -p "$out/sfx" "$out/data"
stamp="$build/tools/synth/sound.stamp"
key="$( { sha256sum "$tool" | cut -d' ' -f1
          (cd "$src" && find resources/sound -type f -print0 | sort -z | xargs -0 sha256sum)
          realpath "$out"; } | sha256sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  complete=1
  while IFS= read -r f; do
    [ -f "$out/$f" ] || { complete=0; break; }
  done < <("$tool" list "$src")
  if [ "$complete" = 1 ]; then
    echo "sound: up to date"
    exit 0
  fi
fi
rm -f "$stamp"
"$tool" build "$src" "$out"
echo "$key" > "$stamp"
