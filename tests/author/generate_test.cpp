// The stage generator: a seed always gives the same stages, every stage made has one
// tiling and hints that replay, and the game opens the file through its title menu;
// its progress follows the work.
#include "author/generate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/form.h"
#include "author/generate_progress.h"
#include "author/stage_check.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "tests/support/field_picture.h"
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

// Threads share out the attempts in whatever order they end: the stages, their grades
// and their order are those of one thread.
TEST_F(GenerateTest, AnyNumberOfThreadsMakesTheSameStages) {
    GenerateOptions options = FirstSlots(5);
    for (std::int32_t s = 20; s < 24; ++s) options.fill[s] = true;  // bigger figures: attempts of unequal length
    StageValues alone{};
    std::array<GeneratedStage, kStageCount> aloneReport{};
    std::string error;
    ASSERT_TRUE(GenerateStages(options, alone, aloneReport, error)) << error;
    for (const std::int32_t threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        options.threads = threads;
        StageValues values{};
        std::array<GeneratedStage, kStageCount> report{};
        ASSERT_TRUE(GenerateStages(options, values, report, error)) << error;
        EXPECT_EQ(values, alone);
        for (std::int32_t s = 0; s < kStageCount; ++s) {
            EXPECT_EQ(report[s].made, aloneReport[s].made);
            EXPECT_EQ(report[s].grade.twiceExpected, aloneReport[s].grade.twiceExpected);
        }
    }
}

// A set made in two parts, as two workers of the page would, and joined slot by slot
// is the set made at once.
TEST_F(GenerateTest, PartsMadeApartJoinIntoTheWholeSet) {
    const GenerateOptions whole = FirstSlots(9);
    StageValues wholeValues{};
    std::array<GeneratedStage, kStageCount> wholeReport{};
    std::string error;
    ASSERT_TRUE(GenerateStages(whole, wholeValues, wholeReport, error)) << error;

    StageValues joined{};
    std::array<GeneratedStage, kStageCount> joinedReport{};
    for (const std::int32_t part : {0, 1}) {
        GenerateOptions options = whole;
        options.inGradeOrder = false;
        for (std::int32_t s = 0; s < kStageCount; ++s) options.fill[s] = whole.fill[s] && s % 2 == part;
        StageValues values{};
        std::array<GeneratedStage, kStageCount> report{};
        ASSERT_TRUE(GenerateStages(options, values, report, error)) << error;
        for (std::int32_t s = 0; s < kStageCount; ++s)
            if (options.fill[s]) {
                joined[s] = values[s];
                joinedReport[s] = report[s];
            }
    }
    PutInGradeOrder(joined, joinedReport);
    EXPECT_EQ(joined, wholeValues);
}

