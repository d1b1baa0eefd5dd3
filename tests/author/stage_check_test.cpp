// kvadrel-stages check's verdicts, and the shipped stages' grades.
#include "author/stage_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "author/grade.h"
#if KVADREL_SAT
#include "author/sat_tiling.h"
#endif
#include "author/solver.h"
#include "author/stage_values.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "tests/support/first_cell_search.h"
#include "tests/support/game_fixture.h"

namespace {

// A 4 x 4 room in the top-left corner of the field, walls everywhere else.
StageTables SquareRoom() {
    StageTables stage;
    for (std::int32_t r = 0; r < kFieldRows; ++r) stage.wallRows[r] = r < 4 ? 0x07F8 : 0x7FF8;
    return stage;
}

StageTables FourOs() {
    StageTables stage = SquareRoom();
    stage.stock[18] = 4;
    SetPlayOrder(stage, {{18, 2, 2}, {18, 4, 2}, {18, 2, 4}, {18, 4, 4}});
    return stage;
}

class StageCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        CreatePanes();
        dir = MakeTempDir();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes the columns as stages 1.. of a stage file and loads it as the game does.
    void Load(const std::vector<StageTables>& stages) {
        StageValues values{};
        for (std::size_t s = 0; s < stages.size(); ++s) values[s] = EncodeStageColumn(stages[s]);
        SaveBitmapFile(StageValuesPicture(values), dir + "/stages.bmp");
        LoadStageFile(dir + "/stages.bmp");
    }
    std::string dir;
};

TEST_F(StageCheckTest, AGoodStagePasses) {
    Load({FourOs()});
    const StageCheck check = CheckStage(0);
    EXPECT_FALSE(check.empty);
    EXPECT_EQ(check.pieces, 4);
    EXPECT_EQ(check.freeCells, 16);
    EXPECT_EQ(check.rangeFault, "");
    EXPECT_TRUE(check.cellsMatch);
    EXPECT_EQ(check.hints, 4);
    EXPECT_EQ(check.replayFault, "");
    EXPECT_EQ(check.tilings, 1);
    EXPECT_GT(check.nodes, 0);
    EXPECT_FALSE(check.Fault());
    EXPECT_EQ(FormatStageCheck(0, check),
              "stage 1: 4 pieces, 16 free cells, in range, cells match, 4 hints replay, tilings 1, nodes " +
                  std::to_string(check.nodes));
}

TEST_F(StageCheckTest, EmptySlotsAndStagesWithoutHintsAreNoFault) {
    StageTables emptyWithWalls{};
    emptyWithWalls.wallRows[3] = 0x7FF8;
    StageTables noHints = FourOs();
    SetPlayOrder(noHints, {});
    Load({emptyWithWalls, noHints});

    const StageCheck empty = CheckStage(0);
    EXPECT_TRUE(empty.empty);
    EXPECT_FALSE(empty.Fault());
    EXPECT_EQ(FormatStageCheck(0, empty), "stage 1: empty");

    const StageCheck bare = CheckStage(1);
    EXPECT_EQ(bare.hints, 0);
    EXPECT_EQ(bare.tilings, 1);
    EXPECT_FALSE(bare.Fault());
    EXPECT_NE(FormatStageCheck(1, bare).find(", no hints,"), std::string::npos);
}

