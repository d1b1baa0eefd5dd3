// kvadrel --replay: the event lines, the shots and how a replay ends.
#include "app/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/art.h"
#include "app/form.h"
#include "draw/bmp_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/lonely_fifo.h"

namespace {

// Checks the replay of scripted pointer events and dialog answers, from the parsing of one line to
// the pictures of the client area it leaves behind. The first tests hand single lines to
// ParseReplayLine; the others write an events text to a file, run RunReplay on it and then look at
// the exit code, stderr, the shots folder and the global game state. The exit code is 0 when the
// events ran or the quit item ended them, 1 when start-up or the writing of a shot failed, and 2
// when the events file was refused or had a bad line. A bad line is found before the first shot,
// so such a run leaves no pictures.
TEST(ReplayLineTest, ReadsEveryKindOfLine) {
    using K = ReplayEvent::Kind;
    // A line can be fine and still give no event: comments and blank lines have ok true and event
    // false, malformed lines have both false. The columns after event are compared only when there
    // is an event, so in the other rows they are fillers. 99999999999 is refused because it does
    // not fit 32 bits, and the trailing \r row is a line with a Windows ending.
    const struct {
        const char* line;
        bool ok;
        bool event;
        K kind;
        MouseButton button;
        std::int32_t x, y;
        const char* path;  // nullptr: cancel
    } cases[] = {
        {"move 10 20", true, true, K::Move, MouseButton::Left, 10, 20, nullptr},
        {"  move\t-3 400\r", true, true, K::Move, MouseButton::Left, -3, 400, nullptr},
        {"press left 1 2", true, true, K::Press, MouseButton::Left, 1, 2, nullptr},
        {"press right 3 4", true, true, K::Press, MouseButton::Right, 3, 4, nullptr},
        {"press middle 5 6", true, true, K::Press, MouseButton::Middle, 5, 6, nullptr},
        {"dblclick 7 8", true, true, K::DoubleClick, MouseButton::Left, 7, 8, nullptr},
        {"open /a b/ステージ 'x'.bmp", true, true, K::OpenAnswer, MouseButton::Left, 0, 0, "/a b/ステージ 'x'.bmp"},
        {"open cancel", true, true, K::OpenAnswer, MouseButton::Left, 0, 0, nullptr},
        {"save ./cancel", true, true, K::SaveAnswer, MouseButton::Left, 0, 0, "./cancel"},
        {"save cancel", true, true, K::SaveAnswer, MouseButton::Left, 0, 0, nullptr},
        {"# move 1 2", true, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"", true, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"   \t", true, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"move 1", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"move 1 2 3", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"move 1x 2", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"move 99999999999 2", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"press up 1 2", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"press left", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"dblclick 1", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"open", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"opened x", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
        {"Move 1 2", false, false, K::Move, MouseButton::Left, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        std::optional<ReplayEvent> e;
        EXPECT_EQ(ParseReplayLine(c.line, e), c.ok) << c.line;
        EXPECT_EQ(e.has_value(), c.event) << c.line;
        // Without an event there is nothing to compare, and reading through the empty optional
        // would be undefined.
        if (!e) continue;
        EXPECT_EQ(e->kind, c.kind) << c.line;
        EXPECT_EQ(e->button, c.button) << c.line;
        EXPECT_EQ(e->x, c.x) << c.line;
        EXPECT_EQ(e->y, c.y) << c.line;
        EXPECT_EQ(e->path.has_value(), c.path != nullptr) << c.line;
        // The check above does not stop the test, so both sides are tested again before the paths
        // are read.
        if (c.path && e->path) {
            EXPECT_EQ(*e->path, c.path) << c.line;
        }
    }
}

// The s suffix matters: such a literal carries its length and keeps the NUL, where a plain C
// string would end at it. The comment line and the lone NUL show that even lines without an event
// are refused.
TEST(ReplayLineTest, RefusesALineWithANulByte) {
    using namespace std::string_literals;
    // The file system would see only the part before the NUL: another file than the line names.
    for (const std::string& line : {"save saved.bmp\0.txt"s, "open a\0"s, "move 1 2\0"s, "move 1\0 2"s,
                                    "press left 1 2\0"s, "# comment\0"s, "\0"s}) {
        std::optional<ReplayEvent> e;
        EXPECT_FALSE(ParseReplayLine(line, e)) << line.substr(0, line.find('\0'));
        EXPECT_FALSE(e.has_value());
    }
}

// The block menu lies at (380, 0); its title button is at (192..239, 336..383) of it.
constexpr const char* kTitleButton = "press left 595 360\n";

// The pointer onto title menu item i (1 play .. 5 quit) and a press there.
std::string TitleItem(int i) {
    // Items are 33 pixels apart: item 1 is pressed at y 178, item 3 at 244, item 5 at 310. The two
    // lines are two pointer events, so an item normally adds two shots.
    const std::string at = "300 " + std::to_string(145 + 33 * i);
    return "move " + at + "\npress left " + at + "\n";
}

// Runs each replay with a temporary folder of synthetic art as the working directory, because
// start-up finds its art by relative path.
class ReplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // One stage with a single piece of stock in slot 18; the dialog test later tells this file
        // from another by its stock.
        StageData a;
        a.stock[18] = 1;
        stageImage = MakeStageImage({a});
        WriteSyntheticArtFiles(tempDir, stageImage);
        // Kept as the reference that pixels of the shots are compared with.
        layout = GameState.layoutSheet;
        title = GameState.titleSheet;
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        // The working directory belongs to the whole process, so the old one is noted before the
        // change and restored in TearDown.
        savedDir = cwd;
        ASSERT_EQ(::chdir(tempDir.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(::chdir(savedDir.c_str()), 0);
        // A quit request outlasts the replay that made it, and would otherwise still be set when
        // the next test starts.
        ClearQuitRequest();
        GameTest::TearDown();
    }

    int Replay(const std::string& events) { return RunReplayText(events, tempDir + "/shots"); }
    int RunReplayText(const std::string& events, const std::string& shotsDir) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // RunReplay opens it. Binary mode passes NUL bytes through unchanged.
        std::ofstream(tempDir + "/events.txt", std::ios::binary) << events;
        return RunReplay(tempDir + "/events.txt", shotsDir);
    }
    std::vector<std::string> ShotNames() const {
        std::vector<std::string> names;
        // With the error code a missing folder gives an empty list instead of an exception, which
        // is how tests see that no shot was taken.
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(tempDir + "/shots", ec))
            names.push_back(f.path().filename().string());
        // A folder is listed in no particular order; the zero-padded names sort by shot number.
        std::sort(names.begin(), names.end());
        return names;
    }
    Surface Shot(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "/shots/%04d.bmp", n);
        Surface s;
        LoadBitmapFile(s, tempDir + name);
        return s;
    }

