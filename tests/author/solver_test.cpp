// The stage solver: tiling counts against a plain reference search, its cuts and budgets.
#include "author/solver.h"

#include <gtest/gtest.h>

#include "author/first_cell_shapes.h"
#include "author/solver_portfolio.h"
#include "author/tiling_check.h"
#include "tests/support/field_picture.h"
#include "tests/support/first_cell_search.h"
#if KVADREL_SAT
#include "author/sat_tiling.h"
#endif

#include <algorithm>
#include <bit>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/pieces.h"

namespace {

struct CountCase {
    const char* name;
    std::vector<std::string> picture;
    std::array<std::int32_t, kPieceCount> stock;
    std::int32_t tilings;  // with a limit high enough to count them all
};

const std::vector<std::string> kSquare4 = {"XXXX", "XXXX", "XXXX", "XXXX"};

const std::vector<CountCase> kHandCounted = {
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
    {"whole field, 39 horizontal I", std::vector<std::string>(13, "XXXXXXXXXXXX"), Stock({{17, 39}}), 1},
    {"whole field, 39 O cannot fit 13 rows", std::vector<std::string>(13, "XXXXXXXXXXXX"), Stock({{18, 39}}), 0},
    {"no free cells, no pieces", {}, Stock({}), 1},
    // The I lies along the top or the bottom, the two O beside each other.
    {"3 x 4, horizontal I and two O", {"XXXX", "XXXX", "XXXX"}, Stock({{17, 1}, {18, 2}}), 2},
    {"square, the four T", kSquare4, Stock({{8, 1}, {9, 1}, {10, 1}, {11, 1}}), 2},
    {"2 x 8, two J and two L", {"XXXXXXXX", "XXXXXXXX"}, Stock({{0, 1}, {2, 1}, {4, 1}, {6, 1}}), 2},
    {"4 x 8, seven kinds",
     {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
     Stock({{0, 1}, {1, 1}, {3, 1}, {4, 1}, {13, 1}, {14, 2}, {18, 1}}),
     2},
};

TEST(SolverTest, CountsTilingsThatCanBeCountedByHand) {
    const std::vector<CountCase>& cases = kHandCounted;
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FreeRows free = Field(c.picture);
        const SolverResult result = SolveStage(free, c.stock, 100);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.tilings, c.tilings);
        EXPECT_EQ(result.verdict, c.tilings > 0 ? SolverVerdict::Found : SolverVerdict::None);
        // The plain reference search counts the same.
        EXPECT_EQ(SolveFirstFreeCell(free, c.stock, 100).tilings, c.tilings);
        ASSERT_EQ(result.found.size(), static_cast<std::size_t>(c.tilings));
        for (const auto& tiling : result.found) EXPECT_TRUE(TilingCovers(tiling, free));
        if (c.tilings > 0) {
            EXPECT_TRUE(TilingCovers(result.found[0], free));
            std::int32_t pieces = 0;
            for (std::int32_t t : c.stock) pieces += t;
            EXPECT_EQ(static_cast<std::int32_t>(result.found[0].size()), pieces);
        }
    }
}

#if KVADREL_SAT
// The SAT half on its own knows no root check, so the parity and region cases of the
// table are its to prove too.
TEST(SatTilingTest, CountsTheHandCountedFieldsToTwo) {
    for (const CountCase& c : kHandCounted) {
        SCOPED_TRACE(c.name);
        const FreeRows free = Field(c.picture);
        const SatResult sat = SatTilings(free, c.stock, SatLimits{});
        EXPECT_FALSE(sat.modelRefused);
        EXPECT_TRUE(sat.result.complete);
        EXPECT_EQ(sat.result.tilings, std::min(c.tilings, 2));
        EXPECT_EQ(sat.result.verdict, c.tilings > 0 ? SolverVerdict::Found : SolverVerdict::None);
        ASSERT_EQ(sat.result.found.size(), static_cast<std::size_t>(std::min(c.tilings, 2)));
        for (const auto& tiling : sat.result.found) EXPECT_TRUE(TilingMatches(tiling, free, c.stock));
        // Two tilings found are two different ones: the blocking clause works.
        if (sat.result.found.size() == 2) {
            const auto a = NaturalOrder(sat.result.found[0]), b = NaturalOrder(sat.result.found[1]);
            EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                    [](const SolverPlacement& x, const SolverPlacement& y) {
                                        return x.piece == y.piece && x.gx == y.gx && x.gy == y.gy;
                                    }));
        }
    }
}

