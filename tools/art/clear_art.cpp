// The clear banner. It is ORed onto the field, so its background is black and its
// word is plain white without anti-aliased edges: OR can only lighten, so white
// stays white over every cell, and where the animation lays copies of the banner
// over it they add no new colours and no fringes, only more of the same ink. The
// letters are of a middle weight and set wide, so that their gaps and counters stay
// open when the last frames lay the word over itself a few pixels apart.
#include "tools/art/font.h"
#include "tools/art/pictures.h"

Surface DrawClearBanner() {
    Surface s = CreateSurface(227, 68);
    Mask word = RenderText(fonts::kSemiBold, 64, "CLEAR", 6);
    for (auto& a : word.alpha) a = a >= 128 ? 255 : 0;
    DrawInkCentred(s, word, {0, 0, 227, 68}, kWhite, kWhite);
    return s;
}
