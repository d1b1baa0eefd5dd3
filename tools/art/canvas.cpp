// The art generator's canvas: colours, blends, boxes and bevels.
#include "tools/art/canvas.h"

#include <algorithm>

namespace {

int Clamp(int v) { return std::clamp(v, 0, 255); }

// How many of the 16 samples of pixel (x, y) lie inside the rounded rectangle.
int RoundCoverage(Rect r, int radius, int x, int y) {
    // Works in eighths of a pixel. The samples lie at 1, 3, 5 and 7 eighths, so they never fall
    // exactly on a whole-pixel edge.
    int inside = 0;
    const int rad8 = 8 * radius;
    for (int j = 0; j < 4; ++j) {
        const int sy = 8 * y + 2 * j + 1;
        if (sy < 8 * r.top || sy >= 8 * r.bottom) continue;
        for (int i = 0; i < 4; ++i) {
            const int sx = 8 * x + 2 * i + 1;
            if (sx < 8 * r.left || sx >= 8 * r.right) continue;
            // Finds the nearest point of the rectangle shrunk by the radius; away from the corners
            // dx or dy is 0 and the sample passes. With radius 1, the corner pixel of a large box
            // loses the samples at distances (7, 7), (7, 5) and (5, 7), leaving 13 of 16.
            int cx = sx, cy = sy;
            if (sx < 8 * r.left + rad8) cx = 8 * r.left + rad8;
            if (sx > 8 * r.right - rad8) cx = 8 * r.right - rad8;
            if (sy < 8 * r.top + rad8) cy = 8 * r.top + rad8;
            if (sy > 8 * r.bottom - rad8) cy = 8 * r.bottom - rad8;
            const int dx = sx - cx, dy = sy - cy;
            if (dx * dx + dy * dy <= rad8 * rad8) ++inside;
        }
    }
    return inside;
}

// Clips to the surface and asks for the colour by row, so flat and graded fills share the same
// edge smoothing. Coverage 13 becomes alpha 207 and 16 becomes 255, which is opaque.
template <typename ColourAt>
void PaintRound(Surface& s, Rect r, int radius, ColourAt colourAt) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, s.width); ++x) {
            const int cover = RoundCoverage(r, radius, x, y);
            if (cover > 0) Blend(s, x, y, colourAt(y), cover * 255 / 16);
        }
}

}  // namespace

// Red goes in the low byte: {1, 2, 3} gives 0x030201. Clamping keeps an oversized channel from
// spilling into its neighbour.
COLORREF ToColour(Rgb c) {
    return static_cast<COLORREF>(Clamp(c.r)) | static_cast<COLORREF>(Clamp(c.g)) << 8 |
           static_cast<COLORREF>(Clamp(c.b)) << 16;
}

Rgb FromColour(COLORREF c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// t = 0 gives a and t = 256 gives b. The result is not clamped, so t should stay within that
// range.
Rgb Mix(Rgb a, Rgb b, int t) {
    return {a.r + ((b.r - a.r) * t) / 256, a.g + ((b.g - a.g) * t) / 256, a.b + ((b.b - a.b) * t) / 256};
}

// 256 leaves the colour as it is; larger values brighten it up to the clamp at 255.
Rgb Scale(Rgb c, int t) { return {Clamp(c.r * t / 256), Clamp(c.g * t / 256), Clamp(c.b * t / 256)}; }

Rgb Xor(Rgb a, Rgb b) { return {a.r ^ b.r, a.g ^ b.g, a.b ^ b.b}; }

void Put(Surface& s, int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.Row(y)[x] = ToColour(c);
}

// Has no bounds check, unlike Put, so the pixel must lie on the surface; Blend tests that before
// calling.
Rgb Get(const Surface& s, int x, int y) { return FromColour(s.Row(y)[x]); }

void Blend(Surface& s, int x, int y, Rgb c, int alpha) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || alpha <= 0) return;
    if (alpha >= 255) {
        Put(s, x, y, c);
        return;
    }
    const Rgb d = Get(s, x, y);
    // Adding 127 rounds to nearest: 100 over 0 at alpha 127 gives 50, where plain division would
    // give 49.
    Put(s, x, y,
        {(c.r * alpha + d.r * (255 - alpha) + 127) / 255, (c.g * alpha + d.g * (255 - alpha) + 127) / 255,
         (c.b * alpha + d.b * (255 - alpha) + 127) / 255});
}

void Fill(Surface& s, Rect r, Rgb c) { FillBox(s, r, ToColour(c)); }

void FillVertical(Surface& s, Rect r, Rgb top, Rgb bottom) {
    const int h = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour: five rows get 0, 64,
        // 128, 192 and 256. A single row takes the top colour and avoids dividing by zero.
        const int t = h > 1 ? (y - r.top) * 256 / (h - 1) : 0;
        Fill(s, {r.left, y, r.right, y + 1}, Mix(top, bottom, t));
    }
}

void FillRound(Surface& s, Rect r, int radius, Rgb c) {
    PaintRound(s, r, radius, [&](int) { return c; });
}

void FillRoundVertical(Surface& s, Rect r, int radius, Rgb top, Rgb bottom) {
    const int h = r.bottom - r.top;
    PaintRound(s, r, radius, [&](int y) { return Mix(top, bottom, h > 1 ? (y - r.top) * 256 / (h - 1) : 0); });
}

void RoundFrame(Surface& s, Rect r, int radius, int width, Rgb c) {
    const Rect inner{r.left + width, r.top + width, r.right - width, r.bottom - width};
    const int innerRadius = std::max(radius - width, 0);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, s.width); ++x) {
            // The ring is the outer coverage minus the inner one, which smooths both edges: 16 - 4
            // leaves 12, alpha 191.
            const int cover = RoundCoverage(r, radius, x, y) - RoundCoverage(inner, innerRadius, x, y);
            if (cover > 0) Blend(s, x, y, c, cover * 255 / 16);
        }
}

// Paints three layers from the outside in, each covering the middle of the last, so their order
// matters. The top face stops 3 pixels above the bottom but 2 from the other sides, leaving a
// thicker lower edge. A radius that drops below 0 here gives square corners.
void Key(Surface& s, Rect r, int radius, Rgb face) {
    FillRound(s, r, radius, Scale(face, 90));
    const Rect rim{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FillRoundVertical(s, rim, radius - 1, Mix(face, kWhite, 110), Scale(face, 150));
    const Rect top{r.left + 2, r.top + 2, r.right - 2, r.bottom - 3};
    FillRoundVertical(s, top, radius - 2, Mix(face, kWhite, 40), Scale(face, 215));
}
