// The editor from the title menu to a written, playable, saved stage.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/form.h"
#include "core/stage_start.h"
#include "draw/bmp_file.h"
#include "stages/stage_file.h"
#include "tests/support/game_fixture.h"

namespace {

// Drives the game through title-menu choices and mouse presses, then checks the global GameState,
// the message boxes and single pixels. The full path is build, record, choose a slot, write, play.
// What a press does depends on the current mode, so the order of presses matters. SetUp loads two
// small stages as a known set to overwrite or compare with.
class EditorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.stock[18] = 1;
        a.hints = {{18, 2, 2}};
        StageData b;
        b.stock[0] = 7;
        LoadStages({a, b});
    }
    // Picks piece k, then presses its anchor cell. The anchor of the horizontal I, 17, is its
    // second cell, so gx 3 covers columns 2 to 5; that of the O, 18, is its upper left, so (2, 3)
    // covers (2..3, 3..4).
    void Place(std::int32_t k, std::int32_t gx, std::int32_t gy) {
        PickFromMenu(k);
        PressCell(MouseButton::Left, gx, gy);
    }
};

TEST_F(EditorTest, FinishingAnEmptyBuildShowsTheMessageAndChangesNothing) {
    ChooseTitleItem(2);
    ASSERT_EQ(GameState.mode, ModeEditBuild);
    PressMenu(MouseButton::Left, 240, 312);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "最低一つのブロックを配置して下さい。");
    EXPECT_EQ(platform.boxes[0].caption, "Kvadrel エディットモード");
    EXPECT_FALSE(platform.boxes[0].error);
    EXPECT_EQ(GameState.mode, ModeEditBuild);
}

TEST_F(EditorTest, BuildingCountsPiecesAndNeverClears) {
    ChooseTitleItem(2);
    EXPECT_EQ(GameState.requiredCount, 99);
    // While building, a counter shows 40 minus the stock: 40 - 40 gives 0 here, and 40 - 39 gives
    // 1 once the O is placed.
    EXPECT_TRUE(CounterShows(0, 0)) << "40 of 40 left shows 00";
    Place(18, 2, 2);
    EXPECT_TRUE(CounterShows(18, 1)) << "one O on the field";
    EXPECT_TRUE(CounterShows(kHintCounter, 40)) << "hint counter shows 40 - 0";
    EXPECT_TRUE(FieldInvariantsHold());
    PressMenu(MouseButton::Left, 192, 192);  // clear-build
    EXPECT_EQ(GameState.placedCount, 0);
    EXPECT_EQ(GameState.mode, ModeEditBuild);
}

