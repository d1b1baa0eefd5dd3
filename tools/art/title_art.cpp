// The title screen: the name, the five menu items in three columns (as first shown,
// normal and highlighted), and stacks of pieces along both sides.
//
// After every whole copy the game blacks out x 167..248 and x 387..468 from y 169 to
// 322, the normal and highlight columns, leaving their rows 166..168 showing. The
// title is therefore black there and all around: the menu stands in a black field,
// items keep their top three rows black, and the blackout leaves no trace.
#include <array>
#include <string>

#include "tools/art/blocks.h"
#include "tools/art/font.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/tiles.h"

namespace {

constexpr int kMenuX = 277, kNormalX = 167, kHighlightX = 387;
constexpr int kItemWidth = 82, kItemHeight = 25;

int ItemTop(int i) { return 133 + 33 * i; }

void DrawItem(Surface& s, int left, int i, const std::string& label, bool lit) {
    const int top = ItemTop(i);
    // Rows top..top+2 stay black (see above).
    const Rect pill{left + 2, top + 3, left + kItemWidth - 2, top + kItemHeight};
    const Mask text = RenderText(fonts::kBold, 14, label, 1);
    if (lit) {
        FillRoundVertical(s, pill, 11, {255, 226, 110}, {236, 150, 28});
        DrawInkCentred(s, text, pill, {40, 24, 6}, {40, 24, 6}, 0, 1);
        const Mask arrow = RenderText(fonts::kSymbols, 8, "\u25B6");
        DrawInkCentred(s, arrow, {pill.left + 3, pill.top, pill.left + 12, pill.bottom}, {90, 50, 6}, {90, 50, 6});
        DrawInkCentred(s, arrow, {pill.right - 12, pill.top, pill.right - 3, pill.bottom}, {90, 50, 6}, {90, 50, 6});
    } else {
        FillRoundVertical(s, pill, 11, {70, 80, 112}, {40, 46, 68});
        RoundFrame(s, pill, 11, 1, {92, 104, 142});
        DrawInkCentred(s, text, pill, palette::kGlyph, palette::kLabel, 0, 1);
    }
}

// Pieces settled in a small well of 8 x 8 cells of 18 pixels, with one still falling.
// Each is named by its box origin in that grid, row 0 at the top.
struct Placed {
    PieceIndex piece;
    int column, row;
};

void DrawStack(Surface& s, int left, int floorY, const Placed* pieces, int count) {
    constexpr int kCell = 18;
    const int top = floorY - 8 * kCell;
    for (int p = 0; p < count; ++p)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (PieceHasCell(pieces[p].piece, c, r))
                    DrawBlockCell(s, left + (pieces[p].column + c) * kCell, top + (pieces[p].row + r) * kCell, kCell,
                                  ShapeColour(ShapeOf(pieces[p].piece)));
}

void DrawName(Surface& s) {
    const std::string name = "Kvadrel";
    constexpr int kSize = 92;
    // Letter by letter, each in the colour of one shape.
    std::array<Mask, 7> letters;
    int total = 0;
    for (int i = 0; i < 7; ++i) {
        letters[i] = RenderText(fonts::kHeavy, kSize, name.substr(i, 1));
        const Rect ink = InkBounds(letters[i]);
        total += ink.right - ink.left + (i < 6 ? 5 : 0);
    }
    const int baseline = 112;
    int x = (639 - total) / 2;
    for (int i = 0; i < 7; ++i) {
        const Mask& m = letters[i];
        const Rect ink = InkBounds(m);
        const int mx = x - ink.left, my = baseline - m.baseline;
        const Rgb colour = ShapeColour(i);
        const Mask rim = Dilate(m, 3);
        DrawMask(s, rim, mx - 3 + 4, my - 3 + 5, {0, 0, 0}, {0, 0, 0}, 0, 0);
        DrawMask(s, rim, mx - 3, my - 3, Scale(colour, 70), Scale(colour, 50), 20, 120);
        DrawMask(s, m, mx, my, Mix(colour, kWhite, 170), Scale(colour, 215), baseline - 66, baseline);
        x += ink.right - ink.left + 5;
    }
}

}  // namespace

Surface DrawTitle() {
    Surface s = CreateSurface(639, 390);

    // The floor: a row of wall stone, the same material as the field's border.
    for (int x = 0; x < 639; x += 26) DrawWallTile(s, x, 364);

    static constexpr Placed kLeft[] = {
        {17, 0, 6}, {6, 0, 4}, {4, 1, 5}, {18, 3, 5}, {18, 5, 5}, {8, 4, 4}, {14, 0, 3}, {16, 6, 2}, {12, 2, 0},
    };
    static constexpr Placed kRight[] = {
        {0, 0, 6}, {17, 3, 6}, {16, 6, 4}, {12, 1, 5}, {8, 4, 5}, {18, 2, 3}, {15, -1, 2}, {9, 5, 0},
    };
    DrawStack(s, 8, 364, kLeft, static_cast<int>(std::size(kLeft)));
    DrawStack(s, 639 - 8 - 8 * 18, 364, kRight, static_cast<int>(std::size(kRight)));

    DrawName(s);
    const Mask tagline = RenderText(fonts::kBold, 13, "FILL EVERY CELL", 3);
    DrawInkCentred(s, tagline, {0, 128, 639, 144}, palette::kLabel, Scale(palette::kLabel, 200));

    // A thin frame around the menu column only; the black around it stays black.
    RoundFrame(s, {kMenuX - 12, 156, kMenuX + kItemWidth + 12, 334}, 10, 1, palette::kPanelLine);

    static const std::array<std::string, 5> kItems = {"PLAY", "EDIT", "OPEN", "SAVE", "QUIT"};
    for (int i = 1; i <= 5; ++i) {
        DrawItem(s, kMenuX, i, kItems[i - 1], false);
        DrawItem(s, kNormalX, i, kItems[i - 1], false);
        DrawItem(s, kHighlightX, i, kItems[i - 1], true);
    }
    return s;
}
