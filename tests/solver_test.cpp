/*
 * Checks the stage solver from three sides: fields small or regular enough to count by hand, the
 * limits that cut a search short, and random fields counted a second time by a plain recursive
 * search. Pictures and short stock lists become the bit rows and count array that SolveStage
 * takes, and the tilings it returns are laid cell by cell against the field. Placements carry grid
 * coordinates that are 2 higher than the column and row numbers of the bit rows, so moving between
 * them adds or subtracts 2. Two further tests pin the conversion from wall bits and the order of
 * placements.
 */
#include "author/solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/pieces.h"

namespace {

// A field from a picture: rows top first, 'X' a free cell, anything else a wall.
FreeRows Field(const std::vector<std::string>& picture) {
    // Zeroed rows make all cells outside the picture walls, so a small picture is a closed region
    // in the top left corner. Column c is bit c: "XX.XX" gives 0x1B. The picture must not exceed
    // the field, since rows are indexed directly.
    FreeRows free{};
    for (std::size_t r = 0; r < picture.size(); ++r)
        for (std::size_t c = 0; c < picture[r].size(); ++c)
            if (picture[r][c] == 'X') free[r] = static_cast<std::uint16_t>(free[r] | (1u << c));
    return free;
}

// Pieces that are not listed stay at 0; a piece listed twice keeps its last count.
std::array<std::int32_t, kPieceCount> Stock(std::initializer_list<std::pair<int, int>> counts) {
    std::array<std::int32_t, kPieceCount> stock{};
    for (auto [piece, count] : counts) stock[piece] = count;
    return stock;
}

// The cells of a placed tiling, from the catalogue; a cell covered twice or off the
// free cells makes the tiling wrong.
bool TilingCovers(const std::vector<SolverPlacement>& tiling, const FreeRows& free) {
    FreeRows covered{};
    for (const SolverPlacement& p : tiling) {
        // The placement names the anchor cell; the catalogue holds the other three cells as
        // offsets from it.
        std::int32_t xs[4] = {p.gx, 0, 0, 0}, ys[4] = {p.gy, 0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            xs[i + 1] = p.gx + pieceOffsets[p.piece][i].dx;
            ys[i + 1] = p.gy + pieceOffsets[p.piece][i].dy;
        }
        for (int i = 0; i < 4; ++i) {
            const std::int32_t c = xs[i] - 2, r = ys[i] - 2;
            // This range test has to come first, because r indexes the rows and c is a shift count
            // just below.
            if (c < 0 || c >= kFieldColumns || r < 0 || r >= kFieldRows) return false;
            if ((free[r] >> c & 1) == 0 || (covered[r] >> c & 1) != 0) return false;
            covered[r] = static_cast<std::uint16_t>(covered[r] | (1u << c));
        }
    }
    // Overlaps and stray cells have already returned false, so what this comparison still catches
    // is a free cell left uncovered.
    return covered == free;
}

struct CountCase {
    const char* name;
    std::vector<std::string> picture;
    std::array<std::int32_t, kPieceCount> stock;
    std::int32_t tilings;  // with a limit high enough to count them all
};

const std::vector<std::string> kSquare4 = {"XXXX", "XXXX", "XXXX", "XXXX"};

TEST(SolverTest, CountsTilingsThatCanBeCountedByHand) {
    // The zero counts have different causes. Three O cover 12 of 16 cells, so the areas differ;
    // the regions of six and two cells match two O in area, but neither region can be filled by
    // pieces of four; 39 O have the right area for 13 rows, yet O pieces are two rows high and 13
    // is odd.
    const std::vector<CountCase> cases = {
        {"square, four O", kSquare4, Stock({{18, 4}}), 1},
        {"square, four horizontal I", kSquare4, Stock({{17, 4}}), 1},
        {"square, four vertical I", kSquare4, Stock({{16, 4}}), 1},
        // The two I stand in columns {0,1}, {2,3} or {0,3}; the O pair fills the rest.
        {"square, two vertical I and two O", kSquare4, Stock({{16, 2}, {18, 2}}), 3},
        {"square, two horizontal and two vertical I", kSquare4, Stock({{16, 2}, {17, 2}}), 0},
        {"2 x 4, J and its partner", {"XXXX", "XXXX"}, Stock({{0, 1}, {2, 1}}), 1},
        {"2 x 4, L and its partner", {"XXXX", "XXXX"}, Stock({{4, 1}, {6, 1}}), 1},
        {"2 x 4, two T", {"XXXX", "XXXX"}, Stock({{8, 1}, {10, 1}}), 0},
        {"two closed squares", {"XX.XX", "XX.XX"}, Stock({{18, 2}}), 1},
        {"regions of six and two cells", {"XXX.X", "XXX.X"}, Stock({{18, 2}}), 0},
        {"stock too small for the cells", kSquare4, Stock({{18, 3}}), 0},
        {"stock too large for the cells", kSquare4, Stock({{18, 5}}), 0},
        {"whole field, 39 horizontal I",
         std::vector<std::string>(13, "XXXXXXXXXXXX"), Stock({{17, 39}}), 1},
        {"whole field, 39 O cannot fit 13 rows",
         std::vector<std::string>(13, "XXXXXXXXXXXX"), Stock({{18, 39}}), 0},
        {"no free cells, no pieces", {}, Stock({}), 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FreeRows free = Field(c.picture);
        // The limit of 100 is above the largest expected count, 3, so the search has to run to its
        // end and list each tiling.
        const SolverResult result = SolveStage(free, c.stock, 100);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.tilings, c.tilings);
        // An ASSERT, because found[0] is read below and must exist.
        ASSERT_EQ(result.found.size(), static_cast<std::size_t>(c.tilings));
        for (const auto& tiling : result.found) EXPECT_TRUE(TilingCovers(tiling, free));
        if (c.tilings > 0) {
            EXPECT_TRUE(TilingCovers(result.found[0], free));
            // A tiling has to use up the whole stock, one placement for each piece.
            std::int32_t pieces = 0;
            for (std::int32_t t : c.stock) pieces += t;
            EXPECT_EQ(static_cast<std::int32_t>(result.found[0].size()), pieces);
        }
    }
}

TEST(SolverTest, StopsAtTheLimitAndTheNodeBudget) {
    const FreeRows free = Field(kSquare4);
    const auto stock = Stock({{16, 2}, {18, 2}});
    const SolverResult all = SolveStage(free, stock, 100);
    // The field has three tilings, so a limit of 2 ends the search early. Reaching the limit still
    // counts as complete, while running out of nodes, as in the call with a budget of 3, does not.
    const SolverResult two = SolveStage(free, stock, 2);
    EXPECT_EQ(two.tilings, 2);
    EXPECT_TRUE(two.complete);
    EXPECT_LT(two.nodes, all.nodes);

    const SolverResult cut = SolveStage(free, stock, 100, 3);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.nodes, 3);
}

