// Playing a stage through the pane handlers: hand, ghost, placement, hints, clear.
#include <gtest/gtest.h>

#include "core/field_model.h"
#include "core/pieces.h"
#include "core/stage_clear.h"
#include "core/stage_start.h"
#include "tests/support/game_fixture.h"

namespace {

// Two O pieces fill a 4 x 2 hole in an otherwise walled field.
StageData TwoSquares() {
    StageData d;
    const char* full = "############";
    for (auto& r : d.walls) r = full;
    d.walls[0] = "....########";
    d.walls[1] = "....########";
    d.stock[18] = 2;
    d.hints = {{18, 2, 2}, {18, 4, 2}};
    return d;
}

class PlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData roomy;
        roomy.stock[18] = 2;
        roomy.stock[16] = 1;
        LoadStages({TwoSquares(), roomy});
    }
};

TEST_F(PlayTest, PickingDrawsTheGhostAtTheLastGhostPlace) {
    const Surface before = ImageMain;
    PickFromMenu(18);
    EXPECT_EQ(GameState.handEmpty, 0);
    EXPECT_EQ(GameState.heldPiece, 18);
    // The ghost box after a stage start is at (130, 130); outside it nothing changed.
    EXPECT_NE(ReadPixel(ImageMain, 130 + 30, 130 + 30), ReadPixel(before, 130 + 30, 130 + 30));
    EXPECT_EQ(ReadPixel(ImageMain, 129, 129), ReadPixel(before, 129, 129));
    // Picking again XORs nothing twice: the old ghost is erased first.
    PickFromMenu(18);
    MoveMain(300, 300);
    PressMain(MouseButton::Right, 300, 300);  // drop
    EXPECT_EQ(GameState.handEmpty, 1);
    EXPECT_TRUE(ImageMain.pixels == before.pixels);
}

TEST_F(PlayTest, PickingAPieceWithoutStockChangesNothing) {
    PickFromMenu(18);
    PickFromMenu(3);  // stock 0
    EXPECT_EQ(GameState.heldPiece, 18);
    EXPECT_EQ(GameState.handEmpty, 0);
}

TEST_F(PlayTest, PlacingTheLastPieceOfAKindEmptiesTheHand) {
    PickFromMenu(18);
    MoveMain(26 + 5, 26 + 5);
    PressCell(MouseButton::Left, 2, 2);
    EXPECT_EQ(GameState.handEmpty, 0) << "stock left: the same piece stays in hand";
    EXPECT_EQ(GameState.placedCount, 1);
    // Left press on the placed piece while holding is a failed placement, never a swap.
    PressCell(MouseButton::Left, 3, 3);
    EXPECT_EQ(GameState.placedCount, 1);
    EXPECT_EQ(GameState.stock[18], 1);
    EXPECT_TRUE(FieldInvariantsHold());
}

// One session, a row per step: the hand before, the press, and what it leads to.
TEST_F(PlayTest, HandPressesFollowTheButtonAndHandTable) {
    struct Step {
        const char* what;
        bool pickO;  // take an O from the menu first
        MouseButton button;
        std::int32_t gx, gy;
        std::int32_t handEmpty, placed, stockO;
    };
    const Step steps[] = {
        {"left while holding: place", true, MouseButton::Left, 2, 2, 0, 1, 1},
        {"middle: nothing", false, MouseButton::Middle, 2, 2, 0, 1, 1},
        {"right while holding: drop", false, MouseButton::Right, 9, 9, 1, 1, 1},
        {"right on a piece, empty hand: back to stock", false, MouseButton::Right, 3, 3, 1, 0, 2},
        {"left while holding: place again", true, MouseButton::Left, 4, 2, 0, 1, 1},
        {"right on an empty cell while holding: drop", false, MouseButton::Right, 9, 9, 1, 1, 1},
        {"left on a piece, empty hand: pick up", false, MouseButton::Left, 5, 3, 0, 0, 2},
        {"right on an empty cell while holding: drop", false, MouseButton::Right, 9, 9, 1, 0, 2},
        {"right on an empty cell, empty hand: nothing", false, MouseButton::Right, 9, 9, 1, 0, 2},
        {"left on an empty cell, empty hand: nothing", false, MouseButton::Left, 9, 9, 1, 0, 2},
    };
    for (const Step& s : steps) {
        if (s.pickO) PickFromMenu(18);
        PressCell(s.button, s.gx, s.gy);
        EXPECT_EQ(GameState.handEmpty, s.handEmpty) << s.what;
        EXPECT_EQ(GameState.placedCount, s.placed) << s.what;
        EXPECT_EQ(GameState.stock[18], s.stockO) << s.what;
        EXPECT_EQ(GameState.heldPiece, 18) << s.what;
        EXPECT_TRUE(FieldInvariantsHold()) << s.what;
    }
}

TEST_F(PlayTest, HintsReplayTheRecordedSolutionWithoutClearing) {
    EXPECT_EQ(GameState.hintsLeft, 2);
    EXPECT_TRUE(CounterShows(kHintCounter, 2));
    PressMenu(MouseButton::Middle, 200, 200);  // the hint takes the left button only
    EXPECT_EQ(GameState.hintsLeft, 2);
    PressMenu(MouseButton::Left, 172, 168);
    EXPECT_EQ(GameState.cellPiece[2][2], 19);  // first recorded step first
    EXPECT_EQ(GameState.hintsLeft, 1);
    PressMenu(MouseButton::Left, 220, 216);
    EXPECT_EQ(GameState.cellPiece[4][2], 19);
    EXPECT_EQ(GameState.placedCount, 2);
    EXPECT_EQ(GameState.currentStage, 0) << "a hint never clears the stage";
    EXPECT_TRUE(CounterShows(kHintCounter, 0));
    // Lifting a piece and placing it by hand clears it.
    PressCell(MouseButton::Left, 2, 2);
    EXPECT_EQ(GameState.hintsLeft, 0);
    PressCell(MouseButton::Left, 2, 2);
    EXPECT_EQ(GameState.currentStage, 1);
    EXPECT_GT(platform.presentCount, 50) << "the clear animation presents each of its fifty frames";
}

