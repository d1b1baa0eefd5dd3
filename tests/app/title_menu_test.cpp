// The title menu: highlights, its five items, opening and saving stage files.
#include <gtest/gtest.h>

#include "app/form.h"
#include "tests/support/game_fixture.h"

namespace {

// Drives the title screen with raw mouse moves and presses, starting each test from a game already
// sent there by the menu. A move sets GameState.titleHover, from 1 to 5 on an item and 0
// elsewhere, and a later press acts on that stored value, not on its own position. Highlights are
// checked by comparing pane pixels with the title sheet.
class TitleTest : public TwoStageTest {
protected:
    void SetUp() override {
        TwoStageTest::SetUp();
        PressMenu(MouseButton::Left, 200, 340);  // the title button
    }
};

TEST_F(TitleTest, HotZonesReachOnePixelPastThePictures) {
    struct Case {
        std::int32_t x, y, item;
    } cases[] = {
        {359, 166, 1}, {360, 166, 0}, {359, 165, 0}, {277, 191, 1}, {277, 192, 0}, {276, 180, 0}, {300, 198, 0},
        {300, 199, 2}, {300, 257, 3}, {300, 290, 4}, {300, 298, 5}, {300, 323, 5}, {300, 324, 0},
    };
    // The cases sit on both sides of an edge: at height 166, x 359 is still item 1 and 360 is
    // nothing.
    for (const Case& c : cases) {
        DispatchMouseMove(c.x, c.y);
        EXPECT_EQ(GameState.titleHover, c.item) << c.x << "," << c.y;
    }
}

TEST_F(TitleTest, HighlightMovesBetweenItemsAndLeavesWithTheGap) {
    const Surface clean = ImageTitle;
    DispatchMouseMove(300, 205);  // item 2
    // A lit item comes from the sheet 110 pixels to the right (280 to 390), an unlit one from 110
    // to the left (280 to 170).
    EXPECT_EQ(ReadPixel(ImageTitle, 280, 205), ReadPixel(GameState.titleSheet, 390, 205));
    // With no gap crossed, this one move must both unlight item 2 and light item 4.
    DispatchMouseMove(300, 270);  // straight onto item 4
    EXPECT_EQ(ReadPixel(ImageTitle, 280, 205), ReadPixel(GameState.titleSheet, 170, 205));
    EXPECT_EQ(ReadPixel(ImageTitle, 280, 270), ReadPixel(GameState.titleSheet, 390, 270));
    DispatchMouseMove(300, 294);  // gap
    EXPECT_EQ(GameState.titleHover, 0);
    EXPECT_EQ(ReadPixel(ImageTitle, 280, 270), ReadPixel(GameState.titleSheet, 170, 270));
}

TEST_F(TitleTest, PressActsOnTheLastHoverWithAnyButton) {
    DispatchMouseMove(300, 170);                   // play
    DispatchMouseDown(MouseButton::Left, 10, 10);  // anywhere: the press acts on the hover
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_TRUE(ImageMain.visible);
    EXPECT_FALSE(ImageTitle.visible);
    // Back to the title: hover still says play, the picture shows no highlight.
    PressMenu(MouseButton::Left, 200, 340);
    EXPECT_EQ(GameState.titleHover, 1);
    EXPECT_EQ(ReadPixel(ImageTitle, 280, 170), ReadPixel(GameState.titleSheet, 280, 170));
    // No move comes first, so only the hover kept from the earlier visit can start play here.
    DispatchMouseDown(MouseButton::Middle, 10, 10);
    EXPECT_TRUE(ImageMain.visible);
}

TEST_F(TitleTest, PressOffTheItemsDoesNothingAndQuitEndsTheProgram) {
    DispatchMouseMove(10, 10);
    DispatchMouseDown(MouseButton::Right, 10, 10);
    EXPECT_TRUE(ImageTitle.visible);
    EXPECT_FALSE(QuitRequested());
    DispatchMouseMove(300, 310);
    DispatchMouseDown(MouseButton::Right, 300, 310);
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TitleTest, PlayAfterAClearStartsTheNextStage) {
    // Play must load the stage currentStage names, not begin again at stage 0; the stock tells
    // which was loaded.
    GameState.currentStage = 1;  // as a clear of stage 0 leaves it
    DispatchMouseMove(300, 170);
    DispatchMouseDown(MouseButton::Left, 300, 170);
    EXPECT_EQ(GameState.stock[17], 2);
}

}  // namespace