TEST(SolverTest, MismatchedStockCostsNoSearch) {
    // Three O cover 12 cells and the square has 16, so the answer is known before a single node is
    // visited.
    const SolverResult result = SolveStage(Field(kSquare4), Stock({{18, 3}}), 2);
    EXPECT_EQ(result.nodes, 0);
    EXPECT_EQ(result.tilings, 0);
}

TEST(SolverTest, FreeRowsFollowTheWallBits) {
    std::int32_t walls[kFieldRows] = {};
    // Wall bits run the other way from free bits: column c is wall bit 14 - c but free bit c. A
    // wall in 0x4000 therefore clears bit 0 and leaves 0xFFE, and one in 0x0008 clears bit 11 and
    // leaves 0x7FF.
    walls[0] = 0x4000;   // leftmost column
    walls[1] = 0x0008;   // rightmost column
    walls[2] = 0x7FF8;   // the whole row
    const FreeRows free = FreeRowsFromWalls(walls);
    EXPECT_EQ(free[0], 0xFFE);
    EXPECT_EQ(free[1], 0x7FF);
    EXPECT_EQ(free[2], 0);
    EXPECT_EQ(free[3], 0xFFF);
    EXPECT_EQ(CountFreeCells(free), 156 - 12 - 2);
}

TEST(SolverTest, NaturalOrderRunsRowByRowThenLeftToRight) {
    const std::vector<SolverPlacement> order =
        NaturalOrder({{18, 5, 4}, {17, 3, 2}, {16, 2, 4}, {0, 9, 2}});
    // Sorted by gy, then gx: (3,2), (9,2), (2,4), (5,4). The piece number plays no part, as 17
    // comes before 0.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].piece, 17);
    EXPECT_EQ(order[1].piece, 0);
    EXPECT_EQ(order[2].piece, 16);
    EXPECT_EQ(order[3].piece, 18);
}

