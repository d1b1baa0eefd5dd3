// The misc sheet: the two stage-select highlights, the thumbnail cell and the four
// editor buttons.
#include <algorithm>

#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/thumbnail.h"
#include "tools/art/tiles.h"

namespace {

// The highlights are XORed onto a thumbnail cell. Over the cell's frame, whose colour
// is known, the mask gives exactly the wanted colour. Inside, the wall area holds
// black or the grey 0x646464 of the walls, and the mask is chosen to stand out from
// both: 0x9B, for one, turns black into 0x9B and the grey into 0xFF.
Rgb HighlightMask(int x, int y, Rgb onFrame, Rgb inside) {
    const bool wallArea = x >= 2 && y >= 2 && x < kThumbWidth - 2 && y < kThumbHeight - 2;
    return wallArea ? inside : Xor(onFrame, ThumbnailColour(x, y));
}

int EdgeDistance(int x, int y) { return std::min({x, y, kThumbWidth - 1 - x, kThumbHeight - 1 - y}); }

// Current stage: a solid gold ring, four pixels wide.
void DrawCurrentHighlight(Surface& s, int left) {
    const Rgb gold{255, 206, 60};
    const Rgb inside{0xDB, 0xB0, 0x30};
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x) {
            const int edge = EdgeDistance(x, y);
            if (edge < 4) Put(s, left + x, y, HighlightMask(x, y, edge == 0 ? Scale(gold, 170) : gold, inside));
        }
}

// Pointer: sky-blue corner brackets, so it differs from the current stage's ring at a
// glance and both can be seen when they mark the same cell.
void DrawPointerHighlight(Surface& s, int left) {
    const Rgb sky{0x9B, 0xDB, 0xFF};
    constexpr int kArm = 15, kThick = 4;
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x) {
            const int dx = std::min(x, kThumbWidth - 1 - x), dy = std::min(y, kThumbHeight - 1 - y);
            const bool arm = (dx < kThick && dy < kArm) || (dy < kThick && dx < kArm);
            if (arm) Put(s, left + x, y, HighlightMask(x, y, sky, sky));
        }
}

}  // namespace

Surface DrawMiscSheet() {
    Surface s = CreateSurface(192, 104);
    DrawCurrentHighlight(s, 0);
    DrawPointerHighlight(s, 52);
    DrawThumbnailCell(s, 104, 0);
    DrawKey(s, {0, 56, 48, 104}, "\u279C", 22, "NEXT", {34, 104, 62}, {150, 255, 170});
    DrawKey(s, {48, 56, 96, 104}, "\u2714", 22, "FINISH", {34, 104, 62}, {150, 255, 170});
    DrawKey(s, {96, 56, 144, 104}, "\u2718", 22, "CLEAR", {124, 40, 48}, {255, 160, 160});
    DrawKey(s, {144, 56, 192, 104}, "\u270E", 22, "WRITE", {40, 72, 146}, {170, 205, 255});
    return s;
}
