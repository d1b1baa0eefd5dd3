// The grader: small fields rated as a person solves them, its budgets, its agreement with the solver.
#include "author/grade.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "author/random_tiling.h"
#include "author/tiling_check.h"
#include "core/pieces.h"
#include "tests/support/field_picture.h"

namespace {

// Whether the placements cover exactly the free cells, each once, using exactly the stock.
bool IsTiling(const std::vector<SolverPlacement>& tiling, const FreeRows& free,
              std::array<std::int32_t, kPieceCount> stock) {
    for (const SolverPlacement& p : tiling)
        if (--stock[p.piece] < 0) return false;
    return TilingCovers(tiling, free);
}

struct GradeCase {
    const char* name;
    std::vector<std::string> picture;
    std::array<std::int32_t, kPieceCount> stock;
    std::int32_t tilings;
    Deduction hardest;
    std::int32_t guesses, traps;
    std::int64_t twiceExpected;
};

const std::vector<std::string> k4x4 = {"XXXX", "XXXX", "XXXX", "XXXX"};

TEST(GradeTest, RatesSmallFieldsAsAPersonSolvesThem) {
    const std::vector<GradeCase> cases = {
        // Each corner can take only one of the two pieces.
        {"forced by fit", {"XXXX", "XXXX"}, Stock({{0, 1}, {2, 1}}), 1, Deduction::Fit, 0, 0, 4},
        // Every cell has two or more fits; only the O in the left corner leaves a region
        // that is a multiple of four.
        {"forced by the region rule",
         {"XXXX", "XXXX", "XXXX"},
         Stock({{1, 1}, {2, 1}, {18, 1}}),
         1,
         Deduction::Region,
         0,
         0,
         6},
        {"forced by the count of places",
         {"XXXX", "XXXX", "XXXX"},
         Stock({{3, 1}, {5, 1}, {18, 1}}),
         1,
         Deduction::Count,
         0,
         0,
         6},
        // Stuck at once: the most constrained cell has three placements; one fails at
        // once, one after one more piece (a trap), one is right and the rest is forced.
        // Expected: (1 + 0) / 2 + (1 + 1) / 2 + 1 + 3 = 5.5 placements.
        {"a guess with a trap", k4x4, Stock({{4, 1}, {5, 1}, {6, 1}, {7, 1}}), 1, Deduction::Fit, 1, 1, 11},
        {"two tilings", k4x4, Stock({{0, 1}, {2, 1}, {4, 1}, {6, 1}}), 2, Deduction::None, 0, 0, 0},
        {"a region of six cells", {"XXXXX.", "XXX..."}, Stock({{18, 2}}), 0, Deduction::None, 0, 0, 0},
        {"stock larger than the field", k4x4, Stock({{18, 5}}), 0, Deduction::None, 0, 0, 0},
        {"pieces that cannot fill it",
         {"XXXXXXXX", "XXXXXXXX"},
         Stock({{18, 3}, {16, 1}}),
         0,
         Deduction::None,
         0,
         0,
         0},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FreeRows free = Field(c.picture);
        const StageGrade g = GradeStage(free, c.stock);
        EXPECT_TRUE(g.decided);
        EXPECT_EQ(g.tilings, c.tilings);
        EXPECT_EQ(g.hardest, c.hardest);
        EXPECT_EQ(g.guesses, c.guesses);
        EXPECT_EQ(g.traps, c.traps);
        EXPECT_EQ(g.twiceExpected, c.twiceExpected);
        ASSERT_EQ(g.found.size(), static_cast<std::size_t>(c.tilings));
        for (const auto& tiling : g.found) EXPECT_TRUE(IsTiling(tiling, free, c.stock));
    }
}

TEST(GradeTest, TheTwoTilingsFoundDiffer) {
    const FreeRows free = Field(k4x4);
    const auto stock = Stock({{0, 1}, {2, 1}, {4, 1}, {6, 1}});
    for (const StageGrade& g : {GradeStage(free, stock), CountTilingsQuickly(free, stock, 0)}) {
        ASSERT_EQ(g.found.size(), 2u);
        bool differ = false;
        for (std::size_t i = 0; i < g.found[0].size(); ++i)
            differ = differ || g.found[0][i].piece != g.found[1][i].piece || g.found[0][i].gx != g.found[1][i].gx ||
                     g.found[0][i].gy != g.found[1][i].gy;
        EXPECT_TRUE(differ);
        EXPECT_EQ(FormatStageGrade(g), "two or more tilings: no grade");
    }
}

TEST(GradeTest, ABudgetEndsTheSearchUndecided) {
    const StageGrade g = GradeStage(Field(k4x4), Stock({{4, 1}, {5, 1}, {6, 1}, {7, 1}}), 2);
    EXPECT_FALSE(g.decided);
    EXPECT_EQ(g.work, 2);
    EXPECT_EQ(g.twiceExpected, 0);
    EXPECT_NE(FormatStageGrade(g).find("undecided"), std::string::npos);
}

TEST(GradeTest, ATimeBudgetEndsTheSearchUndecided) {
    // A deadline already past: the first placement finds it.
    const StageGrade g = GradeStage(Field(k4x4), Stock({{4, 1}, {5, 1}, {6, 1}, {7, 1}}), 0, 1e-9);
    EXPECT_FALSE(g.decided);
    EXPECT_EQ(g.work, 0);
}

// A stage whose stock no tiling can use is refuted by the solver's cuts before the
// grader lays a piece: one T among 38 pieces on the open field breaks the
// chequerboard's balance, which laying pieces as a person would takes hours to find.
TEST(GradeTest, AStageTheSolverRefutesGetsNoTilingWithoutAGrade) {
    StageTables open;
    open.stock[8] = 1;    // T
    open.stock[16] = 19;  // vertical I
    open.stock[18] = 19;  // O
    const StageGrade g = GradeColumn(open);
    EXPECT_TRUE(g.decided);
    EXPECT_EQ(g.tilings, 0);
    EXPECT_EQ(g.work, 0);
    EXPECT_EQ(FormatStageGrade(g), "no tiling");
}

// The plain line: the word changes exactly at each threshold of expected placements,
// and the guesses read as how often the player is stuck.
TEST(GradeTest, APlainLineSaysHowHardInAWord) {
    struct Case {
        std::int64_t twiceExpected;
        std::int32_t guesses;
        const char* line;
    };
    const Case cases[] = {
        {6, 0, "easy       (3 pieces laid on average, never stuck)"},
        {23, 1, "easy       (11.5 pieces laid on average, stuck 1 time)"},
        {24, 2, "medium     (12 pieces laid on average, stuck 2 times)"},
        {79, 3, "medium     (39.5 pieces laid on average, stuck 3 times)"},
        {80, 3, "hard       (40 pieces laid on average, stuck 3 times)"},
        {399, 7, "hard       (199.5 pieces laid on average, stuck 7 times)"},
        {400, 7, "very hard  (200 pieces laid on average, stuck 7 times)"},
        {1999, 9, "very hard  (999.5 pieces laid on average, stuck 9 times)"},
        {2000, 9, "fiendish   (1000 pieces laid on average, stuck 9 times)"},
        {14764, 17, "fiendish   (7382 pieces laid on average, stuck 17 times)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StageGrade g;
        g.tilings = 1;
        g.twiceExpected = c.twiceExpected;
        g.guesses = c.guesses;
        EXPECT_EQ(FormatPlainGrade(g), c.line);
    }
    StageGrade none;
    EXPECT_EQ(FormatPlainGrade(none), "no grade   (no tiling: it cannot be solved)");
    none.tilings = 2;
    EXPECT_EQ(FormatPlainGrade(none), "no grade   (two or more tilings)");
    none.decided = false;
    EXPECT_EQ(FormatPlainGrade(none), "no grade   (undecided: the search gave up)");
    // A graded stage: the 4 x 4 of the four L.
    EXPECT_EQ(FormatPlainGrade(GradeStage(Field(k4x4), Stock({{4, 1}, {5, 1}, {6, 1}, {7, 1}}))),
              "easy       (5.5 pieces laid on average, stuck 1 time)");
}

// On random stocks of a bigger field both of the grader's searches count the tilings
// (up to two) as the stage solver does, and a single tiling comes back whole.
TEST(GradeTest, CountsAgreeWithTheStageSolver) {
    const FreeRows free = Field({"XXXXXXXX", "XXX..XXX", "XXX..XXX", "XXXXXXXX", "XXXXXXXX"});
    std::int32_t seen[3] = {};
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        std::mt19937 random(seed);
        std::vector<SolverPlacement> tiling;
        ASSERT_TRUE(RandomTiling(free, random, 100000, {}, tiling));
        std::array<std::int32_t, kPieceCount> stock{};
        for (const SolverPlacement& p : tiling) ++stock[p.piece];
        if (seed % 3 == 0) {  // a stock one piece off, which often has no tiling
            --stock[tiling[0].piece];
            ++stock[(tiling[0].piece + 1) % kPieceCount];
        }
        const SolverResult solver = SolveStage(free, stock, 2);
        const StageGrade grade = GradeStage(free, stock);
        const StageGrade quick = CountTilingsQuickly(free, stock, 0);
        SCOPED_TRACE(seed);
        ASSERT_TRUE(solver.complete);
        EXPECT_EQ(grade.tilings, solver.tilings);
        EXPECT_EQ(quick.tilings, solver.tilings);
        ++seen[solver.tilings];
        if (grade.tilings == 1) {
            EXPECT_TRUE(IsTiling(grade.found[0], free, stock));
            EXPECT_GE(grade.Expected(), 9.0);  // at least one placement per piece
        }
    }
    // The cases cover all three answers.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

}  // namespace