// The order itself: made stages by rising grade, ties in the order of their slots,
// kept stages where they were.
TEST(GradeOrderTest, MadeStagesRiseAroundTheKeptOnes) {
    StageValues values{};
    std::array<GeneratedStage, kStageCount> report{};
    const std::int64_t grades[] = {40, 10, 0, 30, 10, 20};  // slot 2 is kept
    for (std::int32_t s = 0; s < 6; ++s) {
        values[s][0] = 100 + s;  // tells the columns apart
        report[s].made = s != 2;
        report[s].grade.twiceExpected = grades[s];
    }
    PutInGradeOrder(values, report);
    const std::int32_t expected[] = {101, 104, 102, 105, 103, 100};
    for (std::int32_t s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(values[s][0], expected[s]);
        EXPECT_EQ(report[s].grade.twiceExpected, s == 2 ? 0 : grades[expected[s] - 100]);
    }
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
    std::int32_t calls = 0, last = -1, lastTotal = -1, callsAtTotal = 0;
    GenerateOptions options = FirstSlots(5);
    options.threads = 2;
    ASSERT_TRUE(GenerateStages(options, values, report, error, [&](std::int32_t done, std::int32_t total) {
        ++calls;
        callsAtTotal += done == total ? 1 : 0;
        EXPECT_GE(done, last);
        EXPECT_LE(done, total);
        if (lastTotal >= 0) {
            EXPECT_EQ(total, lastTotal);
        }
        last = done;
        lastTotal = total;
    })) << error;
    EXPECT_GT(calls, 8);
    EXPECT_EQ(last, lastTotal);
    // The whole only once the last slot is settled: that attempt's call and the closing
    // one (an attempt run ahead that ends after it reports nothing).
    EXPECT_EQ(callsAtTotal, 2);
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

// Two slots as seed 1 made them: the table took 8 attempts and 110 placements in all,
// the picture frame 35 attempts of about 196000 placements each, 8 of which found a
// stage. The time they took went with the placements.
const std::vector<std::string> kTable = {"", "", "", "", "....XXXX", "....XXXX", "....X..X", "....X..X"};
const std::vector<std::string> kFrame = {"XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXX......XXX", "XXX......XXX",
                                         "XXX......XXX", "XXX......XXX", "XXX......XXX", "XXX......XXX", "XXXXXXXXXXXX",
                                         "XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX"};
constexpr std::int64_t kTableWork = 110, kFrameWork = 6854086;
constexpr std::int32_t kFrameAttempts = 35;
// The attempts' time, as these placements took.
constexpr double kSecondsPerPlacement = 2e-7;

double Fraction(const GenerateProgressMeter& meter) {
    return static_cast<double>(meter.Done()) / GenerateProgressMeter::kTotal;
}

// One thread, one attempt after another, begun the moment the last ended.
struct Sequence {
    GenerateProgressMeter& meter;
    double now = 0;
    void Run(std::size_t slot, std::int32_t attempt, double seconds, bool found) {
        meter.AttemptBegan(slot, attempt, now);
        now += seconds;
        meter.AttemptEnded(slot, attempt, now, found);
    }
};

// Counting attempts, the table's early end (8 of 60 attempts) showed half the work
// done after a moment, then the frame's long slot crawled through the other half.
TEST(GenerateProgressTest, ASlotsShareFollowsItsTime) {
    GenerateProgressMeter meter({Field(kTable), Field(kFrame)}, 60, 8, 1);
    EXPECT_EQ(meter.Done(), 0);
    Sequence run{meter};
    for (std::int32_t a = 0; a < 8; ++a) run.Run(0, a, (a == 0 ? 12 : 14) * kSecondsPerPlacement, true);  // 110
    meter.SlotDone(0, run.now);
    const double tableShare = double(kTableWork) / double(kTableWork + kFrameWork);
    EXPECT_LT(Fraction(meter), tableShare + 0.01);

    // Through the frame: never back, and near the share of its time gone, even though
    // it took far more attempts than first thought.
    const double total = double(kTableWork + kFrameWork) * kSecondsPerPlacement;
    std::int32_t found = 0, last = meter.Done();
    for (std::int32_t a = 0; a < kFrameAttempts; ++a) {
        SCOPED_TRACE(a);
        const bool stage = (a + 1) * 8 / kFrameAttempts > found;  // 8 spread over the 35
        found += stage ? 1 : 0;
        run.Run(1, a, double(kFrameWork / kFrameAttempts) * kSecondsPerPlacement, stage);
        EXPECT_GE(meter.Done(), last);
        last = meter.Done();
        const double share = run.now / total;
        if (share >= 0.25 && share <= 0.75) {
            EXPECT_NEAR(Fraction(meter), share, 0.25);
        }
        EXPECT_LT(meter.Done(), GenerateProgressMeter::kTotal);
    }
    meter.SlotDone(1, run.now);
    EXPECT_EQ(meter.Done(), GenerateProgressMeter::kTotal);
}

// A frame whose attempts took a second each and found a stage each time, the next one
// begun at 4 s: what the meter shows as it runs on, with `threads` threads.
TEST(GenerateProgressTest, AnAttemptStillRunningCounts) {
    struct Case {
        const char* what;
        std::int32_t threads;
        double now;
        double atLeast, below;
    };
    // Four of five candidates at a second each: at 4 s, about 4 of 5 s. At 4.5 s the
    // last is half through, at 6 s it ran two seconds, twice what one costs: it is
    // taken to run on, not to be nearly done. The threads do not hurry one attempt.
    const Case cases[] = {
        {"just begun", 1, 4.0, 0.75, 0.85},
        {"half through", 1, 4.5, 0.85, 0.95},
        {"half through, 8 threads", 8, 4.5, 0.85, 0.95},
        {"twice as long as one", 1, 6.0, 0.75, 0.9},
        {"twice as long as one, 8 threads", 8, 6.0, 0.75, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenerateProgressMeter meter({Field(kFrame)}, 60, 5, c.threads);
        Sequence run{meter};
        for (std::int32_t a = 0; a < 4; ++a) run.Run(0, a, 1.0, true);
        meter.AttemptBegan(0, 4, run.now);
        const std::int32_t before = meter.Done();
        meter.Update(c.now);
        EXPECT_GE(meter.Done(), before);
        EXPECT_GE(Fraction(meter), c.atLeast);
        EXPECT_LT(Fraction(meter), c.below);
        // Only the slot's end is the whole.
        meter.Update(c.now + 100);
        EXPECT_LT(meter.Done(), GenerateProgressMeter::kTotal);
        meter.AttemptEnded(0, 4, c.now + 100, true);
        EXPECT_LT(meter.Done(), GenerateProgressMeter::kTotal);
        meter.SlotDone(0, c.now + 100);
        EXPECT_EQ(meter.Done(), GenerateProgressMeter::kTotal);
    }
}

// Four small slots, the first made in five attempts of a second each: the fifteen or
// so attempts left take 15 s on one thread, about 4 s on four. What a slot done or an
// attempt never begun reports afterwards changes nothing.
TEST(GenerateProgressTest, ThreadsShareTheWorkLeft) {
    struct Case {
        std::int32_t threads;
        double share;
    };
    for (const Case c : {Case{1, 5.0 / 20.8}, Case{4, 5.0 / 9.0}}) {
        SCOPED_TRACE(c.threads);
        GenerateProgressMeter meter({Field(kTable), Field(kTable), Field(kTable), Field(kTable)}, 60, 5, c.threads);
        Sequence run{meter};
        for (std::int32_t a = 0; a < 5; ++a) run.Run(0, a, 1.0, true);
        meter.SlotDone(0, run.now);
        EXPECT_NEAR(Fraction(meter), c.share, 0.03);
        const std::int32_t done = meter.Done();
        meter.AttemptEnded(0, 5, run.now, true);  // of a slot done
        meter.AttemptEnded(1, 0, run.now, true);  // never begun
        EXPECT_EQ(meter.Done(), done);
    }
}

TEST(GenerateProgressTest, AnAttemptOnABigOpenFigureIsEstimatedDearer) {
    const FreeRows open = Field(std::vector<std::string>(13, "XXXXXXXXXXXX"));
    EXPECT_LT(EstimatedAttemptWork(Field(kTable)) * 100, EstimatedAttemptWork(Field(kFrame)));
    // Capped where the grader's budgets cap an attempt.
    EXPECT_EQ(EstimatedAttemptWork(open), EstimatedAttemptWork(Field(kFrame)));
    EXPECT_GT(EstimatedAttemptWork(FreeRows{}), 0);
    // The biggest figures need several attempts a stage, small ones about one.
    EXPECT_LT(EstimatedHitShare(open), 0.5 * EstimatedHitShare(Field(kTable)));
    EXPECT_GT(EstimatedHitShare(open), 0);
    EXPECT_LE(EstimatedHitShare(Field(kTable)), 1);
}

TEST(GenerateProgressTest, TheTimeLeftGoesAtThePaceSoFar) {
    struct Case {
        double elapsed;
        std::int32_t done, total;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 100, ""},                      // nothing done: no pace yet
        {1, 9, 1000, ""},                     // below a hundredth
        {1, 10, 1000, "about 2 min left"},    // 99 s
        {30, 500, 1000, "about 30 s left"},   // half done
        {20, 300, 1000, "about 45 s left"},   // 46.7 s
        {60, 100, 1000, "about 9 min left"},  // 540 s
        {60, 900, 1000, "a few seconds left"},
        {60, 1000, 1000, ""},  // done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeLeftText(c.elapsed, c.done, c.total), c.text);
    }
}

// The words must not flip between "a few seconds" and "about 10 s" as the pace wavers
// around ten seconds: what was shown counts down while the pace stays near it.
TEST(GenerateProgressTest, TheTimeLeftCountsDownWhileThePaceAgrees) {
    struct Case {
        double shown, since, estimate, steady;
    };
    const Case cases[] = {
        {-1, 0, 12, 12},      // nothing shown yet: the pace
        {12, 0.5, -1, -1},    // the pace cannot tell any more
        {12, 0.5, 9, 11.5},   // wavering below: the count-down
        {12, 0.5, 16, 11.5},  // wavering above
        {12, 0.5, 30, 30},    // far above: the pace
        {12, 0.5, 5, 5},      // far below
        {3, 5, 4, 4},         // the count-down ran out: the pace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estimate);
        EXPECT_DOUBLE_EQ(SteadySecondsLeft(c.shown, c.since, c.estimate), c.steady);
    }
    // A pace wavering between 10.5 and 9.5 s left, a tenth of a second apart, reads
    // "about 10 s left" throughout; read straight it would flip at every step.
    double shown = -1;
    for (const double pace : {10.5, 9.5, 10.5, 9.5, 10.5, 9.5}) {
        SCOPED_TRACE(pace);
        shown = SteadySecondsLeft(shown, 0.1, pace);
        EXPECT_EQ(TimeLeftWords(shown), "about 10 s left");
    }
}

}  // namespace
