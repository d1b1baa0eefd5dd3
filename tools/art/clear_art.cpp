// The clear banner. It is ORed onto the field, so its background is black and its
// picture is bright: black adds nothing, and bright colours stay bright over any cell.
#include <algorithm>

#include "tools/art/font.h"
#include "tools/art/pictures.h"

Surface DrawClearBanner() {
    Surface s = CreateSurface(227, 68);
    const Rgb cyan{90, 220, 255};
    const Rgb gold{255, 214, 70};
    // Two bars above and below the word, fading out at their ends.
    for (int x = 6; x < 221; ++x) {
        const int fromEnd = std::min(x - 6, 220 - x);
        const int t = fromEnd >= 40 ? 256 : fromEnd * 256 / 40;
        for (int y : {3, 4, 63, 64}) Put(s, x, y, Scale(cyan, t));
        for (int y : {5, 62}) Put(s, x, y, Scale(cyan, t / 2));
    }
    const Mask word = RenderText(fonts::kHeavy, 52, "CLEAR!", 2);
    const Rect box{0, 8, 227, 62};
    // A dim glow first, then the word itself.
    DrawInkCentred(s, Dilate(word, 2), box, {70, 40, 0}, {90, 30, 0}, 0, 1);
    DrawInkCentred(s, word, box, {255, 250, 220}, gold, 0, 1);
    const Mask star = RenderText(fonts::kSymbols, 16, "\u2605");
    DrawInkCentred(s, star, {0, 8, 30, 62}, kWhite, cyan);
    DrawInkCentred(s, star, {197, 8, 227, 62}, kWhite, cyan);
    return s;
}
