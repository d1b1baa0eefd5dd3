// The look of a piece: one colour per shape, bevelled cells, the ghost's outline,
// and small icons. Shared by the piece sheets, the panel, the title and the icons.
#pragma once

#include "core/pieces.h"
#include "tools/art/canvas.h"

// 0 J, 1 L, 2 T, 3 Z, 4 S, 5 I, 6 O.
int ShapeOf(PieceIndex k);
Rgb ShapeColour(int shape);

// True when box cell (column, row) belongs to piece k.
bool PieceHasCell(PieceIndex k, int column, int row);

// A bevelled block of size x size pixels with its top-left at (x, y).
void DrawBlockCell(Surface& s, int x, int y, int size, Rgb colour);

// Neighbours of a cell that belong to the same piece, for outlines.
struct Neighbours {
    bool left, right, up, down;
    bool upLeft, upRight, downLeft, downRight;
};

// One 26-pixel cell of a placed piece: the rim and the bevel run only along the
// piece's own edge, and cells of one piece meet in a faint groove, so two pieces of
// one colour side by side show a dark double line between them where the cells of
// a single piece show a light seam. (x, y) is the cell's top-left in the sheet.
void DrawPieceCell(Surface& s, int x, int y, Neighbours n, Rgb colour);

// One 26-pixel cell of a piece outline: a band along the piece's own edge and a
// sparse hatch inside, everything else black. XORed onto the field it shifts every
// channel by about half its range, so it reads over any colour; copied plainly it
// is a pale outline on black. (x, y) is the cell's top-left in the sheet; the hatch
// follows sheet coordinates so that it runs on unbroken across a piece.
void DrawOutlineCell(Surface& s, int x, int y, Neighbours n, Rgb mask);
// The XOR mask colour of a shape's outline.
Rgb OutlineMask(int shape);

// Piece k drawn whole with cells of `cell` pixels, centred in `box`.
void DrawPieceIcon(Surface& s, PieceIndex k, Rect box, int cell);
