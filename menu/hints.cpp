// Hint playback: one step of the stage's recorded solution per press.
#include "menu/hints.h"

#include "core/counters.h"
#include "core/field_model.h"
#include "core/field_pointer.h"
#include "core/game_state.h"
#include "draw/panes.h"

void PlayHintStep() {
    auto& g = GameState;
    g.hintsLeft -= 1;
    const std::int32_t k = g.hintsLeft, s = g.currentStage;
    const auto [piece, gx, gy] = g.hintSteps[s][k];
    // A step from a damaged stage file that lies outside the catalogue or the grids is
    // used up like a step that does not fit; the hand never holds an impossible piece.
    if (piece < 0 || piece >= kPieceCount) return;
    g.heldPiece = piece;
    if (!PieceStepInRange(piece, gx, gy) || !PieceFits(piece, gx, gy)) return;
    // So is a step whose piece the stock lacks: placing it would take the stock below
    // zero and let the stage clear with pieces still in stock.
    if (g.stock[piece] <= 0) return;
    PlaceHeldPiece(piece, gx, gy);
    DrawHintCount(g.hintsLeft);
    RepaintPane(ImageBlockMenu);
}
