// Edit mode, building: the empty field, 40 of every piece, and finishing the shape.
#include "editor/build.h"

#include "core/counters.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/stage_start.h"
#include "core/work_field.h"
#include "draw/panes.h"
#include "draw/platform.h"
#include "editor/editor_panel.h"

void EnterEditBuild() {
    auto& g = GameState;
    g.mode = ModeEditBuild;
    StartStage();
    FillBox(ImageBlockMenu, kEditorStrip, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, kLowerButtonPlace, g.miscSheet, kFinishButton);
    CopyRegion(ImageBlockMenu, kUpperButtonPlace, g.miscSheet, kClearButton);
    ShowGameScreen();
}

bool FinishBuilding() {
    auto& g = GameState;
    if (g.placedCount == 0) {
        CurrentPlatform().ShowMessageBox("最低一つのブロックを配置して下さい。", "Kvadrel エディットモード");
        return false;
    }
    g.mode = ModeEditRecord;
    g.placedCount = 0;
    auto wallRows = g.wallRows();
    for (auto& row : wallRows) row = kWallRowMask;  // every field cell a wall

    const Grid pieces = g.cellPiece, anchorX = g.cellAnchorX, anchorY = g.cellAnchorY;
    g.savedStock = g.stock;
    // Lifting every piece frees its cells in the wall rows and draws its outline.
    for (std::int32_t gx = 0; gx < kGridColumns; ++gx)
        for (std::int32_t gy = 0; gy < kGridRows; ++gy)
            if (g.cellPiece[gx][gy] > 0) LiftPiece(gx, gy);
    g.cellPiece = pieces;
    g.cellAnchorX = anchorX;
    g.cellAnchorY = anchorY;

    SetCopyMode(g.workField, SRCCOPY);
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if (wallRows[r] & WallBit(c)) CopyRegion(g.workField, FieldCellRect(c, r), g.workField, kWallTile);
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        g.stock[k] = 0;
        DrawStockCount(k, 0);
    }
    g.movePiece.fill(0);
    g.moveX.fill(0);
    g.moveY.fill(0);

    FillBox(ImageBlockMenu, kEditorStrip, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, kUpperButtonPlace, g.miscSheet, kNextButton);
    CopyRegion(ImageBlockMenu, kLowerButtonPlace, g.miscSheet, kClearButton);
    ShowWorkField(Rect{0, 0, 363, 389});  // leaves the pane's last column and row as they were
    return true;
}