    Surface stageImage, layout, title;
    std::string savedDir;
};

TEST_F(ReplayTest, ShotAfterStartUpAndAfterEveryPointerEvent) {
    // Shot 0 follows start-up, 1 the first move, 2 the title button, 3 the move to item 2 and 4
    // the double click. The comment, the blank line and the dialog answer take no number.
    ASSERT_EQ(Replay("# the title screen, then item 2 highlighted\n"
                     "\n"
                     "move 100 100\n" +
                     std::string(kTitleButton) +
                     "open cancel\n"
                     "move 300 205\n"
                     "dblclick 10 10\n"),
              0);
    EXPECT_EQ(ShotNames(), (std::vector<std::string>{"0000.bmp", "0001.bmp", "0002.bmp", "0003.bmp", "0004.bmp"}));

    const Surface start = Shot(0);
    ASSERT_EQ(start.width, 639);
    ASSERT_EQ(start.height, 390);
    // The strip between field and panel, right of the panel, under the panel.
    for (auto [x, y] : {std::pair{370, 10}, std::pair{638, 10}, std::pair{500, 386}})
        EXPECT_EQ(ReadPixel(start, x, y), 0u) << "uncovered client area is black at " << x << ", " << y;
    EXPECT_EQ(ReadPixel(start, 400, 10), ReadPixel(layout, 400, 10)) << "the panel at its place";

    const Surface titleShown = Shot(2);
    EXPECT_EQ(ReadPixel(titleShown, 10, 10), ReadPixel(title, 10, 10));
    // This point was black in the first shot, so the title screen covers the strip too.
    EXPECT_EQ(ReadPixel(titleShown, 370, 10), ReadPixel(title, 370, 10));
    EXPECT_EQ(ReadPixel(titleShown, 200, 250), 0u) << "the menu columns are blanked";

    // The highlighted item is drawn from a place 110 pixels further right on the title sheet: 280
    // on screen is 390 there.
    EXPECT_EQ(ReadPixel(Shot(3), 280, 205), ReadPixel(title, 390, 205)) << "item 2 highlighted";

    // The panes outlive the replay, so composing them again must give the picture taken after the
    // double click.
    Surface now;
    ComposeClientArea(now);
    EXPECT_EQ(Shot(4).pixels, now.pixels) << "the last shot is the client area as the replay left it";
}

