// One press on the block menu: the ten zones in their fixed order, by mode and button.
#include <gtest/gtest.h>

#include "app/form.h"
#include "core/stage_start.h"
#include "tests/support/game_fixture.h"

namespace {

// Each test starts with one loaded stage whose stock holds one of piece 0, two of piece 18 and one
// of piece 16, plus a hint for piece 18. The zone cases rely on this: pieces 0 and 18 can be
// picked, while piece 8 has no stock and its zone must stay dead.
class BlockMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.stock[0] = 1;
        a.stock[18] = 2;
        a.stock[16] = 1;
        a.hints = {{18, 2, 2}};
        LoadStages({a});
    }
};

// The one visible change a press is expected to make. Every case also checks that the other
// effects did not happen, apart from a reset, which is checked only where it is expected.
enum class Effect { Nothing, Hint, Pick, Reset, EnterSelect, LeaveSelect, Title };

struct Case {
    Mode mode;
    MouseButton button;
    std::int32_t x, y;
    Effect effect;
};

// Sets the state to `mode` the way the game would get there.
void EnterMode(Mode mode) {
    // Writes the mode straight into the state, and only play mode also needs its stage started.
    // Stage select is not entered here; the test gets there by pressing its button.
    GameState.mode = mode;
    if (mode == ModePlay) StartStage();
}

TEST_F(BlockMenuTest, ZonesFireByModeButtonAndInclusiveBounds) {
    // Edges are tested in pairs, one pixel inside and one outside: x 47 picks piece 0 and 48 does
    // nothing, y 143 picks piece 18 and 144 does nothing. Neighbouring buttons share no row, as y
    // 287 still resets and y 288 enters stage select.
    const Case cases[] = {
        {ModePlay, MouseButton::Right, 200, 350, Effect::Nothing},  // right does nothing, title included
        {ModePlay, MouseButton::Right, 10, 10, Effect::Nothing},
        {ModePlay, MouseButton::Left, 220, 200, Effect::Hint},  // X 220 is the hint button
        {ModePlay, MouseButton::Left, 172, 168, Effect::Hint},
        {ModePlay, MouseButton::Left, 221, 200, Effect::Nothing},
        {ModePlay, MouseButton::Middle, 200, 200, Effect::Nothing},  // hint: left only
        {ModePlay, MouseButton::Left, 10, 10, Effect::Pick},         // piece 0
        {ModePlay, MouseButton::Middle, 47, 47, Effect::Pick},
        {ModePlay, MouseButton::Left, 48, 10, Effect::Nothing},  // on the counter
        {ModePlay, MouseButton::Left, 172, 100, Effect::Pick},   // piece 18
        {ModePlay, MouseButton::Left, 219, 143, Effect::Pick},
        {ModePlay, MouseButton::Left, 219, 144, Effect::Nothing},  // below column C
        {ModePlay, MouseButton::Left, 220, 100, Effect::Nothing},  // X 220 is not column C
        {ModePlay, MouseButton::Left, 100, 10, Effect::Nothing},   // piece 8: no stock
        {ModePlay, MouseButton::Left, 192, 240, Effect::Reset},
        {ModePlay, MouseButton::Middle, 239, 287, Effect::Reset},
        {ModePlay, MouseButton::Left, 240, 260, Effect::Nothing},  // X 240 is outside the button column
        {ModePlay, MouseButton::Left, 192, 288, Effect::EnterSelect},
        {ModePlay, MouseButton::Left, 239, 383, Effect::Title},
        {ModePlay, MouseButton::Left, 245, 350, Effect::Nothing},
        {ModeStageSelect, MouseButton::Left, 200, 300, Effect::LeaveSelect},
        {ModeStageSelect, MouseButton::Middle, 200, 300, Effect::LeaveSelect},
        {ModeStageSelect, MouseButton::Left, 10, 10, Effect::Nothing},
        {ModeStageSelect, MouseButton::Left, 200, 260, Effect::Nothing},
        {ModeStageSelect, MouseButton::Left, 200, 200, Effect::Nothing},
        {ModeStageSelect, MouseButton::Left, 200, 340, Effect::Title},
        {ModeEditRecord, MouseButton::Left, 200, 340, Effect::Title},
        {ModeEditRecord, MouseButton::Left, 10, 10, Effect::Nothing},
        {ModeEditSlot, MouseButton::Left, 10, 10, Effect::Nothing},
        {ModeEditSlot, MouseButton::Left, 200, 250, Effect::Nothing},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once and will run TearDown once more at the end, so
        // calling them in this order keeps the pairs balanced.
        TearDown();  // a fresh game for every case
        SetUp();
        if (c.mode == ModeStageSelect) {
            PressMenu(MouseButton::Left, 200, 300);
            ASSERT_EQ(GameState.mode, ModeStageSelect);
        } else {
            EnterMode(c.mode);
        }
        // Read after the mode is entered, so only what the press itself does to the hint count is
        // measured.
        const auto before = GameState.hintsLeft;
        // A count of 5 makes the reset visible, since a count already at 0 would pass without one.
        GameState.placedCount = c.effect == Effect::Reset ? 5 : GameState.placedCount;
        PressMenu(c.button, c.x, c.y);
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " mode " + std::to_string(c.mode);
        // Comparing two truth values checks both directions: a hint must be spent where one is
        // expected and must not be anywhere else.
        EXPECT_EQ(GameState.hintsLeft == before - 1, c.effect == Effect::Hint) << where;
        EXPECT_EQ(GameState.handEmpty == 0, c.effect == Effect::Pick) << where;
        if (c.effect == Effect::Reset) {
            EXPECT_EQ(GameState.placedCount, 0) << where;
        }
        EXPECT_EQ(ImageTitle.visible, c.effect == Effect::Title) << where;
        EXPECT_EQ(ImageMain.visible, c.effect != Effect::Title) << where;
        // Going to the title leaves the mode as it was, so a title press in ModeEditRecord still
        // expects ModeEditRecord.
        const Mode expectedMode = c.effect == Effect::EnterSelect   ? ModeStageSelect
                                  : c.effect == Effect::LeaveSelect ? ModePlay
                                                                    : c.mode;
        EXPECT_EQ(GameState.mode, expectedMode) << where;
    }
}

