#!/usr/bin/env bash
# Writes the finished resource folder: build-resources.sh SOURCE_ROOT OUT_DIR BUILD_DIR
set -euo pipefail
src="$1"; out="$2"; build="$3"
mkdir -p "$out"
# Plain resources (data, text, layouts) are copied as they stand.
if [ -d "$src/resources/plain" ]; then
  cp -a "$src/resources/plain/." "$out/"
  rm -f "$out/.keep"
fi
# Then every generator, in name order.
for script in "$src"/tools/*/build.sh; do
  [ -f "$script" ] || continue
  bash "$script" "$src" "$out" "$build"
done
