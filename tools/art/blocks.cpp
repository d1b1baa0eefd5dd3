#include "tools/art/blocks.h"

#include <algorithm>

int ShapeOf(PieceIndex k) {
    if (k < 4) return 0;
    if (k < 8) return 1;
    if (k < 12) return 2;
    if (k < 14) return 3;
    if (k < 16) return 4;
    if (k < 18) return 5;
    return 6;
}

Rgb ShapeColour(int shape) {
    static constexpr Rgb kColours[7] = {
        {58, 110, 238},   // J: blue
        {246, 138, 36},   // L: orange
        {168, 82, 226},   // T: violet
        {232, 58, 72},    // Z: red
        {64, 200, 92},    // S: green
        {34, 196, 232},   // I: cyan
        {246, 206, 44},   // O: yellow
    };
    return kColours[shape];
}

bool PieceHasCell(PieceIndex k, int column, int row) {
    if (column < 0 || column > 3 || row < 0 || row > 3) return false;
    return (pieceRows[k][row] >> (3 - column)) & 1;
}

void DrawBlockCell(Surface& s, int x, int y, int size, Rgb c) {
    const int bevel = size >= 20 ? 3 : 1;
    const Rgb rim = Scale(c, 92);
    const Rgb light = Mix(c, kWhite, 140);
    const Rgb side = Mix(c, kWhite, 64);
    const Rgb dark = Scale(c, 150);
    const Rgb shade = Scale(c, 185);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            Rgb p;
            const int fromLeft = i - 1, fromTop = j - 1, fromRight = size - 2 - i, fromBottom = size - 2 - j;
            const int nearest = std::min({fromLeft, fromTop, fromRight, fromBottom});
            if (i == 0 || j == 0 || i == size - 1 || j == size - 1) {
                p = rim;
            } else if (nearest < bevel) {
                // The band belongs to the edge it is closest to; ties go to top and
                // left, which gives the usual mitred corners.
                if (fromTop == nearest) p = light;
                else if (fromLeft == nearest) p = side;
                else if (fromBottom == nearest) p = dark;
                else p = shade;
            } else {
                // Face: a little lighter at the top.
                const int inner = size - 2 - 2 * bevel;
                const int t = inner > 1 ? (j - 1 - bevel) * 256 / (inner - 1) : 0;
                p = Mix(Mix(c, kWhite, 36), Scale(c, 236), t);
            }
            Put(s, x + i, y + j, p);
        }
}

Rgb OutlineMask(int shape) {
    const Rgb c = ShapeColour(shape);
    // The top bit of every channel flips, so the ghost moves each channel by at
    // least 128 - 31 levels; the low bits give each shape a tint of its own.
    return {0x80 | (c.r >> 3), 0x80 | (c.g >> 3), 0x80 | (c.b >> 3)};
}

void DrawOutlineCell(Surface& s, int x, int y, Neighbours n, Rgb mask) {
    constexpr int kSize = 26;
    constexpr int kBand = 3;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const bool nearLeft = i < kBand, nearRight = i >= kSize - kBand;
            const bool nearTop = j < kBand, nearBottom = j >= kSize - kBand;
            bool band = (nearLeft && !n.left) || (nearRight && !n.right) || (nearTop && !n.up) ||
                        (nearBottom && !n.down);
            // Inner corners: both sides belong to the piece but the diagonal does not.
            band = band || (nearLeft && nearTop && !n.upLeft) || (nearRight && nearTop && !n.upRight) ||
                   (nearLeft && nearBottom && !n.downLeft) || (nearRight && nearBottom && !n.downRight);
            const int sx = x + i, sy = y + j;
            const bool hatch = (sx + sy) % 6 == 0;
            Put(s, sx, sy, band || hatch ? mask : kBlack);
        }
}

void DrawPieceIcon(Surface& s, PieceIndex k, Rect box, int cell) {
    int minC = 4, maxC = -1, minR = 4, maxR = -1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (PieceHasCell(k, c, r)) {
                minC = std::min(minC, c);
                maxC = std::max(maxC, c);
                minR = std::min(minR, r);
                maxR = std::max(maxR, r);
            }
    const int w = (maxC - minC + 1) * cell, h = (maxR - minR + 1) * cell;
    const int ox = box.left + (box.right - box.left - w) / 2;
    const int oy = box.top + (box.bottom - box.top - h) / 2;
    for (int r = minR; r <= maxR; ++r)
        for (int c = minC; c <= maxC; ++c)
            if (PieceHasCell(k, c, r))
                DrawBlockCell(s, ox + (c - minC) * cell, oy + (r - minR) * cell, cell, ShapeColour(ShapeOf(k)));
}