// The first line is good, yet no shot exists: all lines are parsed before the game runs. The
// comment counts as a line, which makes the bad one number 3.
TEST_F(ReplayTest, ABadLineStopsBeforeAnyShot) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Replay("move 1 2\n# fine\npress up 3 4\n"), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("events.txt:3:"), std::string::npos) << err;
    EXPECT_TRUE(ShotNames().empty());
}

// An events file that is no small regular file is refused with its reason, at once and
// before any shot: a pipe is not waited on, a device or a huge file not read to its end.
TEST_F(ReplayTest, AnEventsFileThatIsNoSmallRegularFileIsRefused) {
    struct Case {
        const char* what;
        // A shared_ptr<void> still destroys the object as the type it was made with, so one
        // signature serves both the FIFO and the cases that return null.
        std::function<std::shared_ptr<void>(const std::string& path)> make;  // holds what must live on
        const char* reason;
    };
    const Case cases[] = {
        {"a named pipe with no writer", [](const std::string& path) { return std::make_shared<LonelyFifo>(path); },
         "named pipe"},
        {"a link to /dev/zero",
         [](const std::string& path) {
             // The link itself is harmless to list; what counts is its target, which can be read
             // without end.
             std::filesystem::create_symlink("/dev/zero", path);
             return nullptr;
         },
         "device"},
        {"a sparse file of 100 MB that starts with good lines",
         [](const std::string& path) {
             std::ofstream(path) << "move 1 2\n";
             // Extends the file to 104857600 bytes with a hole, so the test needs hardly any disk
             // space.
             std::filesystem::resize_file(path, 100u << 20);
             return nullptr;
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tempDir + "/odd.events";
        // Held until the end of this round, so the FIFO exists while RunReplay looks at it.
        const std::shared_ptr<void> held = c.make(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunReplay(path, tempDir + "/shots"), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot read the events file"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(ShotNames().empty());
        // The cases share one path, so it must be free for the next. For the link this removes the
        // link, not the device.
        if (!held) std::filesystem::remove(path);
    }
}

TEST_F(ReplayTest, APathWithANulByteIsABadLine) {
    testing::internal::CaptureStderr();
    // The NUL is added as a one-character string because a literal would be cut off there. The
    // last two lines would go on to the save item, close to the y 277 that TitleItem(4) uses.
    EXPECT_EQ(Replay(std::string(kTitleButton) + "save " + tempDir + "/saved.bmp" + std::string(1, '\0') +
                     "anything\nmove 300 270\npress left 300 270\n"),
              2);
    const std::string err = testing::internal::GetCapturedStderr();
    // The message prints the NUL as a backslash and a zero, so the text after it stays visible.
    EXPECT_NE(err.find("events.txt:2: not an event: save " + tempDir + "/saved.bmp\\0anything"), std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(tempDir + "/saved.bmp"));
    EXPECT_TRUE(ShotNames().empty());
}

TEST_F(ReplayTest, WithoutAShotsFolderTheEventsRunAndNothingIsWritten) {
    const std::string selectButton = "press left 595 310\n";
    // An empty folder name turns the shots off; the mode and stage below show that the events took
    // effect all the same.
    EXPECT_EQ(RunReplayText(selectButton + "dblclick 130 100\n", ""), 0);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.currentStage, 8);
    EXPECT_FALSE(std::filesystem::exists(tempDir + "/shots"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir), {}), 2) << "bmp/ and the events";
}

TEST_F(ReplayTest, ShotsReplaceOlderFilesAndRefuseWhatIsNoFile) {
    // A longer file from an earlier replay is cut to the new shot's size.
    std::filesystem::create_directories(tempDir + "/shots");
    std::ofstream(tempDir + "/shots/0000.bmp", std::ios::binary) << std::string(2'000'000, 'x');
    ASSERT_EQ(Replay("move 1 2\n"), 0);
    // The headers take 54 bytes. A row of 639 pixels at 3 bytes is 1917 bytes, padded to a
    // multiple of four: 1920, or 640 * 3. With 390 rows that makes 748854 bytes, well below the
    // 2000000 of the old file.
    EXPECT_EQ(std::filesystem::file_size(tempDir + "/shots/0000.bmp"), 54u + 640u * 3 * 390);
    EXPECT_NO_THROW(Shot(0));
    // Written like a saved file, byte for byte.
    SaveBitmapFile(Shot(1), tempDir + "/saved.bmp");
    std::ifstream a(tempDir + "/shots/0001.bmp", std::ios::binary), b(tempDir + "/saved.bmp", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

    // A FIFO in a shot's place is refused at once rather than waited on; so is a folder.
    std::filesystem::remove(tempDir + "/shots/0001.bmp");
    ASSERT_EQ(::mkfifo((tempDir + "/shots/0001.bmp").c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    // Number 0001 belongs to the first event, so start-up succeeds and the run fails at the second
    // shot, with 1 rather than the 2 of a bad events file.
    EXPECT_EQ(Replay("move 1 2\n"), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("0001.bmp\": it is not a regular file"), std::string::npos) << err;
    std::filesystem::remove(tempDir + "/shots/0001.bmp");
    std::filesystem::create_directories(tempDir + "/shots/0001.bmp");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Replay("move 1 2\n"), 1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("0001.bmp\": it is a folder"), std::string::npos) << err;
}

// A game that never started is no success to the script that ran it.
TEST_F(ReplayTest, StartUpFailureIsReportedOnceAndExitsOne) {
    // SetUp wrote this file, so taking it away makes start-up fail before shot 0000.
    std::filesystem::remove(tempDir + "/" + art::kTitle);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Replay("move 1 2\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(err.rfind("kvadrel: ", 0), 0u) << err;
    EXPECT_NE(err.find("タイトル.bmp"), std::string::npos) << err;
    // The first and last place are equal when the name occurs once. They are also equal when it is
    // absent, which the check above rules out.
    EXPECT_EQ(err.find("タイトル.bmp"), err.rfind("タイトル.bmp")) << "reported twice: " << err;
    EXPECT_TRUE(ShotNames().empty());
}

TEST_F(ReplayTest, TheQuitItemEndsTheReplay) {
    // The shots are start-up, the title button and the move onto the quit item. The quitting press
    // takes none, and the move after it is not replayed.
    EXPECT_EQ(Replay(kTitleButton + TitleItem(5) + "move 10 10\n"), 0);
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(ShotNames(), (std::vector<std::string>{"0000.bmp", "0001.bmp", "0002.bmp"}));
}

TEST_F(ReplayTest, DblclickIsTheWholeDoubleClick) {
    // In the stage select screen a press chooses a stage; a double click also starts it.
    const std::string selectButton = "press left 595 310\n";
    EXPECT_EQ(Replay(selectButton + "press left 130 100\n"), 0);
    EXPECT_EQ(GameState.mode, ModeStageSelect);
    EXPECT_EQ(GameState.currentStage, 8);

    // The first replay left stage 8 chosen, so the state is reset to make the results below the
    // second replay's own.
    ResetGameState();
    EXPECT_EQ(Replay(selectButton + "dblclick 130 100\n"), 0);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.currentStage, 8);
}

TEST_F(ReplayTest, DialogLinesAnswerTheNextDialogs) {
    StageData other;
    // The art's own stage file has stock only in slot 18, so a 3 in slot 5 can come only from this
    // file.
    other.stock[5] = 3;
    SaveBitmapFile(MakeStageImage({other}), tempDir + "/other stages.bmp");
    // The space and the non-ASCII letters check that a path is taken as the rest of its line.
    const std::string saved = tempDir + "/saved ステージ.bmp";
    const std::string openItem = TitleItem(3), saveItem = TitleItem(4);

    // An answer is used up by one dialog, so the order matters: the second save finds none, and
    // the saves come before the open that replaces the stages.
    ASSERT_EQ(Replay(std::string(kTitleButton) + "save " + saved + "\n" + saveItem +  // written
                     saveItem +                                                       // nothing queued: cancelled
                     "open cancel\n" + openItem +                                     // the title stays
                     "open " + tempDir + "/other stages.bmp\n" + openItem),           // loaded, play
              0);
    Surface written;
    ASSERT_NO_THROW(LoadBitmapFile(written, saved));
    EXPECT_EQ(written.pixels, stageImage.pixels);
    EXPECT_EQ(GameState.stageStock[0][5], 3);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_TRUE(ImageMain.visible);
    EXPECT_FALSE(ImageTitle.visible);
    // One shot for start-up, one for the title button and two for each of the four item presses
    // make ten; the dialog lines add none.
    EXPECT_EQ(ShotNames().size(), 1u + 1 + 2 + 2 + 2 + 2);
}

}  // namespace
