// Start-up from the "bmp" folder of the current directory, and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/art.h"
#include "draw/bmp_file.h"
#include "app/form.h"
#include "tests/support/game_fixture.h"

namespace {

class StartupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.stock[18] = 3;
        a.walls[0] = "##..........";
        a.hints = {{18, 4, 2}};
        WriteSyntheticArtFiles(tempDir, MakeStageImage({a}));
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(tempDir);
        ResetGameState();
        CreatePanes();
    }
    void TearDown() override {
        std::filesystem::current_path(oldDir);
        GameTest::TearDown();
    }
    // The message of the error InitGame ends with, or "" when it starts.
    std::string StartError() {
        try {
            InitGame();
        } catch (const BitmapError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path oldDir;
};

TEST_F(StartupTest, OpensOnTheFirstStageWithTheTitleHidden) {
    ASSERT_EQ(StartError(), "");
    EXPECT_FALSE(ImageTitle.visible);
    EXPECT_TRUE(ImageMain.visible);
    EXPECT_TRUE(ImageBlockMenu.visible);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.currentStage, 0);
    EXPECT_EQ(GameState.stock[18], 3);
    EXPECT_EQ(GameState.hintsLeft, 1);
    EXPECT_EQ(GameState.occupancy[3], 0x38007 | 0x6000);
    // The wall tile lies on the two walls; the title pane holds the title art.
    EXPECT_EQ(ReadPixel(ImageMain, 26 + 30, 26 + 5), ReadPixel(GameState.layoutSheet, 4, 5));
    EXPECT_EQ(ReadPixel(ImageTitle, 5, 5), ReadPixel(GameState.titleSheet, 5, 5));
    EXPECT_EQ(ReadPixel(ImageTitle, 200, 200), 0u);
    FormDestroy();
    EXPECT_EQ(GameState.workField.width, 0);
    EXPECT_EQ(GameState.titleSheet.width, 0);
}

TEST_F(StartupTest, TheFirstUnreadableFileIsTheOneReported) {
    struct Case {
        const char* breakIt;  // file to remove or spoil, relative to the temp dir
        bool spoil;
        const char* reported;
    } cases[] = {
        {art::kTitle, false, "タイトル.bmp"},
        {art::kStages, false, "面データ.bmp"},
        {art::kBlock, true, "ブロック.bmp"},
        {"bmp", false, "レイアウト.bmp"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.spoil) {
            FILE* f = std::fopen(c.breakIt, "w");
            std::fputs("BM but not really", f);
            std::fclose(f);
        } else {
            std::filesystem::remove_all(c.breakIt);
        }
        const std::string error = StartError();
        EXPECT_NE(error.find(c.reported), std::string::npos) << error;
    }
}

}  // namespace