TEST_F(PlayTest, AHandPlacementEndsTheHints) {
    PickFromMenu(18);
    PressCell(MouseButton::Left, 2, 2);
    EXPECT_EQ(GameState.hintsLeft, 0);
    EXPECT_TRUE(CounterShows(kHintCounter, 0));
    PressMenu(MouseButton::Left, 200, 200);
    EXPECT_EQ(GameState.placedCount, 1);
    PressMenu(MouseButton::Left, 200, 260);  // reset brings them back
    EXPECT_EQ(GameState.hintsLeft, 2);
    EXPECT_EQ(GameState.placedCount, 0);
}

TEST_F(PlayTest, AStepThatCannotBePlacedIsUsedUp) {
    // Each first step below cannot be placed; the second one can. Stock: two O (18).
    struct Case {
        const char* what;
        StageData::Step step;
        std::int32_t heldAfter;  // the hand takes the step's piece when it is one
    } cases[] = {
        {"on a wall", {18, 7, 7}, 18},
        {"a piece the stock lacks", {17, 3, 2}, 17},
        {"a piece outside the catalogue", {19, 2, 2}, 18},
        {"an anchor outside the grids", {18, 15, 2}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageData bad = TwoSquares();
        bad.hints = {c.step, {18, 2, 2}};
        LoadStages({bad});
        PickFromMenu(18);
        const auto stockBefore = GameState.stock;
        const Surface fieldBefore = GameState.workField;
        PressMenu(MouseButton::Left, 200, 200);
        EXPECT_EQ(GameState.hintsLeft, 1);
        EXPECT_EQ(GameState.placedCount, 0);
        EXPECT_EQ(GameState.stock, stockBefore);
        EXPECT_TRUE(GameState.workField.pixels == fieldBefore.pixels);
        EXPECT_EQ(GameState.heldPiece, c.heldAfter);
        EXPECT_TRUE(CounterShows(kHintCounter, 2)) << "counter not redrawn";
        EXPECT_TRUE(FieldInvariantsHold());
        PressMenu(MouseButton::Left, 200, 200);  // the next step plays as usual
        EXPECT_EQ(GameState.cellPiece[2][2], 19);
        EXPECT_EQ(GameState.stock[18], 1);
        EXPECT_TRUE(CounterShows(kHintCounter, 0));
    }
}

TEST_F(PlayTest, AStepWithoutStockLeavesTheStageToBeFinishedByHand) {
    // A hand-built stage whose step is an I it does not give: were the I placed, one O
    // by hand would reach the piece count and clear the stage with an O still in stock.
    StageData bad = TwoSquares();
    bad.walls[0] = "......######";
    bad.walls[1] = "......######";
    bad.hints = {{17, 3, 2}};
    LoadStages({bad, bad});
    PressMenu(MouseButton::Left, 200, 200);
    EXPECT_EQ(GameState.stock[17], 0);
    EXPECT_EQ(GameState.placedCount, 0);
    PickFromMenu(18);
    PressCell(MouseButton::Left, 6, 2);
    EXPECT_EQ(GameState.currentStage, 0) << "an O is still in stock";
    EXPECT_TRUE(FieldInvariantsHold());
    PressCell(MouseButton::Left, 2, 2);
    EXPECT_EQ(GameState.currentStage, 1);
}

TEST_F(PlayTest, ClearingTheLastStageWrapsToTheFirst) {
    GameState.currentStage = 29;
    StartStage();
    GameState.requiredCount = 1;  // stage 29 is empty; make one placement complete it
    GameState.stock[17] = 1;
    PickFromMenu(17);
    PressCell(MouseButton::Left, 5, 5);
    EXPECT_EQ(GameState.currentStage, 0);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.placedCount, 0);
}

TEST(ClearAnimation, FrameRectanglesTruncateEachCoordinate) {
    struct Case {
        int frame;
        std::array<Rect, 4> rects;
    } cases[] = {
        {0, {{{269, 161, 496, 229}, {69, 361, 296, 429}, {-131, 161, 96, 229}, {69, -39, 296, 29}}}},
        {49, {{{69, 164, 296, 232}, {65, 161, 292, 229}, {68, 157, 295, 225}, {72, 160, 299, 228}}}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i) {
            const Rect r = ClearBannerRects(c.frame)[i];
            EXPECT_EQ(r.left, c.rects[i].left) << c.frame << "/" << i;
            EXPECT_EQ(r.top, c.rects[i].top) << c.frame << "/" << i;
            EXPECT_EQ(r.right, c.rects[i].right) << c.frame << "/" << i;
            EXPECT_EQ(r.bottom, c.rects[i].bottom) << c.frame << "/" << i;
        }
    const Rect third1 = ClearBannerRects(1)[2];
    EXPECT_EQ(third1.left, -124);
    EXPECT_EQ(third1.top, 130);
    EXPECT_EQ(third1.right - third1.left, 226);
    const Rect fourth1 = ClearBannerRects(1)[3];
    EXPECT_EQ(fourth1.top, -32);
    EXPECT_EQ(fourth1.bottom - fourth1.top, 67);
    const Rect third10 = ClearBannerRects(10)[2];
    EXPECT_EQ(third10.left, 68);
    EXPECT_EQ(third10.top, 1);
    EXPECT_EQ(third10.right, 295);
    EXPECT_EQ(third10.bottom, 69);
}

}  // namespace
