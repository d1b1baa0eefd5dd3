#!/usr/bin/env bash
# The stage format check must refuse each way of reading a stage column by its layout
# outside stages/stage_image, and pass the same code inside it or written with the tables;
# and refuse a field row's bits spelled out outside core/field_bits.h, test support included.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,stages,app,author,draw,bench,tools/art,tests/support}

expect() {  # expect pass|fail "what" FILE "line" ["message part"]
  local want=$1 what=$2 file=$3 line=$4 part=${5:-}
  find "$tree" -type f -delete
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
expect fail "a wall bit spelled out" author/a.cpp 'v |= 1 << (14 - c);' "spells out a wall or occupancy bit"
expect fail "a hint step taken apart" app/a.cpp 'gx = (v & 0x3E0) >> 5;' "bit fields apart"
expect pass "the owner itself" stages/stage_image.cpp 'v = values[kHintRow0 + j] & 0x7C00;' "only stages/stage_image"
expect pass "the tables" app/a.cpp 'auto walls = GameState.stageWalls[s];' "only stages/stage_image"
expect pass "the BMP reader's colour masks" draw/bmp_read.cpp 'masks = {0x7C00, 0x03E0, 0x001F};' "only stages/stage_image"

# A field row's bits: each encoding's arithmetic refused outside its home, in product
# code, the tools, the benchmarks and the test support.
while IFS='|' read -r want file line part; do
  expect "$want" "$file: $line" "$file" "$line" "$part"
done <<'CASES'
fail|tests/support/f.cpp|const std::int32_t bit = 1 << (16 - gx);|spells out a wall or occupancy bit
fail|core/g.h|constexpr std::int32_t kMask = 0x7ff8;|spells out a field row's mask
fail|stages/t.cpp|if (v > 0x3FFF) v -= 0x4000;|spells out a field row's mask
fail|author/s.cpp|field[r] = static_cast<std::uint16_t>(rows[r] & 0xFFF);|spells out a field row's mask
fail|bench/b.cpp|free[r] = 0xFFF;|spells out a field row's mask
fail|core/m.cpp|return (pieceRows[k][i] << 14) >> gx;|spells out a piece box row's bits
fail|tools/art/a.cpp|return (pieceRows[k][row] >> (3 - column)) & 1;|spells out a piece box row's bits
fail|author/r.cpp|free[y] = static_cast<std::uint16_t>(free[y] & ~(1u << (c + dx)));|spells out a free-cell bit
fail|author/c.cpp|cells += free[r] >> c & 1;|spells out a free-cell bit
fail|tests/support/p.h|if ((rows[r] >> x & 1) != 0) ++n;|spells out a free-cell bit
pass|core/field_bits.h|constexpr std::int32_t WallBit(std::int32_t c) { return 1 << (14 - c); }|only core/field_bits.h
pass|author/s.cpp|field[r] = FieldFreeBits(rows[r]);|only core/field_bits.h
pass|author/g.cpp|if ((work_ & (kClockEvery - 1)) == 0) Check();|only core/field_bits.h
pass|draw/c.cpp|const std::uint64_t limit = (1ull << bitCount) - 1;|only core/field_bits.h
CASES
