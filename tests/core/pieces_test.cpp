// The piece catalogue: shapes, row masks and sprite rectangles agree.
#include "core/pieces.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Checks the catalogue's tables against each other by turning each description of a piece into a
// set of cells and comparing the sets. Row masks and pixel rectangles go through the two helpers,
// while offsets are added to the anchor's box cell (1, 1). No game state or drawing is involved,
// so a failure points at the table data.
std::set<std::pair<int, int>> CellsFromRows(int k) {
    std::set<std::pair<int, int>> cells;
    // The mask's bit 8 is the leftmost column, so a row value of 6 gives columns 1 and 2.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (pieceRows[k][row] & (8 >> col)) cells.insert({col, row});
    return cells;
}

// Right and bottom are exclusive: left 26 and right 78 visit x = 26 and 52, which are columns 1
// and 2.
std::set<std::pair<int, int>> CellsOfRect(const Rect& r) {
    std::set<std::pair<int, int>> cells;
    for (int y = r.top; y < r.bottom; y += 26)
        for (int x = r.left; x < r.right; x += 26) cells.insert({x / 26, y / 26});
    return cells;
}

}  // namespace

TEST(PieceCatalogue, RowsMatchAnchorAndOffsets) {
    for (int k = 0; k < 19; ++k) {
        std::set<std::pair<int, int>> fromOffsets{{1, 1}};
        for (const Offset& o : pieceOffsets[k]) fromOffsets.insert({1 + o.dx, 1 + o.dy});
        // A set swallows duplicates, so a repeated offset or one equal to (0, 0) leaves fewer than
        // four cells.
        EXPECT_EQ(fromOffsets.size(), 4u) << "piece " << k;
        EXPECT_EQ(CellsFromRows(k), fromOffsets) << "piece " << k;
    }
}

TEST(PieceCatalogue, SpriteDestinationsCoverExactlyThePieceCells) {
    for (int k = 0; k < 19; ++k) {
        for (const Rect& d : pieceSpriteDst[k]) {
            // Edges must lie on cell borders, or CellsOfRect would count partly covered cells
            // wrongly.
            EXPECT_EQ(d.left % 26, 0);
            EXPECT_EQ(d.top % 26, 0);
            EXPECT_EQ(d.right % 26, 0);
            EXPECT_EQ(d.bottom % 26, 0);
        }
        const auto a = CellsOfRect(pieceSpriteDst[k][0]);
        const auto b = CellsOfRect(pieceSpriteDst[k][1]);
        std::set<std::pair<int, int>> both = a;
        both.insert(b.begin(), b.end());
        // The sizes add up only when the two rectangles share no cell.
        EXPECT_EQ(both.size(), a.size() + b.size()) << "piece " << k << " rectangles overlap";
        EXPECT_EQ(both, CellsFromRows(k)) << "piece " << k;
    }
}

TEST(PieceCatalogue, SpritesNeverScaleAndShareOneBoxOrigin) {
    for (int k = 0; k < 19; ++k) {
        for (int j = 0; j < 2; ++j) {
            const Rect& s = pieceSpriteSrc[k][j];
            const Rect& d = pieceSpriteDst[k][j];
            EXPECT_EQ(s.right - s.left, d.right - d.left) << k;
            EXPECT_EQ(s.bottom - s.top, d.bottom - d.top) << k;
        }
        // Source minus destination is where the box's corner lies on the sheet; both parts must
        // give the same point.
        EXPECT_EQ(pieceSpriteSrc[k][0].left - pieceSpriteDst[k][0].left,
                  pieceSpriteSrc[k][1].left - pieceSpriteDst[k][1].left)
            << k;
        EXPECT_EQ(pieceSpriteSrc[k][0].top - pieceSpriteDst[k][0].top,
                  pieceSpriteSrc[k][1].top - pieceSpriteDst[k][1].top)
            << k;
    }
}

// Every sheet cell a sprite reads belongs to that piece in the sheet table, and every
// drawn cell of the table is read by its piece's sprites.
TEST(PieceCatalogue, SpriteSourcesAgreeWithTheSheetTable) {
    // Holds the piece that reads each sheet cell; -1 means none, which the table must also use for
    // blank cells.
    std::array<std::array<int, 10>, 10> readBy;
    for (auto& row : readBy) row.fill(-1);
    for (int k = 0; k < 19; ++k)
        for (const Rect& s : pieceSpriteSrc[k])
            for (const auto& [col, row] : CellsOfRect(s)) {
                // Must stop the test here, since the next lines index the array with these values.
                ASSERT_TRUE(col >= 0 && col < 10 && row >= 0 && row < 10) << "piece " << k;
                EXPECT_EQ(readBy[row][col], -1) << "cell read twice";
                readBy[row][col] = k;
            }
    int drawn = 0;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            EXPECT_EQ(readBy[row][col], pieceSheetCells[row][col]) << "cell " << col << "," << row;
            drawn += pieceSheetCells[row][col] >= 0;
        }
    // 19 pieces of four cells each.
    EXPECT_EQ(drawn, 76);
}
