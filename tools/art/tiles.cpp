// The field's cells, the panel's keys and the counter frame.
#include "tools/art/tiles.h"

#include <utility>

#include "tools/art/font.h"
#include "tools/art/palette.h"

void DrawFreeCell(Surface& s, int x, int y) {
    Fill(s, {x, y, x + 26, y + 26}, palette::kCell);
    // Recessed: dark along the top and left, a faint light line along the bottom and right.
    Fill(s, {x, y, x + 26, y + 1}, palette::kCellDark);
    Fill(s, {x, y, x + 1, y + 26}, palette::kCellDark);
    Fill(s, {x + 1, y + 25, x + 26, y + 26}, palette::kCellLight);
    Fill(s, {x + 25, y + 1, x + 26, y + 26}, palette::kCellLight);
    Put(s, x + 12, y + 12, palette::kCellLight);
    Put(s, x + 13, y + 13, palette::kCellLight);
    Put(s, x + 12, y + 13, palette::kCellLight);
    Put(s, x + 13, y + 12, palette::kCellLight);
}

void DrawWallTile(Surface& s, int x, int y) {
    // Every channel stays below 128, so the ghost, which flips the top bit, turns the
    // whole stone uniformly lighter instead of into streaks of clashing colours.
    const Rgb stone = palette::kStone;
    const Rgb grain{72, 78, 93};
    const Rgb top{116, 122, 127};
    const Rgb left{100, 106, 120};
    const Rgb bottom{50, 54, 66};
    const Rgb right{62, 66, 80};
    const Rgb mortar{36, 39, 48};
    for (int j = 0; j < 26; ++j)
        for (int i = 0; i < 26; ++i) {
            Rgb p = stone;
            // A faint diagonal grain, the same in every tile so the ring joins up.
            if ((i + 2 * j) % 7 == 0) p = grain;
            if (i == 25 || j == 25)
                p = mortar;
            else if (j <= 1 && i < 25 - j)
                p = top;
            else if (i <= 1 && j < 25 - i)
                p = left;
            else if (j >= 23)
                p = bottom;
            else if (i >= 23)
                p = right;
            Put(s, x + i, y + j, p);
        }
    // Four rivets.
    for (const auto& [cx, cy] : {std::pair{6, 6}, std::pair{18, 6}, std::pair{6, 18}, std::pair{18, 18}}) {
        Put(s, x + cx, y + cy, {122, 126, 127});
        Put(s, x + cx + 1, y + cy, {66, 70, 84});
        Put(s, x + cx, y + cy + 1, {66, 70, 84});
        Put(s, x + cx + 1, y + cy + 1, {44, 47, 58});
    }
}

void DrawKey(Surface& s, Rect r, const std::string& glyph, int glyphSize, const std::string& label, Rgb face,
             Rgb glyphColour) {
    Key(s, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 7, face);
    const Mask g = RenderText(fonts::kSymbols, glyphSize, glyph);
    const Mask t = RenderText(fonts::kBold, 10, label, 1);
    const Rect glyphBox{r.left, r.top + 3, r.right, r.bottom - 14};
    DrawInkCentred(s, Dilate(g, 1), glyphBox, Scale(face, 110), Scale(face, 110), 0, 1);
    DrawInkCentred(s, g, glyphBox, Mix(glyphColour, kWhite, 100), glyphColour);
    const Rect labelBox{r.left, r.bottom - 15, r.right, r.bottom - 5};
    const Rgb labelColour = Mix(glyphColour, face, 70);
    DrawInkCentred(s, t, labelBox, labelColour, labelColour);
}

void DrawCounterFrame(Surface& s, int x, int y) {
    // Square, so that it sits equally well on the panel and in the black control well.
    Fill(s, {x, y, x + 30, y + 30}, palette::kCounterRim);
    Fill(s, {x + 1, y + 1, x + 29, y + 29}, Scale(palette::kCounterRim, 150));
    FillVertical(s, {x + 2, y + 2, x + 28, y + 28}, palette::kCounter,
                 Mix(palette::kCounter, palette::kCounterRim, 60));
}
