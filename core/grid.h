// Grid positions and the 26-pixel cells of the field pane.
#pragma once

#include <cstdint>

#include "draw/surface.h"

constexpr std::int32_t kCellSize = 26;

// The grid column (or row) of the cell under pane pixel X (or Y): pixel 0..25 is grid 1.
constexpr std::int32_t GridOfPixel(std::int32_t pixel) { return pixel / kCellSize + 1; }

// The pane pixel where the 4 x 4 box of a piece anchored at grid column (or row) g
// starts: the anchor is box cell (1, 1), and grid 2 is the first field cell at pixel 26.
constexpr std::int32_t BoxOriginOfGrid(std::int32_t g) { return kCellSize * g - 2 * kCellSize; }

// The pane pixel where the cell of grid column (or row) g starts.
constexpr std::int32_t PixelOfGrid(std::int32_t g) { return kCellSize * (g - 1); }

// A piece's box: 4 x 4 cells.
constexpr std::int32_t kPieceBoxSize = 4 * kCellSize;

// The cell of field column c and row r (0-based) on the field pane.
constexpr Rect FieldCellRect(std::int32_t c, std::int32_t r) {
    return Rect{kCellSize * (c + 1), kCellSize * (r + 1), kCellSize * (c + 2), kCellSize * (r + 2)};
}
// The wall tile: the layout art's top-left cell, which lies outside the field.
constexpr Rect kWallTile{0, 0, kCellSize, kCellSize};

// The field's cells in grid positions: columns 2..13, rows 2..14. A piece on the field
// has its anchor there, so a recorded step outside this range is no step at all.
constexpr std::int32_t kFieldFirstGx = 2;
constexpr std::int32_t kFieldLastGx = 13;
constexpr std::int32_t kFieldFirstGy = 2;
constexpr std::int32_t kFieldLastGy = 14;
constexpr bool AnchorOnField(std::int32_t gx, std::int32_t gy) {
    return gx >= kFieldFirstGx && gx <= kFieldLastGx && gy >= kFieldFirstGy && gy <= kFieldLastGy;
}
