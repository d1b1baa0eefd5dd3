// The constant catalogue of the 19 fixed tetromino orientations.
#pragma once

#include <array>
#include <cstdint>

#include "draw/surface.h"

// 0..3 J, 4..7 L, 8..11 T, 12..13 Z, 14..15 S, 16..17 I, 18 O.
using PieceIndex = std::int32_t;

struct Offset {
    std::int32_t dx, dy;
};

// Box row masks, row 0 first; bit 3 is box column 0, bit 0 box column 3.
extern const std::array<std::array<std::int32_t, 4>, 19> pieceRows;
// The three cells other than the anchor (box cell (1, 1)), relative to the anchor.
extern const std::array<std::array<Offset, 3>, 19> pieceOffsets;
// Sprite rectangles in blockSheet / emptyBlockSheet, and where they land relative to
// the piece box origin.
extern const std::array<std::array<Rect, 2>, 19> pieceSpriteSrc;
extern const std::array<std::array<Rect, 2>, 19> pieceSpriteDst;

// Which piece is drawn in each 26-pixel cell of the 10 x 10 sheet grid, -1 for none.
extern const std::array<std::array<std::int32_t, 10>, 10> pieceSheetCells;  // [row][column]
