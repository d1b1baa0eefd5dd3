// Edit mode, recording: presses on pieces record the order of the solution.
#include "editor/record.h"

#include "core/counters.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/pieces.h"
#include "core/work_field.h"
#include "draw/panes.h"

namespace {

// Recording works on the sign of cellPiece: piece k is k + 1 while unrecorded and -(k + 1) once
// recorded. RecordPiece flips a pressed piece, draws it and appends its anchor to the move lists;
// ClearRecording finds the negative cells and undoes this. MarkPiece writes the anchor and its
// offset cells without bounds checks, so it needs the anchor of a piece that fits the grid.
void MarkPiece(std::int32_t k, std::int32_t ax, std::int32_t ay, std::int32_t id) {
    auto& cells = GameState.cellPiece;
    cells[ax][ay] = id;
    for (const Offset& o : pieceOffsets[k]) cells[ax + o.dx][ay + o.dy] = id;
}

}  // namespace

void RecordPiece(std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    if (gx < 0 || gx >= kGridColumns || gy < 0 || gy >= kGridRows) return;
    // Also stops a second press on a recorded piece, whose cells are all negative by now.
    if (g.cellPiece[gx][gy] <= 0) return;
    if (g.placedCount >= kMoveCount) return;  // cannot happen: each piece records once
    const std::int32_t k = g.cellPiece[gx][gy] - 1;
    const std::int32_t ax = g.cellAnchorX[gx][gy], ay = g.cellAnchorY[gx][gy];
    MarkPiece(k, ax, ay, -(k + 1));
    g.stock[k] += 1;
    DrawPiece(k, ax, ay);
    DrawStockCount(k, g.stock[k]);
    g.movePiece[g.placedCount] = k;
    g.moveX[g.placedCount] = ax;
    g.moveY[g.placedCount] = ay;
    g.placedCount += 1;
}

void ClearRecording() {
    auto& g = GameState;
    for (std::int32_t gx = 0; gx < kGridColumns; ++gx)
        for (std::int32_t gy = 0; gy < kGridRows; ++gy) {
            // MarkPiece below turns the whole piece positive, so its other cells are skipped here
            // and stock and placedCount drop once per piece.
            if (g.cellPiece[gx][gy] >= 0) continue;
            // Undoes the coding: -3 gives k = 2, and MarkPiece then stores 3.
            const std::int32_t k = -g.cellPiece[gx][gy] - 1;
            const std::int32_t ax = g.cellAnchorX[gx][gy], ay = g.cellAnchorY[gx][gy];
            MarkPiece(k, ax, ay, k + 1);
            g.stock[k] -= 1;
            SetCopyMode(g.workField, SRCCOPY);
            for (int j = 0; j < 2; ++j) {
                const Rect& d = pieceSpriteDst[k][j];
                const std::int32_t bx = BoxOriginOfGrid(ax), by = BoxOriginOfGrid(ay);
                CopyRegion(g.workField, Rect{d.left + bx, d.top + by, d.right + bx, d.bottom + by}, g.emptyBlockSheet,
                           pieceSpriteSrc[k][j]);
            }
            ShowWorkField();
            DrawStockCount(k, g.stock[k]);
            g.placedCount -= 1;
        }
}
