// The pieces relative to their first cell in reading order, derived from the catalogue.
#include "author/first_cell_shapes.h"

#include "core/pieces.h"

namespace {

// Finds each piece's topmost, then leftmost cell and shifts all four cells to put it at (0, 0);
// the resulting table is built once and shared by all callers.
std::array<FirstCellShape, kPieceCount> MakeShapes() {
    std::array<FirstCellShape, kPieceCount> shapes{};
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        std::int32_t x[4] = {0}, y[4] = {0};  // cell 0 is the anchor
        for (int i = 0; i < 3; ++i) {
            x[i + 1] = pieceOffsets[k][i].dx;
            y[i + 1] = pieceOffsets[k][i].dy;
        }
        int first = 0;
        for (int i = 1; i < 4; ++i)
            if (y[i] < y[first] || (y[i] == y[first] && x[i] < x[first])) first = i;
        for (int i = 0; i < 4; ++i) {
            // The catalogue's order is kept, so the (0, 0) entry may sit at any index.
            shapes[k].dx[i] = x[i] - x[first];
            shapes[k].dy[i] = y[i] - y[first];
        }
        // With the first cell at (-1, 0), the anchor lies at (1, 0) from it.
        shapes[k].anchorDx = -x[first];
        shapes[k].anchorDy = -y[first];
    }
    return shapes;
}

}  // namespace

const std::array<FirstCellShape, kPieceCount>& FirstCellShapes() {
    // Built on the first call, which C++ makes safe across threads; the reference stays valid
    // until program exit.
    static const std::array<FirstCellShape, kPieceCount> shapes = MakeShapes();
    return shapes;
}