// A model that is not a tiling, as a faulty encoding would give, is never counted:
// the answer is undecided, not found.
TEST(SatTilingTest, RefusesAModelThatIsNotATiling) {
    const FreeRows free = Field(kSquare4);
    const auto stock = Stock({{18, 4}});
    struct Tamper {
        const char* name;
        std::function<void(std::vector<SolverPlacement>&)> change;
    };
    const std::vector<Tamper> tampers = {
        {"a piece moved one cell", [](std::vector<SolverPlacement>& t) { ++t[0].gx; }},
        {"a piece dropped", [](std::vector<SolverPlacement>& t) { t.pop_back(); }},
        {"a piece twice", [](std::vector<SolverPlacement>& t) { t.back() = t.front(); }},
        {"off the field", [](std::vector<SolverPlacement>& t) { t[0].gy = 40; }},
        // Covers every cell once, but with pieces the stock does not hold.
        {"other kinds",
         [](std::vector<SolverPlacement>& t) {
             t = {{16, 2, 3}, {16, 3, 3}, {16, 4, 3}, {16, 5, 3}};
             ASSERT_TRUE(TilingCovers(t, Field(kSquare4)));
         }},
    };
    for (const Tamper& tamper : tampers) {
        SCOPED_TRACE(tamper.name);
        SatLimits limits;
        limits.tamperModel = tamper.change;
        const SatResult sat = SatTilings(free, stock, limits);
        EXPECT_TRUE(sat.modelRefused);
        EXPECT_EQ(sat.result.verdict, SolverVerdict::Undecided);
        EXPECT_EQ(sat.result.tilings, 0);
        EXPECT_TRUE(sat.result.found.empty());

        // Beside a search that cannot finish, the refused model does not decide the stage.
        PortfolioLimits portfolio;
        portfolio.searchNodes = 1;
        portfolio.satAfter = 0;
        portfolio.tamperModel = tamper.change;
        const PortfolioResult decided = DecideTilings(free, stock, portfolio);
        EXPECT_TRUE(decided.satRefusedModel);
        EXPECT_EQ(decided.result.verdict, SolverVerdict::Undecided);
        EXPECT_EQ(decided.result.tilings, 0);
    }
    // Untouched, the same model is a tiling.
    EXPECT_EQ(SatTilings(free, stock, SatLimits{}).result.tilings, 1);
}

// The SAT half decides what a search stopped early cannot, and says that it did.
TEST(SolverPortfolioTest, TheSatHalfDecidesWhenTheSearchCannot) {
    for (const CountCase& c : kHandCounted) {
        SCOPED_TRACE(c.name);
        PortfolioLimits limits;
        limits.searchNodes = 1;
        limits.satAfter = 0;
        const FreeRows free = Field(c.picture);
        const PortfolioResult decided = DecideTilings(free, c.stock, limits);
        EXPECT_FALSE(decided.satRefusedModel);
        EXPECT_EQ(decided.result.tilings, std::min(c.tilings, 2));
        EXPECT_NE(decided.result.verdict, SolverVerdict::Undecided);
        for (const auto& tiling : decided.result.found) EXPECT_TRUE(TilingMatches(tiling, free, c.stock));
    }
    // Without the SAT half the same cap leaves a stage that needs a search undecided.
    PortfolioLimits alone;
    alone.searchNodes = 1;
    alone.sat = false;
    const PortfolioResult undecided = DecideTilings(Field(kSquare4), Stock({{16, 2}, {18, 2}}), alone);
    EXPECT_EQ(undecided.decider, Decider::Search);
    EXPECT_EQ(undecided.result.verdict, SolverVerdict::Undecided);
}

