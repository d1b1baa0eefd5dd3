// Edit mode, building: the empty field, 40 of every piece, and finishing the shape.
#include "editor/build.h"

#include "draw/panes.h"
#include "draw/platform.h"
#include "core/counters.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "core/work_field.h"

namespace {
constexpr Rect kEditorStrip{172, 168, 250, 336};
constexpr Rect kUpperPlace{192, 192, 240, 240};
constexpr Rect kLowerPlace{192, 264, 240, 312};
constexpr Rect kNextButton{0, 56, 48, 104};
constexpr Rect kFinishButton{48, 56, 96, 104};
constexpr Rect kClearButton{96, 56, 144, 104};
}  // namespace

void EnterEditBuild() {
    auto& g = GameState;
    g.mode = ModeEditBuild;
    StartStage();
    FillBox(ImageBlockMenu, kEditorStrip, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, kLowerPlace, g.miscSheet, kFinishButton);
    CopyRegion(ImageBlockMenu, kUpperPlace, g.miscSheet, kClearButton);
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
            if (wallRows[r] & (1 << (14 - c)))
                CopyRegion(g.workField, Rect{26 + 26 * c, 26 + 26 * r, 52 + 26 * c, 52 + 26 * r}, g.workField,
                           Rect{0, 0, 26, 26});
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        g.stock[k] = 0;
        DrawStockCount(k, 0);
    }
    g.movePiece.fill(0);
    g.moveX.fill(0);
    g.moveY.fill(0);

    FillBox(ImageBlockMenu, kEditorStrip, 0);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    CopyRegion(ImageBlockMenu, kUpperPlace, g.miscSheet, kNextButton);
    CopyRegion(ImageBlockMenu, kLowerPlace, g.miscSheet, kClearButton);
    ShowWorkField(Rect{0, 0, 363, 389});  // leaves the pane's last column and row as they were
    return true;
}
