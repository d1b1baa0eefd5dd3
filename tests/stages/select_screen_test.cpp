// The stage select screen: thumbnails, highlights, choosing a stage and the editor's slot.
#include "stages/select_screen.h"

#include <gtest/gtest.h>

#include "app/form.h"
#include "tests/support/game_fixture.h"

namespace {

// Columns change every 52 pixels from x = 26: 77 is still column 0 and 78 is column 1. Rows change
// every 56 pixels from y = 28, two below the thumbnails' top edge at 26, so 83 is row 0 and 84 is
// row 1. Beyond the last cell the result is held: x = 363 would give 6 but stays 5.
TEST(PointerToCell, MarginsMapToTheNearestCellAndRowsAreOffsetByTwo) {
    struct Case {
        std::int32_t x, y, col, row;
    } cases[] = {
        {0, 0, 0, 0},     {25, 200, 0, 3},  {77, 30, 0, 0},   {78, 30, 1, 0},   {285, 30, 4, 0},
        {286, 30, 5, 0},  {363, 30, 5, 0},  {100, 83, 1, 0},  {100, 84, 1, 1},  {100, 251, 1, 3},
        {100, 252, 1, 4}, {100, 389, 1, 4}, {337, 305, 5, 4}, {338, 306, 5, 4},
    };
    for (const Case& c : cases) {
        const GridCell cell = PointerToCell(c.x, c.y);
        EXPECT_EQ(cell.col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }
}

class SelectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<StageData> stages(30);
        // Each stage gets one kind of piece and its own count, which tells the stages apart: stage
        // 29 has 30 pieces of kind 29 % 19 = 10.
        for (int s = 0; s < 30; ++s) {
            stages[s].stock[s % 19] = s + 1;
            stages[s].walls[0] = "#...........";
        }
        stages[29].hints = {{16, 2, 3}, {16, 3, 3}};
        LoadStages(stages);
    }
    // The same button opens the screen and, pressed again, leaves it for play.
    void OpenSelect() { PressMenu(MouseButton::Left, 200, 300); }
};

TEST_F(SelectTest, EnteringMarksTheCurrentStageAndDropsTheHand) {
    // With six stages to a row, stage 7 is column 1, row 1.
    GameState.currentStage = 7;
    GameState.stock[7] = 1;
    PickFromMenu(7);
    ASSERT_EQ(GameState.handEmpty, 0);
    OpenSelect();
    EXPECT_EQ(GameState.mode, ModeStageSelect);
    EXPECT_EQ(GameState.handEmpty, 1);
    // Cell (1, 1) of the grid carries the current-stage highlight XORed over the thumbnail.
    const COLORREF thumb = ReadPixel(GameState.thumbSheet, 52 + 10, 56 + 10);
    const COLORREF mark = ReadPixel(GameState.miscSheet, 10, 10);
    EXPECT_EQ(ReadPixel(ImageMain, 78 + 10, 82 + 10), thumb ^ mark);
    EXPECT_EQ(ReadPixel(ImageMain, 26 + 10, 26 + 10), ReadPixel(GameState.thumbSheet, 10, 10));
}

TEST_F(SelectTest, PressChoosesAStageAndShowsItsCountersUntilLeaving) {
    OpenSelect();
    // Kept to show that choosing changes the counters but not the stock in play until the screen
    // is left.
    const auto stockInPlay = GameState.stock;
    PressMain(MouseButton::Left, 330, 300);  // cell (5, 4)
    EXPECT_EQ(GameState.currentStage, 29);
    EXPECT_EQ(GameState.hintsLeft, 2);
    EXPECT_TRUE(CounterShows(kHintCounter, 2));
    EXPECT_TRUE(CounterShows(10, 30));
    EXPECT_TRUE(GameState.stock == stockInPlay) << "the stage in progress is untouched";
    // This point lies over stage 0, so a choice by either button would show in currentStage.
    PressMain(MouseButton::Right, 30, 30);
    PressMain(MouseButton::Middle, 30, 30);
    EXPECT_EQ(GameState.currentStage, 29);
    OpenSelect();  // the button again: play the chosen stage
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.stock[10], 30);
    EXPECT_EQ(GameState.requiredCount, 30);
}

TEST_F(SelectTest, DoubleClickStartsTheStageUnderThePointer) {
    OpenSelect();
    // press, release, double click, press, release
    DispatchMouseDown(MouseButton::Left, 130, 100);
    DispatchMouseUp(MouseButton::Left, 130, 100);
    // The point is column 2, row 1, so stage 1 * 6 + 2 = 8. The press and release that follow
    // arrive when play has already begun, and they must neither place a piece nor fill the hand.
    DispatchDblClick(130, 100);
    DispatchMouseDown(MouseButton::Left, 130, 100);
    DispatchMouseUp(MouseButton::Left, 130, 100);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.currentStage, 8);
    EXPECT_EQ(GameState.placedCount, 0);
    EXPECT_EQ(GameState.handEmpty, 1);
    DispatchDblClick(130, 100);  // in play a double click does nothing
    EXPECT_EQ(GameState.mode, ModePlay);
}

TEST_F(SelectTest, PointerHighlightFollowsAndErasesItself) {
    OpenSelect();
    // Taken before the pointer moves, as the picture that the highlight must restore when it
    // leaves a cell.
    const Surface clean = ImageMain;
    MoveMain(100, 100);
    EXPECT_NE(ReadPixel(ImageMain, 78 + 5, 82 + 5), ReadPixel(clean, 78 + 5, 82 + 5));
    MoveMain(101, 101);  // same cell: drawn once, not twice
    EXPECT_NE(ReadPixel(ImageMain, 78 + 5, 82 + 5), ReadPixel(clean, 78 + 5, 82 + 5));
    MoveMain(300, 300);
    EXPECT_EQ(ReadPixel(ImageMain, 78 + 5, 82 + 5), ReadPixel(clean, 78 + 5, 82 + 5));
    // The highlight's top left corner: (300, 300) falls in column 5, row 4, which gives 286 and
    // 250.
    EXPECT_EQ(GameState.ghostX, 26 + 52 * 5);
    EXPECT_EQ(GameState.ghostY, 26 + 56 * 4);
}

}  // namespace
