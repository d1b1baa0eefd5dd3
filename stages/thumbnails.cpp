// The thumbnail sheet's walls.
#include "stages/thumbnails.h"

#include "core/field_bits.h"
#include "core/game_state.h"

// Paints stage s into column s % 6, row s / 6 of the sheet, one 4-pixel square for each wall,
// inset 2 pixels. Squares are only added, so both callers clear or repaint the cell first.
void DrawThumbnailWalls(std::int32_t s, const std::int32_t rows[13]) {
    const std::int32_t c = s % 6, q = s / 6;
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        ForEachWallColumn(rows[r], [&](std::int32_t k) {
            FillBox(GameState.thumbSheet,
                    Rect{52 * c + 2 + 4 * k, 56 * q + 2 + 4 * r, 52 * c + 6 + 4 * k, 56 * q + 6 + 4 * r}, 0x646464);
        });
}

void RedrawThumbnail(std::int32_t s) {
    const std::int32_t c = s % 6, q = s / 6;
    // Clears the 48 x 52 wall area but keeps the cell's 2-pixel border.
    FillBox(GameState.thumbSheet, Rect{52 * c + 2, 56 * q + 2, 52 * c + 50, 56 * q + 54}, 0);
    DrawThumbnailWalls(s, GameState.wallRows().data());
}

void DrawThumbnailSheet() {
    auto& g = GameState;
    SetCopyMode(g.thumbSheet, SRCCOPY);
    for (std::int32_t c = 0; c < 6; ++c)
        for (std::int32_t q = 0; q < 5; ++q)
            CopyRegion(g.thumbSheet, Rect{52 * c, 56 * q, 52 * c + 52, 56 * q + 56}, g.miscSheet,
                       Rect{104, 0, 156, 56});
    // Reads stageWalls, so the stage image must be decoded before this runs.
    for (std::int32_t s = 0; s < kStageCount; ++s) DrawThumbnailWalls(s, g.stageWalls[s].data());
}
