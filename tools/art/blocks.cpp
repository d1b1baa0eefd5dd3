// Drawing the pieces: cells, bevels, outlines and the ghost.
#include "tools/art/blocks.h"

#include <algorithm>

#include "core/field_bits.h"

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
        {58, 110, 238},  // J: blue
        {246, 138, 36},  // L: orange
        {168, 82, 226},  // T: violet
        {232, 58, 72},   // Z: red
        {64, 200, 92},   // S: green
        {34, 196, 232},  // I: cyan
        {246, 206, 44},  // O: yellow
    };
    return kColours[shape];
}

bool PieceHasCell(PieceIndex k, int column, int row) {
    if (column < 0 || column > 3 || row < 0 || row > 3) return false;
    return BoxRowHas(pieceRows[k][row], column);
}

namespace {

// The tones of a bevelled block of one colour.
struct Bevel {
    Rgb rim, light, side, dark, shade;
};

Bevel BevelOf(Rgb c) { return {Scale(c, 92), Mix(c, kWhite, 140), Mix(c, kWhite, 64), Scale(c, 150), Scale(c, 185)}; }

// The face, a little lighter at the top; t runs 0..256 from top to bottom.
Rgb FaceAt(Rgb c, int t) { return Mix(Mix(c, kWhite, 36), Scale(c, 236), t); }

enum class Side { None, Top, Left, Bottom, Right };

Rgb BandColour(const Bevel& b, Side side) {
    switch (side) {
    case Side::Top: return b.light;
    case Side::Left: return b.side;
    case Side::Bottom: return b.dark;
    default: return b.shade;
    }
}

}  // namespace

void DrawBlockCell(Surface& s, int x, int y, int size, Rgb c) {
    const int bevel = size >= 20 ? 3 : 1;
    const Bevel b = BevelOf(c);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            Rgb p;
            const int fromLeft = i - 1, fromTop = j - 1, fromRight = size - 2 - i, fromBottom = size - 2 - j;
            const int nearest = std::min({fromLeft, fromTop, fromRight, fromBottom});
            if (i == 0 || j == 0 || i == size - 1 || j == size - 1) {
                p = b.rim;
            } else if (nearest < bevel) {
                // The band belongs to the edge it is closest to; ties go to top and
                // left, which gives the usual mitred corners.
                if (fromTop == nearest)
                    p = b.light;
                else if (fromLeft == nearest)
                    p = b.side;
                else if (fromBottom == nearest)
                    p = b.dark;
                else
                    p = b.shade;
            } else {
                const int inner = size - 2 - 2 * bevel;
                p = FaceAt(c, inner > 1 ? (j - 1 - bevel) * 256 / (inner - 1) : 0);
            }
            Put(s, x + i, y + j, p);
        }
}

void DrawPieceCell(Surface& s, int x, int y, Neighbours n, Rgb c) {
    constexpr int kSize = 26;
    constexpr int kBevel = 3;
    const Bevel b = BevelOf(c);
    // Whether cell-local pixel (i, j), which may lie in a neighbouring cell, is part
    // of the piece.
    auto inside = [&](int i, int j) {
        const int cx = i < 0 ? -1 : i >= kSize ? 1 : 0;
        const int cy = j < 0 ? -1 : j >= kSize ? 1 : 0;
        if (cx == 0 && cy == 0) return true;
        if (cy == 0) return cx < 0 ? n.left : n.right;
        if (cx == 0) return cy < 0 ? n.up : n.down;
        if (cy < 0) return cx < 0 ? n.upLeft : n.upRight;
        return cx < 0 ? n.downLeft : n.downRight;
    };
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            // The nearest edge of the piece within the rim and the bevel; ties go to
            // top, left, bottom, right, which mitres the outer corners.
            Side side = Side::None;
            int distance = 0;
            for (int d = 1; d <= kBevel + 1 && side == Side::None; ++d) {
                distance = d;
                if (!inside(i, j - d))
                    side = Side::Top;
                else if (!inside(i - d, j))
                    side = Side::Left;
                else if (!inside(i, j + d))
                    side = Side::Bottom;
                else if (!inside(i + d, j))
                    side = Side::Right;
                else {
                    // An inner corner: the band of whichever edge the pixel lines up
                    // with carries on round it.
                    const struct {
                        int sx, sy, dx, dy;
                        Side vertical, horizontal;
                    } corners[] = {
                        {-1, -1, i + 1, j + 1, Side::Top, Side::Left},
                        {1, -1, kSize - i, j + 1, Side::Top, Side::Right},
                        {-1, 1, i + 1, kSize - j, Side::Bottom, Side::Left},
                        {1, 1, kSize - i, kSize - j, Side::Bottom, Side::Right},
                    };
                    for (const auto& k : corners)
                        if (!inside(i + k.sx * d, j + k.sy * d)) {
                            side = k.dx <= k.dy ? k.vertical : k.horizontal;
                            break;
                        }
                }
            }
            Rgb p;
            if (side != Side::None) {
                p = distance == 1 ? b.rim : BandColour(b, side);
            } else {
                p = FaceAt(c, j * 256 / (kSize - 1));
                // The groove between two cells of the piece: a dark line on the
                // right and bottom of a cell, a light one on the left and top.
                if ((i == kSize - 1 && n.right) || (j == kSize - 1 && n.down))
                    p = Scale(p, 224);
                else if ((i == 0 && n.left) || (j == 0 && n.up))
                    p = Mix(p, kWhite, 48);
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
            bool band =
                (nearLeft && !n.left) || (nearRight && !n.right) || (nearTop && !n.up) || (nearBottom && !n.down);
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