// Two searches racing from the start, the SAT half held back: whichever search wins,
// the count is the plain one and every tiling kept is one of the field itself.
TEST(SolverPortfolioTest, TheTwoSearchOrdersRacingGiveTheSameAnswer) {
    for (const CountCase& c : kHandCounted) {
        SCOPED_TRACE(c.name);
        PortfolioLimits limits;
        limits.turnAfter = 0;
        limits.satAfter = 1e9;
        const FreeRows free = Field(c.picture);
        const PortfolioResult decided = DecideTilings(free, c.stock, limits);
        EXPECT_NE(decided.decider, Decider::Sat);
        EXPECT_EQ(decided.result.tilings, std::min(c.tilings, 2));
        EXPECT_EQ(decided.result.found.size(), static_cast<std::size_t>(std::min(c.tilings, 2)));
        for (const auto& tiling : decided.result.found) EXPECT_TRUE(TilingMatches(tiling, free, c.stock));
    }
}
#endif

// The time budget ends a search that would take far longer, with the verdict Undecided.
TEST(SolverPortfolioTest, TheTimeBudgetEndsTheSearch) {
    PortfolioLimits limits;
    limits.seconds = 0.2;
    limits.sat = false;
    // A stock of few kinds that passes every root check: minutes for the search.
    const PortfolioResult result = DecideTilings(Field(std::vector<std::string>(13, "XXXXXXXXXXXX")),
                                                 Stock({{2, 6}, {11, 10}, {16, 8}, {17, 8}, {18, 7}}), limits);
    EXPECT_EQ(result.result.verdict, SolverVerdict::Undecided);
    EXPECT_FALSE(result.result.complete);
}

TEST(SolverTest, StopsAtTheLimitAndTheNodeBudget) {
    const FreeRows free = Field(kSquare4);
    const auto stock = Stock({{16, 2}, {18, 2}});
    const SolverResult all = SolveStage(free, stock, 100);
    const SolverResult two = SolveStage(free, stock, 2);
    EXPECT_EQ(two.tilings, 2);
    EXPECT_TRUE(two.complete);
    EXPECT_LT(two.nodes, all.nodes);

    const SolverResult cut = SolveStage(free, stock, 100, 3);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.verdict, SolverVerdict::Undecided);
    EXPECT_EQ(cut.nodes, 3);

    // Keeping fewer tilings than the limit still counts them all.
    SolverLimits limits;
    limits.tilings = 100;
    limits.kept = 1;
    const SolverResult counted = SolveTilings(free, stock, limits);
    EXPECT_EQ(counted.tilings, 3);
    EXPECT_EQ(counted.found.size(), 1u);
    EXPECT_TRUE(TilingCovers(counted.found[0], free));
}

TEST(SolverTest, MismatchedStockCostsNoSearch) {
    const SolverResult result = SolveStage(Field(kSquare4), Stock({{18, 3}}), 2);
    EXPECT_EQ(result.nodes, 0);
    EXPECT_EQ(result.tilings, 0);
}

TEST(SolverTest, FreeRowsFollowTheWallBits) {
    std::int32_t walls[kFieldRows] = {};
    walls[0] = 0x4000;  // leftmost column
    walls[1] = 0x0008;  // rightmost column
    walls[2] = 0x7FF8;  // the whole row
    const FreeRows free = FreeRowsFromWalls(walls);
    EXPECT_EQ(free[0], 0xFFE);
    EXPECT_EQ(free[1], 0x7FF);
    EXPECT_EQ(free[2], 0);
    EXPECT_EQ(free[3], 0xFFF);
    EXPECT_EQ(CountFreeCells(free), 156 - 12 - 2);
}

