// Edit mode, the slot: choosing the stage to replace and writing the new one there.
#include "editor/slot.h"

#include "draw/panes.h"
#include "core/counters.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "stages/select_screen.h"
#include "stages/stage_file.h"
#include "stages/stage_image.h"
#include "stages/thumbnails.h"

void EnterEditSlot() {
    auto& g = GameState;
    g.mode = ModeEditSlot;
    g.handEmpty = 1;
    for (std::int32_t t = 0; t < kPieceCount; ++t) DrawStockCount(t, g.stageStock[g.currentStage][t]);
    FillBox(ImageBlockMenu, Rect{172, 168, 240, 336}, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, Rect{192, 264, 240, 312}, g.miscSheet, Rect{144, 56, 192, 104});
    DrawSelectScreen();
}

void WriteNewStage() {
    auto& g = GameState;
    g.mode = ModePlay;
    RedrawThumbnail(g.currentStage);
    WriteStageColumn(g.currentStage);
    // The panel art lies in workField 380 pixels right of its place on the pane.
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, Rect{172, 168, 240, 336}, g.workField, Rect{552, 168, 620, 336});
    StartStage();
}
