#!/usr/bin/env bash
# Remakes the screenshots in docs/ with the headless replay: each docs/shots/NAME.events
# is played on the committed bmp/ folder and its last shot becomes
# docs/screenshot-NAME.png. Needs ImageMagick's convert.
# Usage: docs/make-screenshots.sh [KVADREL]   (default: build/kvadrel)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KVADREL=$(realpath "${1:-$ROOT/build/kvadrel}")
command -v convert >/dev/null || { echo "make-screenshots: ImageMagick's convert is needed" >&2; exit 1; }
[ -x "$KVADREL" ] || { echo "make-screenshots: no game at $KVADREL (build it, or name it)" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for events in "$ROOT"/docs/shots/*.events; do
    name=$(basename "$events" .events)
    # The game reads bmp/ from the current directory.
    (cd "$ROOT" && "$KVADREL" --replay "$events" --shots "$TMP/$name")
    last=$(find "$TMP/$name" -name '[0-9][0-9][0-9][0-9].bmp' | sort | tail -n 1)
    # No time stamps in the file, so an unchanged picture gives an unchanged file.
    convert "$last" -strip -define png:exclude-chunks=date,time "PNG24:$ROOT/docs/screenshot-$name.png"
    echo "docs/screenshot-$name.png from $(basename "$last")"
done
