#!/usr/bin/env bash
# Draws every picture of the game and copies the fonts: build.sh SOURCE_ROOT RESOURCES_OUT BUILD_DIR
set -euo pipefail
src="$1"; out="$2"; build="$3"
here="$src/tools/art"
mkdir -p "$out" "$build"

# The system python has pycairo and numpy from Debian's packages (see scripts/packages.txt).
py=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1
[ -x "$py" ] || py=python3

# Word pictures are drawn with Comfortaa and captions with Open Sans; without them fontconfig
# would silently pick another face.
families="$(fc-list : family)"
for need in "Comfortaa:fonts-comfortaa" "Open Sans:fonts-open-sans"; do
  if ! grep -qi "${need%%:*}" <<<"$families"; then
    echo "art: the ${need%%:*} font (Debian package ${need#*:}) is missing" >&2
    exit 1
  fi
done

"$py" "$here/generate.py" "$out"

# Fonts: freely licensed TrueType faces from Debian's font packages, each with its licence.
copy_font() {  # copy_font SOURCE_TTF LICENCE_FILE DEST_TTF
  if [ ! -f "$1" ]; then
    echo "art: font $1 is missing (install its Debian package)" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$3")"
  cp "$1" "$3"
  cp "$2" "${3%.ttf}.LICENSE.txt"
}
copy_font /usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf \
  /usr/share/doc/fonts-open-sans/copyright "$out/gfx/fonts/bluehigh.ttf"
copy_font /usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf \
  /usr/share/doc/fonts-open-sans/copyright "$out/gfx/gui/enterText/bluehigh.ttf"
copy_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  /usr/share/doc/fonts-dejavu-core/copyright "$out/gfx/fonts/webster.ttf"
