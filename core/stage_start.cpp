// Setting the field up afresh: layout art, walls, stock and counters.
#include "core/stage_start.h"

#include "core/counters.h"
#include "core/field_bits.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/work_field.h"
#include "draw/panes.h"

std::int32_t HintCount(std::int32_t s) { return HintListLength(GameState.hintSteps[s]); }

// Reads mode and currentStage, so the caller sets both first, as FinishStage does. Outside
// ModePlay the field gets no walls, and the stock and the required count are fixed values instead
// of the stage's own.
void StartStage() {
    auto& g = GameState;
    g.ghostX = 156;
    g.ghostY = 156;
    g.handEmpty = 1;
    g.placedCount = 0;

    // The layout must go in before the walls: it covers what the back buffer held, and its
    // top-left cell is the source of every wall tile copied below.
    SetCopyMode(g.workField, SRCCOPY);
    CopyRegion(g.workField, Rect{0, 0, 374, 390}, g.layoutSheet, Rect{0, 0, 374, 390});

    const bool play = g.mode == ModePlay;
    auto wallRows = g.wallRows();
    for (std::int32_t r = 0; r < kFieldRows; ++r) {
        if (!play) {
            wallRows[r] = 0;
            continue;
        }
        const std::int32_t v = g.stageWalls[g.currentStage][r];
        wallRows[r] = v;
        // The field starts one cell in from the pane's corner, so column 0, row 0 is drawn at
        // pixels 26 to 52 both ways.
        ForEachWallColumn(
            v, [&](std::int32_t c) { CopyRegion(g.workField, FieldCellRect(c, r), g.workField, kWallTile); });
    }

    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        g.stock[k] = play ? g.stageStock[g.currentStage][k] : kEditorStock;
        DrawStockCount(k, g.stock[k]);
    }
    for (std::int32_t i = 0; i < kOccupancyRows; ++i) g.occupancy[i] |= frameRows[i];
    for (auto* grid : {&g.cellPiece, &g.cellAnchorX, &g.cellAnchorY})
        for (auto& column : *grid) column.fill(0);

    g.requiredCount = play ? g.stageTotal[g.currentStage] : 99;
    g.hintsLeft = HintCount(g.currentStage);
    if (play) DrawHintCount(g.hintsLeft);

    ShowWorkField();  // the layout's 374-pixel width would be clipped to the pane anyway
}
