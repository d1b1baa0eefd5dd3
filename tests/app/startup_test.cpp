// Start-up from the "bmp" folder of the current directory, and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/art.h"
#include "app/form.h"
#include "app/session.h"
#include "app/title_menu.h"
#include "draw/bmp_file.h"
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
        SetArtCandidates({});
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
        {"bmp", Remove, "レイアウト.bmp", "cannot find its pictures"},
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

// Started in a folder without the art, the game takes it from the first candidate
// folder (the installed data folders) whose bmp/ holds it; the current directory's
// bmp/ still comes first.
TEST_F(StartupTest, ArtComesFromTheCurrentDirectoryElseTheFirstCandidateHoldingIt) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const std::string empty = MakeTempDir(), installed = MakeTempDir(), other = MakeTempDir();
    fs::create_directories(empty + "/bmp");  // a bmp folder without the game's files
    fs::copy(here / "bmp", installed + "/bmp", fs::copy_options::recursive);
    fs::copy(here / "bmp", other + "/bmp", fs::copy_options::recursive);

    EXPECT_EQ(FindArtFolder({installed}), std::optional<std::string>(""));
    fs::rename(here / "bmp", here / "art");
    EXPECT_EQ(FindArtFolder({empty, "", installed, other}), std::optional<std::string>(installed));
    EXPECT_EQ(FindArtFolder({empty, "/nonexistent"}), std::nullopt);

    SetArtCandidates({empty, installed, other});
    ASSERT_EQ(StartError(), "");
    EXPECT_EQ(GameState.stock[18], 3);
    EXPECT_EQ(CurrentStageFile(), installed + "/" + art::kStages);

    // A folder with some of the files is the one used: the missing file is named.
    TearDown();
    SetUp();
    fs::remove(installed + "/" + art::kClear);
    fs::rename(fs::current_path() / "bmp", fs::current_path() / "art");
    SetArtCandidates({installed, other});
    const std::string error = StartError();
    EXPECT_NE(error.find(installed + "/" + art::kClear), std::string::npos) << error;

    for (const std::string& d : {empty, installed, other}) fs::remove_all(d);
}

TEST_F(StartupTest, WithoutArtAnywhereTheErrorNamesEveryFolderLookedIn) {
    std::filesystem::remove_all("bmp");
    SetArtCandidates({"/nonexistent/share/kvadrel", "/usr/share/kvadrel-not-here"});
    const std::string error = StartError();
    const std::string here = std::filesystem::current_path().lexically_normal().string();
    for (const std::string& line :
         {"  " + here + "/bmp  (the current directory)\n", std::string("  /nonexistent/share/kvadrel/bmp\n"),
          std::string("  /usr/share/kvadrel-not-here/bmp\n")})
        EXPECT_NE(error.find(line), std::string::npos) << line << " in: " << error;
    EXPECT_NE(error.find("install it again"), std::string::npos) << error;
    EXPECT_EQ(GameState.workField.width, 0) << "nothing is loaded";
}

// The open and save dialogs start in the folder of the stage file last opened or saved,
// the bmp folder at first; the save dialog suggests that file's name.
// The spine every front end runs: a start that fails says why in the error box and on
// standard error, once each, and leaves no game and no platform behind.
TEST_F(StartupTest, StartSessionStartsOnThePlatformOrReportsAndEnds) {
    HeadlessPlatform window;
    ASSERT_TRUE(StartSession(window));
    EXPECT_EQ(&CurrentPlatform(), &window);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(ImageMain.visible && ImageBlockMenu.visible && !ImageTitle.visible);
    EndSession();
    EXPECT_NE(&CurrentPlatform(), &window);
    EXPECT_EQ(GameState.workField.width, 0) << "FormDestroy ran";

    std::filesystem::remove(art::kClear);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartSession(window));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_TRUE(window.boxes[0].error);
    EXPECT_NE(window.boxes[0].text.find("クリア.bmp"), std::string::npos) << window.boxes[0].text;
    EXPECT_EQ(err, "kvadrel: " + window.boxes[0].text + "\n");
    EXPECT_NE(&CurrentPlatform(), &window);
    EXPECT_EQ(GameState.workField.width, 0) << "the art read before the failure is released";
}

// A long XDG_DATA_DIRS gives thousands of candidates: the message names the first few
// and counts the rest, so that an error box can still show it.
TEST_F(StartupTest, WithThousandsOfFoldersTheErrorNamesAFewAndCountsTheRest) {
    std::filesystem::remove_all("bmp");
    std::vector<std::string> candidates;
    for (int i = 0; i < 2004; ++i) candidates.push_back("/nonexistent/" + std::to_string(i) + "/kvadrel");
    SetArtCandidates(candidates);
    const std::string error = StartError();
    for (const std::string& line :
         {std::string("  /nonexistent/0/kvadrel/bmp\n"), std::string("  /nonexistent/3/kvadrel/bmp\n"),
          std::string("  and 2,000 more\n"), std::string("install it again")})
        EXPECT_NE(error.find(line), std::string::npos) << line << " in: " << error;
    EXPECT_EQ(error.find("/nonexistent/4/"), std::string::npos) << error;
    EXPECT_LT(error.size(), 1000u) << error;
}

TEST_F(StartupTest, FileDialogsStartAtTheStageFileLastOpenedOrSaved) {
    ASSERT_EQ(StartError(), "");
    const std::string bmp = (std::filesystem::current_path() / "bmp").lexically_normal().string();
    ChooseTitleItem(3);  // cancelled
    EXPECT_EQ(platform.lastOpenStart.folder, bmp);
    EXPECT_EQ(platform.lastOpenStart.fileName, "");
    // The shipped stages are in use: saving suggests a new file in the player's own
    // folder, never the set the game loads at every start.
    ChooseTitleItem(4);
    EXPECT_TRUE(platform.lastSaveStart.playersFolder);
    EXPECT_EQ(platform.lastSaveStart.fileName, "my-stages.bmp");

    const std::string mine = tempDir + "/mine";
    std::filesystem::create_directories(mine);
    platform.QueueSaveAnswer(mine + "/my stages.bmp");
    ChooseTitleItem(4);
    ASSERT_TRUE(std::filesystem::exists(mine + "/my stages.bmp"));
    ChooseTitleItem(3);
    EXPECT_EQ(platform.lastOpenStart.folder, mine);
    ChooseTitleItem(4);
    EXPECT_FALSE(platform.lastSaveStart.playersFolder);
    EXPECT_EQ(platform.lastSaveStart.folder, mine);
    EXPECT_EQ(platform.lastSaveStart.fileName, "my stages.bmp");

    // A refused file moves nothing; an opened one, given relative, moves both dialogs.
    platform.QueueOpenAnswer(std::string(art::kTitle));
    ChooseTitleItem(3);
    ASSERT_EQ(platform.boxes.size(), 1u);
    ChooseTitleItem(4);
    EXPECT_EQ(platform.lastSaveStart.folder, mine);
    platform.QueueOpenAnswer(std::string(art::kStages));
    ChooseTitleItem(3);
    EXPECT_EQ(platform.boxes.size(), 1u);
    ChooseTitleItem(3);
    EXPECT_EQ(platform.lastOpenStart.folder, bmp);
    // The shipped file opened again by hand is still the shipped file.
    ChooseTitleItem(4);
    EXPECT_TRUE(platform.lastSaveStart.playersFolder);
    EXPECT_EQ(platform.lastSaveStart.fileName, "my-stages.bmp");
}

}  // namespace