TEST(SolverTest, NaturalOrderRunsRowByRowThenLeftToRight) {
    const std::vector<SolverPlacement> order = NaturalOrder({{18, 5, 4}, {17, 3, 2}, {16, 2, 4}, {0, 9, 2}});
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
    if (r < 0) return 1;
    std::int32_t c = kFieldColumns - 1;
    while ((free[r] >> c & 1) == 0) --c;
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        if (stock[k] == 0) continue;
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
                fits = fits && xs[i] >= 0 && xs[i] < kFieldColumns && ys[i] >= 0 && ys[i] < kFieldRows &&
                       (free[ys[i]] >> xs[i] & 1) != 0;
            }
            if (!fits) continue;
            for (int i = 0; i < 4; ++i) free[ys[i]] = static_cast<std::uint16_t>(free[ys[i]] & ~(1u << xs[i]));
            --stock[k];
            count += NaiveCount(free, stock);
            ++stock[k];
            for (int i = 0; i < 4; ++i) free[ys[i]] = static_cast<std::uint16_t>(free[ys[i]] | (1u << xs[i]));
        }
    }
    return count;
}

TEST(SolverTest, AgreesWithAPlainCountOnRandomSmallFields) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Four random pieces dropped without overlap into a 6 x 6 box: the field is
        // their cells and the stock their kinds, so there is at least one tiling.
        FreeRows free{};
        std::array<std::int32_t, kPieceCount> stock{};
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
        const SolverResult result = SolveStage(free, stock, 1000);
        ASSERT_GE(expected, 1);
        ASSERT_EQ(result.tilings, expected) << "round " << round;
        for (const auto& tiling : result.found) EXPECT_TRUE(TilingCovers(tiling, free)) << "round " << round;
        // The field turned half a turn has as many tilings, and each comes back as a
        // tiling of the field itself with its own stock (the fields are lopsided, so a
        // piece turned to the wrong kind or anchor shows); branching in reading order
        // finds the same ones, either way up, and so does the field transposed.
        struct Order {
            bool turned, readingOrder, transposed;
        };
        for (const Order& order : {Order{true, false, false}, Order{false, true, false}, Order{true, true, false},
                                   Order{false, true, true}, Order{true, true, true}}) {
            SolverLimits other;
            other.tilings = 1000;
            other.kept = 1000;
            other.turned = order.turned;
            other.readingOrder = order.readingOrder;
            other.transposed = order.transposed;
            const SolverResult again = SolveTilings(free, stock, other);
            SCOPED_TRACE(std::string(order.turned ? "turned" : "as it is") +
                         (order.readingOrder ? ", reading order" : "") + (order.transposed ? ", transposed" : ""));
            ASSERT_EQ(again.tilings, expected) << "round " << round;
            ASSERT_EQ(again.found.size(), static_cast<std::size_t>(expected));
            for (const auto& tiling : again.found) EXPECT_TRUE(TilingMatches(tiling, free, stock)) << "round " << round;
        }
    }
}

