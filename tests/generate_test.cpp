// The stage generator: a seed always gives the same stages, every stage made has one
// tiling and hints that replay, and the game opens the file through its title menu.
#include "author/generate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/form.h"
#include "author/stage_check.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "tests/support/game_fixture.h"

namespace {

// Slots 1..8 with small figures keep the test quick; the full thirty run in the
// stages_reproducible test.
GenerateOptions FirstSlots(std::uint32_t seed) {
    GenerateOptions options;
    options.seed = seed;
    for (std::int32_t s = 0; s < 8; ++s) options.fill[s] = true;
    return options;
}

class GenerateTest : public GameTest {};

TEST_F(GenerateTest, ASeedGivesTheSameStagesAndAnotherSeedOthers) {
    StageValues a{}, b{}, c{};
    std::array<GeneratedStage, kStageCount> report{};
    std::string error;
    ASSERT_TRUE(GenerateStages(FirstSlots(11), a, report, error)) << error;
    ASSERT_TRUE(GenerateStages(FirstSlots(11), b, report, error)) << error;
    ASSERT_TRUE(GenerateStages(FirstSlots(12), c, report, error)) << error;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The stages are made from the seed's figures, or from the set given; put in order
// of grade, each slot's stage is still one of those figures.
TEST_F(GenerateTest, StagesComeFromTheSeedsFiguresOrTheSetGiven) {
    std::array<GeneratedStage, kStageCount> report{};
    std::string error;
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "shipped figures" : "the seed's figures");
        GenerateOptions options = FirstSlots(3);
        if (shipped) options.figures = ShippedFigures();
        const FigureSet expected = shipped ? ShippedFigures() : SeedFigures(3);
        StageValues values{};
        ASSERT_TRUE(GenerateStages(options, values, report, error)) << error;
        std::multiset<std::string> made, asked;
        for (std::int32_t s = 0; s < 8; ++s) {
            made.insert(report[s].figure);
            asked.insert(kFigures[expected[s]].name);
        }
        EXPECT_EQ(made, asked);
    }
    EXPECT_NE(SeedFigures(3)[0], ShippedFigures()[0]);  // so the two runs differ
}

TEST_F(GenerateTest, StagesAreUniqueRisingKeepTheOthersAndOpenInTheGame) {
    StageValues values{};
    StageTables one;
    one.stock[18] = 1;  // a kept stage: one O in an open field is no stage, but is kept as it is
    values[20] = EncodeStageColumn(one);
    const StageColumnValues kept = values[20];
    std::array<GeneratedStage, kStageCount> report{};
    std::string error;
    std::int32_t calls = 0, last = -1;
    ASSERT_TRUE(GenerateStages(FirstSlots(5), values, report, error, [&](std::int32_t done, std::int32_t total) {
        ++calls;
        EXPECT_GE(done, last);
        EXPECT_LE(done, total);
        last = done;
    })) << error;
    EXPECT_GT(calls, 8);
    EXPECT_EQ(values[20], kept);
    EXPECT_FALSE(report[20].made);
    for (std::int32_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(report[s].made);
        EXPECT_EQ(report[s].grade.tilings, 1);
        if (s > 0) {
            EXPECT_GE(report[s].grade.twiceExpected, report[s - 1].grade.twiceExpected);
        }
        EXPECT_EQ(GeneratedStageNote(report[s]).rfind("figure ", 0), 0u);
    }
    for (std::int32_t s = 8; s < kStageCount; ++s) EXPECT_EQ(StockTotal(DecodeStageColumn(values[s])), s == 20 ? 1 : 0);

    // Opened through the title menu like any stage file.
    LoadStages({});
    const std::string path = tempDir + "/generated.bmp";
    SaveBitmapFile(StageValuesPicture(values), path);
    PressMenu(MouseButton::Left, 200, 350);     // the title screen
    DispatchMouseMove(300, 133 + 33 * 3 + 12);  // hover on the open item
    platform.QueueOpenAnswer(path);
    DispatchMouseDown(MouseButton::Left, 300, 244);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_TRUE(ImageMain.visible);
    for (std::int32_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(GameState.stageTotal[s], StockTotal(DecodeStageColumn(values[s])));
        // The stage solver agrees the tiling is unique, and the hints fill the field.
        const StageCheck check = CheckStage(s);
        EXPECT_FALSE(check.Fault()) << FormatStageCheck(s, check);
        EXPECT_EQ(check.tilings, 1);
        EXPECT_EQ(check.hints, check.pieces);
        EXPECT_TRUE(check.replayFault.empty()) << check.replayFault;
    }
}

}  // namespace
