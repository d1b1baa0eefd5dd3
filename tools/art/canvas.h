// Drawing helpers for the art generator: colours, blends, boxes, bevels and
// anti-aliased rounded rectangles, all in integer arithmetic so that every
// build draws the same pixels.
#pragma once

#include <cstdint>

#include "draw/surface.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

COLORREF ToColour(Rgb c);
Rgb FromColour(COLORREF c);
// a + (b - a) * t / 256, t in 0..256.
Rgb Mix(Rgb a, Rgb b, int t);
// Each channel times t / 256.
Rgb Scale(Rgb c, int t);
Rgb Xor(Rgb a, Rgb b);

void Put(Surface& s, int x, int y, Rgb c);
Rgb Get(const Surface& s, int x, int y);
// Lays c over the pixel with opacity alpha (0..255).
void Blend(Surface& s, int x, int y, Rgb c, int alpha);

void Fill(Surface& s, Rect r, Rgb c);
// Top row `top`, bottom row `bottom`, rows in between interpolated.
void FillVertical(Surface& s, Rect r, Rgb top, Rgb bottom);

// A rounded rectangle with radius `radius`, edges anti-aliased (4 x 4 samples a pixel).
void FillRound(Surface& s, Rect r, int radius, Rgb c);
void FillRoundVertical(Surface& s, Rect r, int radius, Rgb top, Rgb bottom);
// A ring of width `width` along the inside of the rounded rectangle.
void RoundFrame(Surface& s, Rect r, int radius, int width, Rgb c);

// A raised key: dark rim, light top edge, gradient face.
void Key(Surface& s, Rect r, int radius, Rgb face);
