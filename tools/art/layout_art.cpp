// The layout: the field pane (border ring of wall stone around 12 x 13 free cells)
// and, from x 380, the block menu panel with the piece keys and the play buttons.
#include "tools/art/blocks.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/tiles.h"

namespace {

constexpr int kPanelX = 380;  // the block menu pane's left edge in the layout

// Pane coordinates of the block menu to layout coordinates.
Rect Pane(int left, int top, int right, int bottom) { return {left + kPanelX, top, right + kPanelX, bottom}; }

void DrawField(Surface& s) {
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 14; ++column) {
            const bool ring = row == 0 || column == 0 || row == 14 || column == 13;
            if (ring)
                DrawWallTile(s, 26 * column, 26 * row);
            else
                DrawFreeCell(s, 26 * column, 26 * row);
        }
}

void DrawPieceKeys(Surface& s) {
    for (PieceIndex k = 0; k < 19; ++k) {
        const int left = 86 * (k / 8), top = 48 * (k % 8);
        const Rect zone = Pane(left, top, left + 48, top + 48);
        FillRound(s, {zone.left + 2, zone.top + 2, zone.right - 2, zone.bottom - 2}, 6, palette::kPanelLine);
        FillRoundVertical(s, {zone.left + 3, zone.top + 3, zone.right - 3, zone.bottom - 3}, 5,
                          Mix(palette::kPanel, palette::kPanelLine, 120), Scale(palette::kPanel, 200));
        DrawPieceIcon(s, k, zone, 10);
        DrawCounterFrame(s, zone.right, top + 18);
    }
}

void DrawControlWell(Surface& s) {
    // The hint and play buttons sit in a black well: the editor blacks out the same
    // place when it puts its own buttons there, so the panel looks the same either way.
    const Rect well = Pane(167, 163, 255, 392);
    FillRound(s, well, 7, palette::kPanelLine);
    FillRound(s, {well.left + 1, well.top + 1, well.right - 1, well.bottom - 1}, 6, kBlack);
    Fill(s, Pane(170, 166, 252, 384), kBlack);

    DrawKey(s, Pane(172, 168, 220, 216), "?", 22, "HINT", {104, 78, 22}, palette::kGold);
    DrawCounterFrame(s, kPanelX + 220, 186);
    DrawKey(s, Pane(192, 240, 240, 288), "\u21BB", 22, "RESET", palette::kKey, palette::kGlyph);
    DrawKey(s, Pane(192, 288, 240, 336), "\u25A6", 19, "STAGE", palette::kKey, palette::kGlyph);
    DrawKey(s, Pane(192, 336, 240, 384), "\u2302", 22, "TITLE", palette::kKey, palette::kGlyph);
}

}  // namespace

Surface DrawLayout() {
    Surface s = CreateSurface(639, 390);
    DrawField(s);
    Fill(s, {kPanelX, 0, 639, 390}, palette::kPanel);
    DrawPieceKeys(s);
    DrawControlWell(s);
    return s;
}