TEST_F(BlockMenuTest, TitleButtonShowsTheTitleArtWithTheSourceColumnsBlacked) {
    PressMenu(MouseButton::Left, 200, 340);
    EXPECT_FALSE(ImageMain.visible);
    EXPECT_FALSE(ImageBlockMenu.visible);
    EXPECT_TRUE(ImageTitle.visible);
    EXPECT_EQ(ReadPixel(ImageTitle, 10, 10), ReadPixel(GameState.titleSheet, 10, 10));
    // The black area includes its edge pixels: column 167 is black from row 169 but still art at
    // row 168, and column 468 is black while 469 is art.
    EXPECT_EQ(ReadPixel(ImageTitle, 167, 169), 0u);
    EXPECT_EQ(ReadPixel(ImageTitle, 468, 322), 0u);
    EXPECT_EQ(ReadPixel(ImageTitle, 167, 168), ReadPixel(GameState.titleSheet, 167, 168));
    EXPECT_EQ(ReadPixel(ImageTitle, 469, 322), ReadPixel(GameState.titleSheet, 469, 322));
}

TEST_F(BlockMenuTest, PanelArtIsTheLayoutRightOfTheFieldClippedToThePane) {
    // Blanks the pane first, so art left from start-up cannot pass for a fresh drawing.
    ImageBlockMenu.pixels.assign(ImageBlockMenu.pixels.size(), 0);
    PressMenu(MouseButton::Left, 200, 340);  // title
    // The hovered item is set by hand, with no pointer move before the press.
    GameState.titleHover = 1;
    DispatchMouseDown(MouseButton::Left, 300, 170);  // play: DrawBlockMenu and StartStage
    EXPECT_TRUE(ImageBlockMenu.visible);
    // Pane column x shows sheet column 380 + x in the same row, so pane column 256 matches sheet
    // column 636.
    EXPECT_EQ(ReadPixel(ImageBlockMenu, 0, 0), ReadPixel(GameState.layoutSheet, 380, 0));
    EXPECT_EQ(ReadPixel(ImageBlockMenu, 256, 383), ReadPixel(GameState.layoutSheet, 636, 383));
}

}  // namespace