TEST_F(EditorTest, AStageBuiltRecordedAndWrittenPlaysItsRecordedOrder) {
    ChooseTitleItem(2);
    Place(17, 3, 2);  // horizontal I over grid (2..5, 2)
    Place(18, 2, 3);  // O over (2..3, 3..4)
    Place(18, 4, 3);
    PressMenu(MouseButton::Left, 200, 300);  // finish-build
    ASSERT_EQ(GameState.mode, ModeEditRecord);
    EXPECT_EQ(GameState.placedCount, 0);
    // Column gx is bit 16 - gx, so 0x7FF8, bits 3 to 14, is a wall over columns 2 to 13. The
    // pieces cover columns 2 to 5 in rows 2 to 4; clearing bits 11 to 14 leaves 0x07F8 there, and
    // the row below stays full.
    EXPECT_EQ(GameState.wallRows()[0], 0x7FF8 & ~(0xF << 11));
    EXPECT_EQ(GameState.wallRows()[1], 0x7FF8 & ~(0xF << 11));
    EXPECT_EQ(GameState.wallRows()[2], 0x7FF8 & ~(0xF << 11));
    EXPECT_EQ(GameState.wallRows()[3], 0x7FF8);
    EXPECT_EQ(GameState.savedStock[18], 38);
    EXPECT_EQ(GameState.savedStock[17], 39);

    PressCell(MouseButton::Right, 5, 4);  // only the left button records
    EXPECT_EQ(GameState.placedCount, 0);
    PressCell(MouseButton::Left, 5, 4);  // the second O, through a non-anchor cell
    PressCell(MouseButton::Left, 5, 4);  // again: already recorded
    PressCell(MouseButton::Left, 9, 9);  // a wall
    EXPECT_EQ(GameState.placedCount, 1);
    PressMenu(MouseButton::Left, 200, 300);  // clear-recording
    EXPECT_EQ(GameState.placedCount, 0);
    // While recording, the stock counts up from 0 instead of down from 40. Clearing returns it to
    // 0, the two Os below make it 2, and that becomes the stock the written stage is played with.
    EXPECT_EQ(GameState.stock[18], 0);
    PressCell(MouseButton::Left, 4, 2);  // I first
    PressCell(MouseButton::Left, 3, 4);  // then the left O
    PressCell(MouseButton::Left, 4, 3);  // then the right O
    ASSERT_EQ(GameState.placedCount, 3);
    // The press was on column 4, but the move stores the piece's anchor column, 3, whichever of
    // its cells was pressed.
    EXPECT_EQ(GameState.moveX[0], 3);
    EXPECT_EQ(GameState.stock[18], 2);

    PressMenu(MouseButton::Left, 240, 240);  // next
    ASSERT_EQ(GameState.mode, ModeEditSlot);
    EXPECT_EQ(GameState.currentStage, 0);
    EXPECT_TRUE(CounterShows(0, 0)) << "counters show the marked slot";
    // Slots lie six to a row, so row 1 starts at slot 6 and row 0 ends at slot 5. A press in a
    // side margin counts for the nearest column.
    PressMain(MouseButton::Left, 10, 100);  // left margin, row 1: slot 6
    EXPECT_EQ(GameState.currentStage, 6);
    PressMain(MouseButton::Left, 363, 20);  // right margin, row 0: slot 5
    EXPECT_EQ(GameState.currentStage, 5);
    PressMenu(MouseButton::Left, 240, 312);  // write
    ASSERT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.currentStage, 5);
    EXPECT_EQ(GameState.requiredCount, 3);
    EXPECT_EQ(GameState.hintsLeft, 3);
    EXPECT_EQ(GameState.stock[18], 2);
    EXPECT_EQ(GameState.stock[17], 1);
    EXPECT_EQ(GameState.occupancy[3], 0x38007 | (0x7FF8 & ~(0xF << 11)));
    // The thumbnail of slot 5 has black free cells and grey walls.
    EXPECT_EQ(ReadPixel(GameState.thumbSheet, 260 + 2, 0 + 2), 0u);
    // Thumbnails are 52 pixels apart and a cell is 4 wide, so slot 5 starts at x 260, and 16
    // pixels on is the fifth cell, column 6, the first wall after four free ones.
    EXPECT_EQ(ReadPixel(GameState.thumbSheet, 260 + 2 + 4 * 4, 0 + 2), 0x646464u);

    PressMenu(MouseButton::Left, 200, 200);
    EXPECT_EQ(GameState.cellPiece[3][2], 18) << "the first recorded piece comes first";
    PressMenu(MouseButton::Left, 200, 200);
    EXPECT_EQ(GameState.cellPiece[2][3], 19);
    PressMenu(MouseButton::Left, 200, 200);
    EXPECT_EQ(GameState.cellPiece[4][3], 19);
    EXPECT_EQ(GameState.placedCount, 3);

    // Save through the dialog, open in a fresh game: the same stage.
    const std::string keep = MakeTempDir();  // survives the fresh game below
    const std::string path = keep + "/with new stage.bmp";
    platform.QueueSaveAnswer(path);
    ChooseTitleItem(4);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(ImageTitle.visible) << "save keeps the title screen";
    // Taken before the restart. SetUp loads its own two stages again, so these values can match
    // afterwards only if the opened file brings the written set back.
    const auto stock = GameState.stageStock;
    const auto steps = GameState.hintSteps;
    const auto total = GameState.stageTotal;
    const Surface image = GameState.stageImage;
    TearDown();
    SetUp();
    platform.QueueOpenAnswer(path);
    GameState.currentStage = 5;
    ChooseTitleItem(3);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_TRUE(GameState.stageStock == stock);
    EXPECT_TRUE(GameState.stageTotal == total);
    EXPECT_TRUE(GameState.hintSteps == steps);
    EXPECT_TRUE(GameState.stageImage.pixels == image.pixels);
    std::filesystem::remove_all(keep);
    EXPECT_EQ(GameState.hintsLeft, 3);
    EXPECT_EQ(ReadPixel(GameState.thumbSheet, 260 + 2, 2), ReadPixel(GameState.miscSheet, 104 + 2, 2))
        << "after a load the free cells show the background art again";
}