// A plain exact-cover count with none of the solver's shortcuts: it branches on the
// last free cell and tries every anchor of every piece over it.
std::int32_t NaiveCount(FreeRows& free, std::array<std::int32_t, kPieceCount>& stock) {
    std::int32_t r = kFieldRows - 1;
    while (r >= 0 && free[r] == 0) --r;
    // An empty field counts as one tiling without a look at the stock, so callers must pass a
    // stock whose area equals the free cells.
    if (r < 0) return 1;
    std::int32_t c = kFieldColumns - 1;
    while ((free[r] >> c & 1) == 0) --c;
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        if (stock[k] == 0) continue;
        // Exactly one cell of one piece covers (c, r) in any tiling, so trying each of the four
        // cells there counts a tiling once.
        for (int which = 0; which < 4; ++which) {
            // Put cell `which` of the piece on (c, r).
            std::int32_t dx[4] = {0}, dy[4] = {0};
            for (int i = 0; i < 3; ++i) {
                dx[i + 1] = pieceOffsets[k][i].dx;
                dy[i + 1] = pieceOffsets[k][i].dy;
            }
            std::int32_t xs[4], ys[4];
            bool fits = true;
            for (int i = 0; i < 4; ++i) {
                xs[i] = c + dx[i] - dx[which];
                ys[i] = r + dy[i] - dy[which];
                // Once fits is false the && chain stops, so a cell outside the field is never used
                // as an index.
                fits = fits && xs[i] >= 0 && xs[i] < kFieldColumns && ys[i] >= 0 && ys[i] < kFieldRows &&
                       (free[ys[i]] >> xs[i] & 1) != 0;
            }
            if (!fits) continue;
            for (int i = 0; i < 4; ++i) free[ys[i]] = static_cast<std::uint16_t>(free[ys[i]] & ~(1u << xs[i]));
            --stock[k];
            count += NaiveCount(free, stock);
            // Piece and cells go back after the recursion, so the next trial starts from the same
            // state and the caller's arguments end unchanged.
            ++stock[k];
            for (int i = 0; i < 4; ++i) free[ys[i]] = static_cast<std::uint16_t>(free[ys[i]] | (1u << xs[i]));
        }
    }
    return count;
}

TEST(SolverTest, AgreesWithAPlainCountOnRandomSmallFields) {
    // A fixed seed gives the same fields in each run, so a reported round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Four random pieces dropped without overlap into a 6 x 6 box: the field is
        // their cells and the stock their kinds, so there is at least one tiling.
        FreeRows free{};
        std::array<std::int32_t, kPieceCount> stock{};
        // The counter moves on only when a piece lands; an overlapping draw is thrown away and
        // drawn again.
        for (int placed = 0; placed < 4;) {
            const std::int32_t k = static_cast<std::int32_t>(random() % kPieceCount);
            const std::int32_t gx = 3 + static_cast<std::int32_t>(random() % 4);
            const std::int32_t gy = 3 + static_cast<std::int32_t>(random() % 4);
            std::int32_t xs[4] = {gx - 2}, ys[4] = {gy - 2};
            for (int i = 0; i < 3; ++i) {
                xs[i + 1] = gx - 2 + pieceOffsets[k][i].dx;
                ys[i + 1] = gy - 2 + pieceOffsets[k][i].dy;
            }
            bool clear = true;
            for (int i = 0; i < 4; ++i) clear = clear && (free[ys[i]] >> xs[i] & 1) == 0;
            if (!clear) continue;
            for (int i = 0; i < 4; ++i) free[ys[i]] = static_cast<std::uint16_t>(free[ys[i]] | (1u << xs[i]));
            ++stock[k];
            ++placed;
        }
        FreeRows scratch = free;
        auto stockCopy = stock;
        const std::int32_t expected = NaiveCount(scratch, stockCopy);
        // The limit must not be below the plain count, or the solver would stop early and the
        // totals would differ.
        const SolverResult result = SolveStage(free, stock, 1000);
        ASSERT_GE(expected, 1);
        ASSERT_EQ(result.tilings, expected) << "round " << round;
        for (const auto& tiling : result.found) EXPECT_TRUE(TilingCovers(tiling, free)) << "round " << round;
    }
}

}  // namespace