// Every kind of fault, each on a stage that is otherwise the good one.
TEST_F(StageCheckTest, ReportsEachKindOfFault) {
    struct Case {
        const char* name;
        StageTables column;
        bool rangeFault, cellsMatch;
        const char* replayFault;  // the start of the replay's complaint, "" for none
        std::int32_t tilings;
        const char* tilingText = nullptr;  // what the line says about tilings, when it matters
        std::int64_t searchNodes = 0;      // a cap on the search, which then runs alone
    };
    std::vector<Case> cases;
    {
        StageTables c = FourOs();
        c.wallRows[5] |= 0x8000;  // a bit left of the field
        cases.push_back({"wall bit outside the field", c, true, true, "", 1});
    }
    {
        StageTables c = FourOs();
        c.stock[3] = 41;
        cases.push_back({"stock above 40", c, true, false, "the stock of piece 3 ends at 41", 0});
    }
    {
        StageTables c = FourOs();
        c.steps[3] = HintStep{18, 1, 2};  // the first step, anchored on the border
        cases.push_back({"hint step off the field", c, true, true, "step 1 does not fit", 1});
    }
    {
        StageTables c = FourOs();
        c.wallRows[0] = 0x03F8;  // a seventeenth free cell
        cases.push_back({"free cells do not match the stock", c, false, false, "field row 0 is not covered", 0});
    }
    {
        StageTables c = SquareRoom();
        c.stock[8] = 2;  // two T pieces
        c.stock[10] = 2;
        cases.push_back({"no tiling with this stock", c, false, true, "", 0});
    }
    {
        StageTables c = FourOs();
        SetPlayOrder(c, {{18, 2, 2}, {18, 3, 2}, {18, 2, 4}, {18, 4, 4}});
        cases.push_back({"hint steps that overlap", c, false, true, "step 2 does not fit", 1});
    }
    {
        StageTables c = FourOs();
        SetPlayOrder(c, {{18, 2, 2}, {18, 4, 2}});
        cases.push_back({"hints that stop short", c, false, true, "the stock of piece 18 ends at 2", 1});
    }
    {
        StageTables c = FourOs();
        SetPlayOrder(c, {{17, 3, 2}, {17, 3, 3}, {17, 3, 4}, {17, 3, 5}});
        cases.push_back({"hints with pieces the stock lacks", c, false, true,
                         "step 1 takes piece 17, which the stock has no more of", 1});
    }

    {
        // The hints replay, but two vertical I and two O fill the square in three ways.
        StageTables c = SquareRoom();
        c.stock[16] = 2;
        c.stock[18] = 2;
        SetPlayOrder(c, {{16, 2, 3}, {16, 3, 3}, {18, 4, 2}, {18, 4, 4}});
        cases.push_back({"two or more tilings", c, false, true, "", 2, ", tilings 2+,"});
    }
    {
        StageTables c = SquareRoom();
        c.stock[16] = 2;
        c.stock[18] = 2;
        cases.push_back({"two or more tilings, no hints", c, false, true, "", 2, ", tilings 2+,"});
    }
    {
        // One T and three O: the chequerboard's colours cannot match.
        StageTables c = SquareRoom();
        c.stock[8] = 1;
        c.stock[18] = 3;
        cases.push_back({"a stock that breaks the colouring", c, false, true, "", 0, ", tilings 0, nodes 1 "});
    }
    {
        // A good stage whose search, alone, is stopped after two positions.
        StageTables c = FourOs();
        cases.push_back({"undecided within the budget", c, false, true, "", 0, ", tilings undecided (0 found", 2});
    }

    std::vector<StageTables> columns;
    for (const Case& c : cases) columns.push_back(c.column);
    Load(columns);
    for (std::size_t s = 0; s < cases.size(); ++s) {
        const Case& c = cases[s];
        SCOPED_TRACE(c.name);
        PortfolioLimits limits;
        limits.searchNodes = c.searchNodes;
        limits.sat = c.searchNodes == 0;
        const StageCheck check = CheckStage(static_cast<std::int32_t>(s), limits);
        EXPECT_EQ(!check.rangeFault.empty(), c.rangeFault) << check.rangeFault;
        EXPECT_EQ(check.cellsMatch, c.cellsMatch);
        EXPECT_EQ(check.replayFault.rfind(c.replayFault, 0), 0u) << check.replayFault;
        EXPECT_EQ(check.replayFault.empty(), std::string(c.replayFault).empty()) << check.replayFault;
        EXPECT_EQ(check.tilings, c.tilings);
        if (c.searchNodes == 0) {
            std::int32_t walls[kFieldRows];
            for (std::int32_t r = 0; r < kFieldRows; ++r) walls[r] = c.column.wallRows[r] & kWallRowMask;
            EXPECT_EQ(check.tilings, SolveFirstFreeCell(FreeRowsFromWalls(walls), c.column.stock, 2).tilings);
        }
        EXPECT_TRUE(check.Fault());
        const std::string line = FormatStageCheck(static_cast<std::int32_t>(s), check);
        EXPECT_NE(line.find("FAULT"), std::string::npos) << line;
        if (c.tilingText != nullptr) {
            EXPECT_NE(line.find(c.tilingText), std::string::npos) << line;
        }
    }
}