TEST_F(EditorTest, FinishingAFullFieldMakesAStageWithoutWalls) {
    ChooseTitleItem(2);
    // Anchors 3, 7 and 11 span columns 2 to 5, 6 to 9 and 10 to 13. Over 13 rows that makes 39
    // pieces, one less than the 40 in stock.
    for (std::int32_t gy = 2; gy <= 14; ++gy)
        for (std::int32_t gx = 3; gx <= 11; gx += 4) Place(17, gx, gy);
    EXPECT_EQ(GameState.placedCount, 39);
    EXPECT_EQ(GameState.mode, ModeEditBuild);
    PressMenu(MouseButton::Left, 192, 264);
    ASSERT_EQ(GameState.mode, ModeEditRecord);
    for (std::int32_t r = 0; r < 13; ++r) EXPECT_EQ(GameState.wallRows()[r], 0);
    for (std::int32_t gy = 2; gy <= 14; ++gy)
        for (std::int32_t gx = 3; gx <= 11; gx += 4) PressCell(MouseButton::Left, gx, gy);
    EXPECT_EQ(GameState.placedCount, 39);
    PressMenu(MouseButton::Left, 200, 200);
    PressMenu(MouseButton::Left, 200, 300);
    EXPECT_EQ(GameState.hintsLeft, 39);
    EXPECT_EQ(ReadPixel(GameState.stageImage, 0, 70), static_cast<COLORREF>(17 + 32 * 3 + 1024 * 2));
}

TEST_F(EditorTest, OpenAndSaveFailuresLeaveEverythingAsItWas) {
    const std::string notBmp = tempDir + "/notes.bmp";
    FILE* f = std::fopen(notBmp.c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    const auto stock = GameState.stageStock;
    const Surface thumbs = GameState.thumbSheet;
    const Surface image = GameState.stageImage;
    platform.QueueOpenAnswer(notBmp);
    ChooseTitleItem(3);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_TRUE(platform.boxes[0].error);
    EXPECT_NE(platform.boxes[0].text.find("notes.bmp"), std::string::npos);
    EXPECT_TRUE(ImageTitle.visible);
    EXPECT_TRUE(GameState.stageStock == stock);
    EXPECT_TRUE(GameState.thumbSheet.pixels == thumbs.pixels);
    EXPECT_TRUE(GameState.stageImage.pixels == image.pixels);

    // A picture too small to be a stage file is refused the same way.
    const std::string small = tempDir + "/small.bmp";
    // Seventy rows are one short of the 71 in the message; row 70, where the full-field test reads
    // its first step, would not exist.
    SaveBitmapFile(CreateSurface(30, 70), small);
    platform.QueueOpenAnswer(small);
    DispatchMouseDown(MouseButton::Left, 300, 240);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_NE(platform.boxes[1].text.find("30 x 71"), std::string::npos);
    EXPECT_TRUE(GameState.stageImage.pixels == image.pixels);

    // Saving onto a folder: reported, nothing changes, the folder stays.
    platform.QueueSaveAnswer(tempDir);
    DispatchMouseMove(300, 270);
    DispatchMouseDown(MouseButton::Left, 300, 270);
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_TRUE(platform.boxes[2].error);
    EXPECT_TRUE(GameState.stageImage.pixels == image.pixels);

    // A cancelled open keeps the title screen and the mode.
    DispatchMouseMove(300, 240);
    DispatchMouseDown(MouseButton::Left, 300, 240);
    EXPECT_EQ(platform.boxes.size(), 3u);
    EXPECT_TRUE(ImageTitle.visible);
}

}  // namespace
