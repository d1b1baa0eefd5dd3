// The two piece sheets: solid sprites and outline sprites in one shared layout.
#include "core/pieces.h"
#include "tools/art/blocks.h"
#include "tools/art/pictures.h"

namespace {

constexpr int kSheet = 260;

int PieceAt(int column, int row) {
    if (column < 0 || row < 0 || column > 9 || row > 9) return -1;
    return pieceSheetCells[row][column];
}

// Each piece appears once in the sheet, so a neighbour cell with the same index is a
// cell of the same piece.
Neighbours NeighboursIn(int column, int row) {
    const int k = PieceAt(column, row);
    auto same = [&](int dc, int dr) { return PieceAt(column + dc, row + dr) == k; };
    return {same(-1, 0), same(1, 0), same(0, -1), same(0, 1), same(-1, -1), same(1, -1), same(-1, 1), same(1, 1)};
}

}  // namespace

Surface DrawBlockSheet() {
    Surface s = CreateSurface(kSheet, kSheet);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const int k = PieceAt(column, row);
            if (k >= 0) DrawPieceCell(s, 26 * column, 26 * row, NeighboursIn(column, row), ShapeColour(ShapeOf(k)));
        }
    return s;
}

Surface DrawEmptyBlockSheet() {
    Surface s = CreateSurface(kSheet, kSheet);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const int k = PieceAt(column, row);
            if (k >= 0) DrawOutlineCell(s, 26 * column, 26 * row, NeighboursIn(column, row), OutlineMask(ShapeOf(k)));
        }
    return s;
}