// The verdict line: a count of the stages checked, and the faulty ones by number.
TEST(CheckSummaryTest, NamesTheStagesWithFaults) {
    const struct {
        std::int32_t stages;
        std::vector<std::int32_t> faulty;
        const char* line;
    } cases[] = {
        {30, {}, "30 stages: all pass"},
        {30, {4, 17}, "2 of 30 stages have faults: 4, 17"},
        {30, {30}, "1 of 30 stages has a fault: 30"},
        {1, {}, "1 stage: passes"},
        {1, {3}, "1 of 1 stage has a fault: 3"},
        {3, {1, 2, 3}, "3 of 3 stages have faults: 1, 2, 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCheckSummary(c.stages, c.faulty), c.line);
}

// check's count on every stage the tests ship is the plain search's: the committed file,
// checked as the tool does, and the SAT half alone on the same stages.
TEST(CommittedStagesTest, CheckAgreesWithThePlainSearch) {
    ResetGameState();
    CreatePanes();
    LoadStageFile(std::string(KVADREL_SOURCE_DIR) + "/bmp/面データ.bmp");
    StageValues values{};
    std::string error;
    ASSERT_TRUE(ReadStageValues(GameState.stageImage, values, error)) << error;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        const StageTables stage = DecodeStageColumn(values[s]);
        const FreeRows free = FreeRowsFromWalls(stage.wallRows.data());
        const std::array<std::int32_t, kPieceCount>& stock = stage.stock;
        const SolverResult plain = SolveFirstFreeCell(free, stock, 2, 50000000);
        ASSERT_TRUE(plain.complete);

        const StageCheck check = CheckStage(s);
        EXPECT_TRUE(check.decided);
        EXPECT_EQ(check.tilings, plain.tilings);
#if KVADREL_SAT
        const SatResult sat = SatTilings(free, stock, SatLimits{});
        EXPECT_EQ(sat.result.verdict, plain.verdict);
        EXPECT_EQ(sat.result.tilings, plain.tilings);
#endif
    }
}

// The stages the game ships with: all pass, each has exactly one tiling recorded as
// hints, their grade never falls from one stage to the next, and the last five are
// the hardest, each with many traps.
TEST(CommittedStagesTest, PassTheCheckAndRiseInDifficulty) {
    ResetGameState();
    CreatePanes();
    LoadStageFile(std::string(KVADREL_SOURCE_DIR) + "/bmp/面データ.bmp");
    StageValues values{};
    std::string error;
    ASSERT_TRUE(ReadStageValues(GameState.stageImage, values, error)) << error;
    std::int64_t previous = 0, hardestOfTheFirst = 0;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        const StageCheck check = CheckStage(s);
        EXPECT_FALSE(check.Fault()) << FormatStageCheck(s, check);
        EXPECT_EQ(check.tilings, 1);
        EXPECT_EQ(check.hints, check.pieces);
        const StageGrade grade = GradeColumn(DecodeStageColumn(values[s]));
        ASSERT_EQ(grade.tilings, 1);
        EXPECT_GE(grade.twiceExpected, previous) << FormatStageGrade(grade);
        previous = grade.twiceExpected;
        if (s < kStageCount - 5) hardestOfTheFirst = std::max(hardestOfTheFirst, grade.twiceExpected);
        if (s >= kStageCount - 5) {
            EXPECT_GT(grade.twiceExpected, hardestOfTheFirst);
            EXPECT_GE(grade.traps, 10) << FormatStageGrade(grade);
        }
        if (s == 0) {
            EXPECT_GE(check.pieces, 3);
            EXPECT_LE(check.pieces, 4);
        }
        if (s == kStageCount - 1) {
            EXPECT_GE(check.pieces, 30);
        }
    }
}

}  // namespace
