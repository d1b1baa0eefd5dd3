// Pointer handling on the field pane: the ghost that follows the pointer, and presses.
#include "core/field_pointer.h"

#include "core/counters.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/pieces.h"
#include "core/stage_clear.h"
#include "draw/panes.h"

// The ghost is drawn on ImageMain alone, so workField still holds the picture beneath it and
// copying the whole box back removes it.
void EraseGhost() {
    const auto& g = GameState;
    // The ghost's position is its anchor cell, box cell (1, 1).
    const std::int32_t bx = g.ghostX - kCellSize, by = g.ghostY - kCellSize;
    const Rect box{bx, by, bx + kPieceBoxSize, by + kPieceBoxSize};
    SetCopyMode(ImageMain, SRCCOPY);
    CopyRegion(ImageMain, box, g.workField, box);
}

void DrawGhost() {
    const auto& g = GameState;
    const std::int32_t k = g.heldPiece;
    // Inverting is its own undo: a second draw at the same spot would cancel the ghost, so
    // MoveGhost erases before it draws.
    SetCopyMode(ImageMain, SRCINVERT);
    for (int j = 0; j < 2; ++j) {
        const Rect& d = pieceSpriteDst[k][j];
        const std::int32_t bx = g.ghostX - kCellSize, by = g.ghostY - kCellSize;
        CopyRegion(ImageMain, Rect{d.left + bx, d.top + by, d.right + bx, d.bottom + by}, g.emptyBlockSheet,
                   pieceSpriteSrc[k][j]);
    }
}

void PlaceHeldPiece(std::int32_t k, std::int32_t gx, std::int32_t gy) {
    // Tested before PlacePiece lowers the stock, so 1 here means this placement empties the hand.
    if (GameState.stock[k] == 1) EraseGhost();
    PlacePiece(k, gx, gy);
}

void MoveGhost(std::int32_t X, std::int32_t Y) {
    auto& g = GameState;
    if (g.handEmpty == 1) return;
    const std::int32_t gx = GridOfPixel(X), gy = GridOfPixel(Y);
    // Must run while ghostX and ghostY still hold the old position, or the old image would stay on
    // the pane.
    EraseGhost();
    g.ghostX = PixelOfGrid(gx);
    g.ghostY = PixelOfGrid(gy);
    DrawGhost();
}

namespace {

void PlacementSequence(std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    PlaceHeldPiece(g.heldPiece, gx, gy);
    g.hintsLeft = 0;
    DrawHintCount(0);
    RepaintPane(ImageBlockMenu);
    // PlacePiece has already counted this piece, so the comparison includes it.
    if (g.placedCount == g.requiredCount) FinishStage();
}

// Pick-up and removal share everything but what happens to the hand.
void TakeOff(std::int32_t gx, std::int32_t gy) {
    auto& g = GameState;
    // Balances the increment in PlacePiece, as LiftPiece does not touch the count.
    g.placedCount -= 1;
    LiftPiece(gx, gy);
    g.hintsLeft = 0;
    DrawHintCount(0);
}

}  // namespace

void FieldMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y) {
    auto& g = GameState;
    const std::int32_t gx = GridOfPixel(X), gy = GridOfPixel(Y);
    if (gx < 1 || gx > 14 || gy < 1 || gy > 15) return;  // outside the pane
    const bool holding = g.handEmpty == 0;
    switch (Button) {
    case MouseButton::Left:
        if (holding) {
            // The stock test keeps PlacePiece from driving the count below zero; the range check
            // above keeps PieceFits inside the occupancy rows.
            if (g.stock[g.heldPiece] > 0 && PieceFits(g.heldPiece, gx, gy)) PlacementSequence(gx, gy);
        } else if (g.cellPiece[gx][gy] > 0) {
            // LiftPiece sets heldPiece, so clearing this flag is what puts the lifted piece in the
            // hand. The right button's removal leaves the flag at 1, and the piece only returns to
            // stock.
            g.handEmpty = 0;
            TakeOff(gx, gy);
        }
        break;
    case MouseButton::Right:
        if (holding) {
            // Dropping the held piece needs no stock change, because stock is taken at placement
            // and not at pick-up.
            g.handEmpty = 1;
            EraseGhost();
        } else if (g.cellPiece[gx][gy] > 0) {
            TakeOff(gx, gy);
        }
        break;
    case MouseButton::Middle: break;
    }
}
