#!/usr/bin/env bash
# The stage format check must refuse each way of reading a stage column by its layout
# outside stages/stage_image, and pass the same code inside it or written with the tables.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,stages,app,author,draw}

expect() {  # expect pass|fail "what" FILE "line" ["message part"]
  local want=$1 what=$2 file=$3 line=$4 part=${5:-}
  rm -f "$tree"/*/*
  printf '%s\n' "$line" >"$tree/$file"
  if out=$(python3 "$checker" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [ "$got" != "$want" ] || ! grep -qF -- "$part" <<<"$out"; then
    echo "FAIL: $what: expected $want with \"$part\", got $got:"
    echo "$out"
    exit 1
  fi
  echo "ok: $what"
}

expect fail "a row constant in core" core/a.cpp 'int v = column[kStockRow0 + 3];' "uses the column layout's rows"
expect fail "a pixel of the stage image in app" app/a.cpp 'auto v = ReadPixel(g.stageImage, s, 5);' "reads or writes the stage image"
expect fail "a written pixel in author" author/a.cpp 'WritePixel(GameState.stageImage, s, 40, v);' "reads or writes the stage image"
expect fail "a wall bit spelled out" author/a.cpp 'v |= 1 << (14 - c);' "spells out a wall bit"
expect fail "a hint step taken apart" app/a.cpp 'gx = (v & 0x3E0) >> 5;' "bit fields apart"
expect pass "the owner itself" stages/stage_image.cpp 'v = values[kHintRow0 + j] & 0x7C00;' "only stages/stage_image"
expect pass "the tables" app/a.cpp 'auto walls = GameState.stageWalls[s];' "only stages/stage_image"
expect pass "the BMP reader's colour masks" draw/bmp_read.cpp 'masks = {0x7C00, 0x03E0, 0x001F};' "only stages/stage_image"
