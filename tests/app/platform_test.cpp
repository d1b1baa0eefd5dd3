// What the window does with pointer input before the handlers see it: which pane gets
// an event and where, how quick presses become double clicks, and what the client
// area shows.
#include <gtest/gtest.h>

#include "app/form.h"
#include "app/pointer_input.h"
#include "draw/pane_changes.h"
#include "tests/support/game_fixture.h"

namespace {

class PlatformTest : public TwoStageTest {
protected:
    void SetUp() override {
        TwoStageTest::SetUp();
        HidePane(ImageTitle);  // the game screen, as after start-up
    }
    void ShowTitleScreen() { DispatchMouseDown(MouseButton::Left, 380 + 215, 360); }
    void OpenStageSelect() { DispatchMouseDown(MouseButton::Left, 380 + 215, 310); }
};

TEST_F(PlatformTest, EventsGoToTheTopmostVisiblePaneUnderThePointer) {
    const struct {
        std::int32_t x, y;
        const Pane* game;   // with the game screen showing
        const Pane* title;  // with the title screen showing
    } cases[] = {
        {0, 0, &ImageMain, &ImageTitle},
        {363, 389, &ImageMain, &ImageTitle},
        {364, 100, nullptr, &ImageTitle},  // the black strip between field and panel
        {379, 100, nullptr, &ImageTitle},
        {380, 0, &ImageBlockMenu, &ImageTitle},
        {636, 383, &ImageBlockMenu, &ImageTitle},
        {637, 100, nullptr, &ImageTitle},
        {500, 384, nullptr, &ImageTitle},  // under the panel
        {638, 389, nullptr, &ImageTitle},
        {639, 100, nullptr, nullptr},
        {100, 390, nullptr, nullptr},
        {-1, 100, nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(PaneAt(c.x, c.y), c.game) << c.x << "," << c.y;
    ShowTitleScreen();
    ASSERT_TRUE(ImageTitle.visible);
    for (const auto& c : cases) EXPECT_EQ(PaneAt(c.x, c.y), c.title) << c.x << "," << c.y;
}

TEST_F(PlatformTest, HandlersGetPanePixels) {
    // Client (215, 360) is on the field; only the panel's own (215, 360) is the title button.
    DispatchMouseDown(MouseButton::Left, 215, 360);
    EXPECT_FALSE(ImageTitle.visible);
    DispatchMouseDown(MouseButton::Left, 372, 360);  // the strip: nobody
    EXPECT_FALSE(ImageTitle.visible);
    ShowTitleScreen();
    EXPECT_TRUE(ImageTitle.visible);
    EXPECT_FALSE(ImageMain.visible);
    // The title pane lies at (0, 0): client and pane pixels agree.
    DispatchMouseMove(300, 205);
    EXPECT_EQ(GameState.titleHover, 2);
}

TEST_F(PlatformTest, EverySecondLeftPressIsADoubleClick) {
    // One press of a run, as the window reports it: the double click comes before the
    // press, so an even press starts the current stage (0) before it could choose one.
    const struct {
        MouseButton button;
        int clicks;
        std::int32_t mode, stage;
    } cases[] = {
        {MouseButton::Left, 1, ModeStageSelect, 8},  {MouseButton::Left, 2, ModePlay, 0},
        {MouseButton::Left, 3, ModeStageSelect, 8},  {MouseButton::Left, 4, ModePlay, 0},
        {MouseButton::Right, 2, ModeStageSelect, 0}, {MouseButton::Middle, 2, ModeStageSelect, 0},
    };
    for (const auto& c : cases) {
        GameState.currentStage = 0;
        OpenStageSelect();
        ASSERT_EQ(GameState.mode, ModeStageSelect);
        DispatchPress(c.button, c.clicks, 130, 100);  // the cell of stage 8
        DispatchMouseUp(c.button, 130, 100);
        EXPECT_EQ(GameState.mode, c.mode) << static_cast<int>(c.button) << " x" << c.clicks;
        EXPECT_EQ(GameState.currentStage, c.stage) << static_cast<int>(c.button) << " x" << c.clicks;
        if (GameState.mode == ModeStageSelect) OpenStageSelect();  // back to play for the next case
    }
}

TEST_F(PlatformTest, ClientAreaIsBlackWhereNoPaneShows) {
    Surface shot;
    ComposeClientArea(shot);
    ASSERT_EQ(shot.width, 639);
    ASSERT_EQ(shot.height, 390);
    for (std::int32_t y = 0; y < 390; ++y)
        for (std::int32_t x = 0; x < 639; ++x) {
            COLORREF expected = 0;
            if (x < 364)
                expected = ReadPixel(ImageMain, x, y);
            else if (x >= 380 && x < 637 && y < 384)
                expected = ReadPixel(ImageBlockMenu, x - 380, y);
            ASSERT_EQ(ReadPixel(shot, x, y), expected) << x << "," << y;
        }

    ShowTitleScreen();
    ComposeClientArea(shot);
    EXPECT_EQ(shot.pixels, ImageTitle.pixels) << "the title covers the client area alone";
}

// What a front end presents: a change the screen would show, and only the panes whose
// pixels or visibility are new to it.
TEST_F(PlatformTest, PaneChangesTellWhatTheScreenHasNotShown) {
    PaneChanges shown;
    EXPECT_TRUE(shown.ScreenChanged()) << "nothing shown yet";
    for (int i = 0; i < kPaneCount; ++i) EXPECT_TRUE(shown.PixelsChanged(i) && shown.VisibilityChanged(i)) << i;
    shown.MarkShown();
    EXPECT_FALSE(shown.ScreenChanged());

    // Drawing into the hidden title changes nothing on screen, but its pixels are new.
    FillBox(ImageTitle, Rect{0, 0, 10, 10}, 0x123456);
    EXPECT_FALSE(shown.ScreenChanged());
    EXPECT_TRUE(shown.PixelsChanged(0));
    EXPECT_FALSE(shown.PixelsChanged(1));

    FillBox(ImageBlockMenu, Rect{0, 0, 10, 10}, 0x654321);
    EXPECT_TRUE(shown.ScreenChanged());
    EXPECT_TRUE(shown.PixelsChanged(2));
    EXPECT_FALSE(shown.VisibilityChanged(2));
    shown.MarkShown();
    EXPECT_FALSE(shown.ScreenChanged() || shown.PixelsChanged(0) || shown.PixelsChanged(2));

    // Showing the title screen: every pane that is or was visible.
    ShowTitleScreen();
    EXPECT_TRUE(shown.ScreenChanged());
    for (int i = 0; i < kPaneCount; ++i) EXPECT_TRUE(shown.VisibilityChanged(i)) << i;
    shown.MarkShown();
    // A hidden pane hidden again, a visible one shown again: no change.
    HidePane(ImageMain);
    ShowPane(ImageTitle);
    EXPECT_FALSE(shown.ScreenChanged());
}

}  // namespace
