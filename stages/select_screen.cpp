// The stage select screen (and the editor's slot choice): thumbnails, highlights, presses.
#include "stages/select_screen.h"

#include <algorithm>

#include "core/counters.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "core/work_field.h"
#include "draw/panes.h"

namespace {

// Draws the stage grid and turns pointer positions into stages, six to a row. The work field holds
// the grid with the current stage's cell inverted, and also serves as the clean picture from which
// a pointer move restores the cell it left. A press stores the chosen stage, then rebuilds that
// picture.
constexpr Rect kGrid{26, 26, 338, 306};
constexpr Rect kThumbs{0, 0, 312, 280};
constexpr Rect kCurrentHighlight{0, 0, 52, 56};
constexpr Rect kPointerHighlight{52, 0, 104, 56};

// The grid starts at 26, 26 on the screen, so column 2, row 1 gives 130, 82, 182, 138.
Rect CellRect(std::int32_t col, std::int32_t row) {
    return Rect{26 + 52 * col, 26 + 56 * row, 78 + 52 * col, 82 + 56 * row};
}

Rect StageCell(std::int32_t s) { return CellRect(s % 6, s / 6); }

}  // namespace

GridCell PointerToCell(std::int32_t X, std::int32_t Y) {
    // The clamp keeps the division within columns 0..5 (260 / 52 = 5), and the next one within
    // rows 0..4, so outside points pick an edge cell.
    const std::int32_t x = std::clamp(X - 26, 26, 260);
    const std::int32_t y = std::clamp(Y - 28, 26, 278);
    return GridCell{x / 52, y / 56};
}

void DrawSelectScreen() {
    auto& g = GameState;
    SetCopyMode(g.workField, SRCCOPY);
    CopyRegion(g.workField, Rect{0, 0, 363, 389}, g.layoutSheet, Rect{0, 0, 363, 389});
    CopyRegion(g.workField, kGrid, g.thumbSheet, kThumbs);
    SetCopyMode(g.workField, SRCINVERT);
    CopyRegion(g.workField, StageCell(g.currentStage), g.miscSheet, kCurrentHighlight);
    ShowWorkField();
}

void EnterStageSelect() {
    DrawSelectScreen();
    GameState.mode = ModeStageSelect;
    GameState.handEmpty = 1;
}

void LeaveStageSelect() {
    GameState.mode = ModePlay;
    StartStage();
}

void SelectMouseMove(std::int32_t X, std::int32_t Y) {
    auto& g = GameState;
    // ghostX and ghostY hold the last highlighted cell; it must be restored before the new one is
    // inverted.
    const Rect old{g.ghostX, g.ghostY, g.ghostX + 52, g.ghostY + 56};
    SetCopyMode(ImageMain, SRCCOPY);
    CopyRegion(ImageMain, old, g.workField, old);
    const GridCell cell = PointerToCell(X, Y);
    SetCopyMode(ImageMain, SRCINVERT);
    CopyRegion(ImageMain, CellRect(cell.col, cell.row), g.miscSheet, kPointerHighlight);
    g.ghostX = 26 + 52 * cell.col;
    g.ghostY = 26 + 56 * cell.row;
}

void SelectMouseDown(std::int32_t X, std::int32_t Y) {
    auto& g = GameState;
    const GridCell cell = PointerToCell(X, Y);
    g.currentStage = 6 * cell.row + cell.col;
    SetCopyMode(g.workField, SRCCOPY);
    // Repainting all thumbnails removes the previous stage's highlight.
    CopyRegion(g.workField, kGrid, g.thumbSheet, kThumbs);
    SetCopyMode(g.workField, SRCINVERT);
    CopyRegion(g.workField, StageCell(g.currentStage), g.miscSheet, kCurrentHighlight);
    ShowWorkField();
    for (std::int32_t t = 0; t < kPieceCount; ++t) DrawStockCount(t, g.stageStock[g.currentStage][t]);
    // Choosing an editor slot leaves hintsLeft alone.
    if (g.mode == ModeEditSlot) return;
    g.hintsLeft = HintCount(g.currentStage);
    DrawHintCount(g.hintsLeft);
}
