// Edit mode, the slot: choosing the stage to replace and writing the new one there.
#include "editor/slot.h"

#include "core/counters.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "draw/panes.h"
#include "editor/editor_panel.h"
#include "stages/select_screen.h"
#include "stages/stage_file.h"
#include "stages/stage_image.h"
#include "stages/thumbnails.h"
#include "stages/written_stages.h"

// Replacing a stage takes two steps that share currentStage and the menu's slot strip: the first
// clears the strip, paints the write button and shows the selection screen, the second writes the
// stage, restores the strip and starts play.
void EnterEditSlot() {
    auto& g = GameState;
    g.mode = ModeEditSlot;
    g.handEmpty = 1;
    for (std::int32_t t = 0; t < kPieceCount; ++t) DrawStockCount(t, g.stageStock[g.currentStage][t]);
    FillBox(ImageBlockMenu, kSlotStrip, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, kLowerButtonPlace, g.miscSheet, kWriteButton);
    DrawSelectScreen();
}

void WriteNewStage() {
    auto& g = GameState;
    g.mode = ModePlay;
    // currentStage must already hold the chosen slot, since nothing here sets it.
    RedrawThumbnail(g.currentStage);
    WriteStageColumn(g.currentStage);
    MarkStageWritten(g.currentStage);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    // Covers what EnterEditSlot painted on the strip.
    CopyRegion(ImageBlockMenu, kSlotStrip, g.workField, kPanelArtUnderSlotStrip);
    StartStage();
}
