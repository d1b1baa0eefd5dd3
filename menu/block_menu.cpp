// The block menu panel: its art, the piece zones and the dispatch of every button.
#include "menu/block_menu.h"

#include "core/field_pointer.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "draw/panes.h"
#include "editor/build.h"
#include "editor/record.h"
#include "editor/slot.h"
#include "menu/hints.h"
#include "menu/title_screen.h"
#include "stages/select_screen.h"

namespace {

// Draws the block menu and turns a press on it into a game action. A press runs down a list of
// tests on position and mode; a test that passes calls the code for that button, and a press in a
// piece zone goes through PieceZoneAt to PickPiece. Both edges of a range count as inside.
bool In(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The piece under a press in the three icon columns, or -1.
std::int32_t PieceZoneAt(std::int32_t X, std::int32_t Y) {
    if (In(X, 0, 47)) return Y / 48;
    if (In(X, 86, 133)) return Y / 48 + 8;
    // This column ends after three cells, so piece 18 is its last. A press at X 100, Y 150 falls
    // in the second column: 150 / 48 is 3, plus 8 gives piece 11.
    if (In(X, 172, 219) && Y <= 143) return Y / 48 + 16;
    return -1;
}

}  // namespace

void DrawBlockMenu() {
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, Rect{0, 0, 259, 384}, GameState.workField, Rect{380, 0, 639, 384});
}

void PickPiece(std::int32_t k) {
    GameState.handEmpty = 0;
    GameState.heldPiece = k;
    EraseGhost();
    DrawGhost();
}

void BlockMenuPress(MouseButton Button, std::int32_t X, std::int32_t Y) {
    if (Button == MouseButton::Right) return;
    auto& g = GameState;
    const bool upperEditor = In(X, 192, 240) && In(Y, 192, 240);
    const bool lowerEditor = In(X, 192, 240) && In(Y, 264, 312);
    const bool buttonColumn = In(X, 192, 239);

    // Each test sees the mode as the tests before it left it.
    if (In(X, 172, 220) && In(Y, 168, 216) && g.mode == ModePlay && Button == MouseButton::Left && g.hintsLeft > 0)
        PlayHintStep();
    if (g.mode == ModePlay || g.mode == ModeEditBuild) {
        const std::int32_t k = PieceZoneAt(X, Y);
        // The bounds are tested before k indexes the stock.
        if (k >= 0 && k < kPieceCount && g.stock[k] > 0) PickPiece(k);
    }
    if (buttonColumn && In(Y, 240, 287) && g.mode == ModePlay) StartStage();
    // The else keeps one press from entering stage select and leaving it again.
    if (buttonColumn && In(Y, 288, 335)) {
        if (g.mode == ModePlay)
            EnterStageSelect();
        else if (g.mode == ModeStageSelect)
            LeaveStageSelect();
    }
    if (upperEditor && g.mode == ModeEditBuild) StartStage();
    // A refused build ends the press here.
    if (lowerEditor && g.mode == ModeEditBuild && !FinishBuilding()) return;
    if (lowerEditor && g.mode == ModeEditRecord) ClearRecording();
    if (upperEditor && g.mode == ModeEditRecord) EnterEditSlot();
    if (lowerEditor && g.mode == ModeEditSlot) WriteNewStage();
    // No mode is asked for, unlike the buttons above.
    if (buttonColumn && In(Y, 336, 383)) ShowTitleScreen();
}
