// Start-up from the "bmp" folder of the current directory, and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/art.h"
#include "draw/bmp_file.h"
#include "app/form.h"
#include "tests/support/game_fixture.h"
#include "tests/support/lonely_fifo.h"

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
    enum How { Remove, Spoil, Pipe };  // a named pipe in its place must not hang the start
    struct Case {
        const char* breakIt;  // file to remove or spoil, relative to the temp dir
        How how;
        const char* reported;
        const char* reason;
    } cases[] = {
        {art::kTitle, Remove, "タイトル.bmp", "No such file"},
        {art::kStages, Remove, "面データ.bmp", "No such file"},
        {art::kBlock, Spoil, "ブロック.bmp", "too short"},
        {"bmp", Remove, "レイアウト.bmp", "No such file"},
        {art::kMisc, Pipe, "雑用.bmp", "not a regular file"},
        {art::kStages, Pipe, "面データ.bmp", "not a regular file"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::optional<LonelyFifo> fifo;
        std::filesystem::remove_all(c.breakIt);
        if (c.how == Spoil) {
            FILE* f = std::fopen(c.breakIt, "w");
            std::fputs("BM but not really", f);
            std::fclose(f);
        } else if (c.how == Pipe) {
            fifo.emplace(c.breakIt);
        }
        const std::string error = StartError();
        EXPECT_NE(error.find(c.reported), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