// Stocks that break a colouring or the column and row sums mod 4 are refused before
// any search: one position, the empty field's.
TEST(SolverTest, StocksThatCannotMatchTheFieldsColoursCostOneNode) {
    const std::vector<std::string> whole(13, "XXXXXXXXXXXX");
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::array<std::int32_t, kPieceCount> stock;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"square, four O", kSquare4, Stock({{18, 4}}), true},
        {"square, the four T", kSquare4, Stock({{8, 1}, {9, 1}, {10, 1}, {11, 1}}), true},
        // A T covers 3 + 1 of the chequerboard's colours, the square 8 + 8.
        {"square, one T and three O", kSquare4, Stock({{8, 1}, {18, 3}}), false},
        // A vertical I lies in one column stripe.
        {"square, one vertical I and three O", kSquare4, Stock({{16, 1}, {18, 3}}), false},
        // The field has 84 cells in even rows and 72 in odd ones; O, S, Z and the
        // vertical I cover as many of each.
        {"whole field, O, S, Z and vertical I only", whole, Stock({{18, 10}, {12, 10}, {14, 10}, {16, 9}}), false},
        {"whole field, 39 T", whole, Stock({{8, 10}, {9, 10}, {10, 10}, {11, 9}}), false},
        {"2 x 8, two J and two L", {"XXXXXXXX", "XXXXXXXX"}, Stock({{0, 1}, {2, 1}, {4, 1}, {6, 1}}), true},
        // One J turned over: every two-colouring still fits, the sum of the rows
        // mod 4 does not.
        {"2 x 8, one J turned", {"XXXXXXXX", "XXXXXXXX"}, Stock({{2, 2}, {4, 1}, {6, 1}}), false},
        {"whole field, 39 horizontal I", whole, Stock({{17, 39}}), true},
        {"whole field, one horizontal I swapped for a vertical one", whole, Stock({{17, 38}, {16, 1}}), false},
        {"whole field, one horizontal I swapped for an O", whole, Stock({{17, 38}, {18, 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FreeRows free = Field(c.picture);
        EXPECT_EQ(ColoursFitStock(free, c.stock), c.fits);
        if (c.fits) continue;
        const SolverResult result = SolveStage(free, c.stock, 2);
        EXPECT_EQ(result.verdict, SolverVerdict::None);
        EXPECT_EQ(result.nodes, 1);
    }
}

TEST(SolverTest, ABudgetEndsTheSearchUndecided) {
    const FreeRows whole = Field(std::vector<std::string>(13, "XXXXXXXXXXXX"));
    // Many tilings: reaching two takes more positions than the budgets below allow.
    const auto stock = Stock({{0, 2},
                              {1, 2},
                              {2, 2},
                              {3, 2},
                              {4, 2},
                              {5, 2},
                              {6, 2},
                              {7, 2},
                              {8, 2},
                              {9, 2},
                              {10, 2},
                              {11, 2},
                              {12, 2},
                              {13, 2},
                              {14, 2},
                              {15, 2},
                              {16, 2},
                              {17, 3},
                              {18, 2}});
    SolverLimits limits;
    limits.tilings = 2;
    const SolverResult full = SolveTilings(whole, stock, limits);
    ASSERT_EQ(full.verdict, SolverVerdict::Found);
    ASSERT_EQ(full.tilings, 2);
    ASSERT_GT(full.nodes, 10);
    for (const auto& tiling : full.found) EXPECT_TRUE(TilingCovers(tiling, whole));

    for (std::int64_t nodes : {std::int64_t{1}, std::int64_t{10}, full.nodes - 1}) {
        SCOPED_TRACE(nodes);
        limits.nodes = nodes;
        const SolverResult cut = SolveTilings(whole, stock, limits);
        EXPECT_EQ(cut.verdict, SolverVerdict::Undecided);
        EXPECT_FALSE(cut.complete);
        EXPECT_EQ(cut.nodes, nodes);
        EXPECT_LT(cut.tilings, 2);
    }
    limits.nodes = full.nodes;
    EXPECT_EQ(SolveTilings(whole, stock, limits).verdict, SolverVerdict::Found);

    // A time budget long past when the clock is first read, on a stock with no tiling
    // that takes millions of positions to prove so.
    limits.nodes = 0;
    limits.seconds = 1e-9;
    const SolverResult late = SolveTilings(whole, Stock({{0, 14}, {5, 6}, {16, 10}, {17, 9}}), limits);
    EXPECT_EQ(late.verdict, SolverVerdict::Undecided);
    EXPECT_GE(late.nodes, 1);
    EXPECT_LT(late.nodes, 100000);
}

// A random tiling of a rows x 8 rectangle: the first free cell in reading order gets a
// piece of a random kind that fits, backing up when none does. Returns its stock.
bool RandomRectangleStock(std::int32_t rows, std::mt19937& random, FreeRows& free,
                          std::array<std::int32_t, kPieceCount>& stock) {
    std::int32_t r = 0;
    while (r < rows && free[r] == 0xFF) ++r;
    if (r == rows) return true;
    const std::int32_t c = std::countr_one(static_cast<std::uint32_t>(free[r]));
    const std::int32_t start = static_cast<std::int32_t>(random() % kPieceCount);
    for (std::int32_t j = 0; j < kPieceCount; ++j) {
        const std::int32_t k = (start + j) % kPieceCount;
        // Put the piece's first cell in reading order on (c, r).
        const FirstCellShape& shape = FirstCellShapes()[k];
        std::int32_t x[4], y[4];
        bool fits = true;
        for (int i = 0; i < 4; ++i) {
            x[i] = c + shape.dx[i];
            y[i] = r + shape.dy[i];
        }
        for (int i = 0; i < 4; ++i)
            fits = fits && x[i] >= 0 && x[i] < 8 && y[i] < rows && (free[y[i]] >> x[i] & 1) == 0;
        if (!fits) continue;
        for (int i = 0; i < 4; ++i) free[y[i]] = static_cast<std::uint16_t>(free[y[i]] | (1u << x[i]));
        ++stock[k];
        if (RandomRectangleStock(rows, random, free, stock)) return true;
        --stock[k];
        for (int i = 0; i < 4; ++i) free[y[i]] = static_cast<std::uint16_t>(free[y[i]] & ~(1u << x[i]));
    }
    return false;
}

// Rectangles with the stock of a random tiling, and with one piece of it swapped for
// another kind: every count must match the plain first-free-cell search, which has
// none of the solver's cuts and remembers nothing. Some of these searches are long
// enough for the solver to use its table of positions without a tiling.
TEST(SolverTest, AgreesWithTheFirstCellSearchOnRectangles) {
    std::mt19937 random(11);
    std::int64_t mostNodes = 0;
    for (int round = 0; round < 16; ++round) {
        const std::int32_t rows = 5 + round % 3;
        FreeRows free{};
        std::array<std::int32_t, kPieceCount> stock{};
        ASSERT_TRUE(RandomRectangleStock(rows, random, free, stock));
        auto swapped = stock;
        std::int32_t from = 0;
        while (swapped[from] == 0) ++from;
        --swapped[from];
        ++swapped[(from + 1 + static_cast<std::int32_t>(random() % (kPieceCount - 1))) % kPieceCount];
        for (const auto& s : {stock, swapped}) {
            SCOPED_TRACE("round " + std::to_string(round));
            const SolverResult plain = SolveFirstFreeCell(free, s, 1000000);
            ASSERT_TRUE(plain.complete);
            // Each order the portfolio races: the field as it is, turned in reading order,
            // and turned and transposed in reading order.
            for (const int other : {0, 1, 2}) {
                SolverLimits limits;
                limits.tilings = 1000000;
                limits.kept = 1000000;
                limits.turned = other > 0;
                limits.readingOrder = other > 0;
                limits.transposed = other == 2;
                const SolverResult result = SolveTilings(free, s, limits);
                EXPECT_EQ(result.tilings, plain.tilings) << (other == 2   ? "turned and transposed"
                                                             : other == 1 ? "turned, reading order"
                                                                          : "as it is");
                EXPECT_EQ(result.verdict, plain.tilings > 0 ? SolverVerdict::Found : SolverVerdict::None);
                for (const auto& tiling : result.found) EXPECT_TRUE(TilingMatches(tiling, free, s));
                mostNodes = std::max(mostNodes, result.nodes);
            }
        }
    }
    EXPECT_GT(mostNodes, 4096);  // long enough that remembered dead ends were used
}

}  // namespace
