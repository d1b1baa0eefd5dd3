// The record of stages written in the editor and not yet saved: what a new set from
// outside the game must not replace unasked.
#include "stages/written_stages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/form.h"
#include "tests/support/game_fixture.h"

namespace {

class WrittenStagesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.stock[18] = 1;
        a.hints = {{18, 2, 2}};
        LoadStages({a, a});
    }
    // Builds one O, records it and writes it to slot s: the editor's whole way.
    void WriteStage(std::int32_t s) {
        ChooseTitleItem(2);
        PickFromMenu(18);
        PressCell(MouseButton::Left, 2, 2);
        PressMenu(MouseButton::Left, 200, 300);  // finish-build
        PressCell(MouseButton::Left, 2, 2);      // record it
        PressMenu(MouseButton::Left, 240, 240);  // next: the slots
        ASSERT_EQ(GameState.mode, ModeEditSlot);
        PressMain(MouseButton::Left, 52 + 52 * (s % 6), 54 + 56 * (s / 6));
        ASSERT_EQ(GameState.currentStage, s);
        PressMenu(MouseButton::Left, 240, 312);  // write
        ASSERT_EQ(GameState.mode, ModePlay);
    }
};

TEST_F(WrittenStagesTest, EachWriteIsRememberedUntilASave) {
    EXPECT_EQ(WrittenStages(), 0u) << "a stage file just loaded holds nothing unsaved";
    WriteStage(4);
    EXPECT_EQ(WrittenStages(), 1u << 4);
    WriteStage(29);
    EXPECT_EQ(WrittenStages(), (1u << 4) | (1u << 29));

    platform.QueueSaveAnswer(std::nullopt);
    ChooseTitleItem(4);
    EXPECT_EQ(WrittenStages(), (1u << 4) | (1u << 29)) << "a cancelled save keeps nothing";

    platform.QueueSaveAnswer(tempDir);  // a folder: the write fails and says so
    ChooseTitleItem(4);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(WrittenStages(), (1u << 4) | (1u << 29)) << "a failed save keeps nothing";

    platform.QueueSaveAnswer(tempDir + "/kept.bmp");
    ChooseTitleItem(4);
    EXPECT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(WrittenStages(), 0u);

    // The page's save path is the title menu's: it clears the record too.
    WriteStage(0);
    platform.QueueSaveAnswer(std::nullopt);
    EXPECT_FALSE(DispatchSaveStageFile());
    EXPECT_EQ(WrittenStages(), 1u);
    platform.QueueSaveAnswer(tempDir + "/kept again.bmp");
    EXPECT_TRUE(DispatchSaveStageFile());
    EXPECT_EQ(WrittenStages(), 0u);
}

TEST_F(WrittenStagesTest, AnOpenedFileReplacesTheRecordARefusedOneDoesNot) {
    platform.QueueSaveAnswer(tempDir + "/before.bmp");
    ChooseTitleItem(4);
    WriteStage(7);
    const std::string notes = tempDir + "/notes.bmp";
    FILE* f = std::fopen(notes.c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    for (const auto& [path, written] : {std::pair{notes, 1u << 7}, std::pair{tempDir + "/before.bmp", 0u}}) {
        platform.QueueOpenAnswer(path);
        ChooseTitleItem(3);
        EXPECT_EQ(WrittenStages(), written) << path;
    }
    EXPECT_EQ(platform.boxes.size(), 1u) << "the refused file's box";

    WriteStage(2);
    DispatchOpenStageFile(tempDir + "/before.bmp");
    EXPECT_EQ(WrittenStages(), 0u) << "an open from outside the menu replaces the stages too";
}

}  // namespace
