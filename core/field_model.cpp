// The field model: occupancy rows, cell grids and stock as pieces are placed and lifted.
#include "core/field_model.h"

#include "core/counters.h"
#include "core/field_bits.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/pieces.h"
#include "core/work_field.h"
#include "draw/panes.h"

namespace {

Rect Moved(const Rect& r, std::int32_t dx, std::int32_t dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The offsets count from the anchor, so ax, ay must be the anchor and not just a cell of the
// piece. Each cell stores that anchor, which lets LiftPiece start from whichever cell was pressed.
void SetPieceCells(std::int32_t k, std::int32_t ax, std::int32_t ay, std::int32_t id, std::int32_t anchorX,
                   std::int32_t anchorY) {
    auto& g = GameState;
    g.cellPiece[ax][ay] = id;
    g.cellAnchorX[ax][ay] = anchorX;
    g.cellAnchorY[ax][ay] = anchorY;
    for (const Offset& o : pieceOffsets[k]) {
        g.cellPiece[ax + o.dx][ay + o.dy] = id;
        g.cellAnchorX[ax + o.dx][ay + o.dy] = anchorX;
        g.cellAnchorY[ax + o.dx][ay + o.dy] = anchorY;
    }
}

}  // namespace

// For gx 5, box column 1 is bit 2: 4 << 14 >> 5 gives 2048, the bit of grid column 5. Up to gx 14,
// box column 3 still lands on bit 0 instead of being shifted out.
std::int32_t ShiftedRowMask(std::int32_t k, std::int32_t i, std::int32_t gx) {
    return BoxRowOccupancy(pieceRows[k][i], gx);
}

bool PieceStepInRange(std::int32_t k, std::int32_t gx, std::int32_t gy) {
    return k >= 0 && k < kPieceCount && gx >= 1 && gx <= 14 && gy >= 1 && gy <= 15;
}

bool PieceFits(std::int32_t k, std::int32_t gx, std::int32_t gy) {
    const auto& occ = GameState.occupancy;
    // Box row 1 is the anchor's, held in occupancy row gy + 1, so gy 2 puts the anchor in field
    // row 0. At gy 15 the last row read is 18, the end of the array.
    const std::int32_t a0 = ShiftedRowMask(k, 0, gx) & occ[gy];
    const std::int32_t a1 = ShiftedRowMask(k, 1, gx) & occ[gy + 1];
    const std::int32_t a2 = ShiftedRowMask(k, 2, gx) & occ[gy + 2];
    const std::int32_t a3 = ShiftedRowMask(k, 3, gx) & occ[gy + 3];
    return a0 + a1 + a2 + a3 == 0;
}

void PlacePiece(std::int32_t k, std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    g.stock[k] -= 1;
    g.placedCount += 1;
    // Stored as k + 1, since 0 marks an empty cell and piece 0 must differ from it.
    SetPieceCells(k, gx, gy, k + 1, gx, gy);
    if (g.stock[k] == 0) g.handEmpty = 1;
    DrawPiece(k, gx, gy);
    for (std::int32_t i = 0; i < 4; ++i) g.occupancy[gy + i] |= ShiftedRowMask(k, i, gx);
    DrawStockCount(k, g.stock[k]);
}

// Takes any cell of a placed piece; an empty cell would give k = -1. Unlike PlacePiece it leaves
// placedCount to the caller.
void LiftPiece(std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    const std::int32_t k = g.cellPiece[gx][gy] - 1;
    g.heldPiece = k;
    // The anchor has to be read before SetPieceCells zeroes it.
    const std::int32_t ax = g.cellAnchorX[gx][gy];
    const std::int32_t ay = g.cellAnchorY[gx][gy];
    SetPieceCells(k, ax, ay, 0, 0, 0);
    // Subtracting clears exactly the piece's bits because PlacePiece set them all; a missing bit
    // would borrow from its neighbours.
    for (std::int32_t i = 0; i < 4; ++i) g.occupancy[ay + i] -= ShiftedRowMask(k, i, ax);
    g.stock[k] += 1;
    const std::int32_t bx = BoxOriginOfGrid(ax), by = BoxOriginOfGrid(ay);
    SetCopyMode(g.workField, SRCCOPY);
    for (int j = 0; j < 2; ++j) {
        const Rect dst = Moved(pieceSpriteDst[k][j], bx, by);
        if (g.mode == ModeEditRecord)
            CopyRegion(g.workField, dst, g.emptyBlockSheet, pieceSpriteSrc[k][j]);
        else
            CopyRegion(g.workField, dst, g.layoutSheet, dst);
    }
    ShowWorkField();
    DrawStockCount(k, g.stock[k]);
}

void DrawPiece(std::int32_t k, std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    SetCopyMode(g.workField, SRCCOPY);
    for (int j = 0; j < 2; ++j)
        CopyRegion(g.workField, Moved(pieceSpriteDst[k][j], BoxOriginOfGrid(gx), BoxOriginOfGrid(gy)), g.blockSheet,
                   pieceSpriteSrc[k][j]);
    ShowWorkField();
}
