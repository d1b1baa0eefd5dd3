// Opening a damaged stage file, or a picture whose pixels cannot be stages, from the
// title menu: the error box says what is wrong with which file, and the game keeps
// the stages it had, the title screen showing and the mode unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/form.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/little_endian.h"
#include "tests/support/lonely_fifo.h"

namespace {

// A 30 x 71 stage file of 8 bits per pixel, RLE8 or not, with a palette of
// `paletteSize` entries and `pixelData` as its pixels.
Bytes Bitmap8(std::uint32_t compression, std::uint32_t paletteSize, const Bytes& pixelData, std::int32_t height = 71) {
    Bytes b(54 + 4 * paletteSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size() + pixelData.size()));
    Put32(b, 10, static_cast<std::uint32_t>(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, 30);
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 30, compression);
    Put32(b, 46, paletteSize);
    for (std::uint32_t i = 0; i < paletteSize; ++i) b[54 + 4 * i + 2] = static_cast<unsigned char>(i);  // red = i
    b.insert(b.end(), pixelData.begin(), pixelData.end());
    return b;
}

// RLE8 rows of 30 pixels of colour 1, then the given tail.
Bytes RleRows(int rows, const Bytes& tail) {
    Bytes d;
    for (int r = 0; r < rows; ++r) d.insert(d.end(), {30, 1, 0, 0});
    d.insert(d.end(), tail.begin(), tail.end());
    return d;
}

// A whole RLE8 stage file, bottom row first: 39 hint rows of 0, 19 stock rows of 1
// (one of every piece in every stage), 13 wall rows of 0.
Bytes RleStages() {
    Bytes d;
    for (int r = 0; r < 71; ++r) d.insert(d.end(), {30, static_cast<unsigned char>(r >= 39 && r < 58), 0, 0});
    d.insert(d.end(), {0, 1});
    return d;
}

constexpr const char* kNotAStagePicture = "is not a stage picture Kvadrel can read.";

class OpenRefusalTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.walls = {"#...........", "##.........."};
        a.stock[18] = 2;
        a.stock[3] = 1;
        a.hints = {{18, 4, 2}, {3, 8, 8}};
        LoadStages({a, StageData{}, a});
        good = ReadFile(tempDir + "/stages.bmp");
        PressMenu(MouseButton::Left, 200, 350);     // the title screen
        DispatchMouseMove(300, 133 + 33 * 3 + 12);  // hover on the open item
    }

    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Opens `path` through the title menu: one error box naming the file and holding
    // `reason`, and nothing changed.
    void ExpectRefused(const std::string& path, const std::string& reason, const std::string& name) {
        const auto stock = GameState.stageStock;
        const auto total = GameState.stageTotal;
        const auto hintX = GameState.hintSteps;
        const Surface image = GameState.stageImage;
        const Surface thumbs = GameState.thumbSheet;
        const std::int32_t mode = GameState.mode;
        const std::size_t boxes = platform.boxes.size();
        platform.QueueOpenAnswer(path);
        DispatchMouseDown(MouseButton::Left, 300, 244);
        ASSERT_EQ(platform.boxes.size(), boxes + 1) << name << " was opened";
        const HeadlessPlatform::Box& box = platform.boxes.back();
        EXPECT_TRUE(box.error) << name;
        EXPECT_NE(box.text.find("\"" + path + "\""), std::string::npos) << name << ": " << box.text;
        EXPECT_NE(box.text.find(reason), std::string::npos) << name << ": " << box.text;
        EXPECT_NE(box.text.find("The stages in play are unchanged."), std::string::npos) << name << ": " << box.text;
        EXPECT_TRUE(ImageTitle.visible) << name;
        EXPECT_FALSE(ImageMain.visible) << name;
        EXPECT_EQ(GameState.mode, mode) << name;
        EXPECT_EQ(GameState.stageStock, stock) << name;
        EXPECT_EQ(GameState.stageTotal, total) << name;
        EXPECT_EQ(GameState.hintSteps, hintX) << name;
        EXPECT_EQ(GameState.stageImage.pixels, image.pixels) << name;
        EXPECT_EQ(GameState.thumbSheet.pixels, thumbs.pixels) << name;
    }

    // Opens `path` through the title menu: no box, play with the file's stages.
    void ExpectOpened(const std::string& path, const std::string& name) {
        const std::size_t boxes = platform.boxes.size();
        platform.QueueOpenAnswer(path);
        DispatchMouseDown(MouseButton::Left, 300, 244);
        EXPECT_EQ(platform.boxes.size(), boxes) << name << ": " << platform.boxes.back().text;
        EXPECT_EQ(GameState.mode, ModePlay) << name;
        Surface file;
        LoadBitmapFile(file, path);
        EXPECT_EQ(GameState.stageImage.pixels, file.pixels) << name;
        // Back to the title screen, hovering on the open item, for the next file.
        PressMenu(MouseButton::Left, 200, 350);
        DispatchMouseMove(300, 133 + 33 * 3 + 12);
    }

    Bytes good;  // the 24-bit stage file the game has loaded
};

TEST_F(OpenRefusalTest, DamagedFilesAreRefusedAndTheStagesKept) {
    Bytes cutInHeader(good.begin(), good.begin() + 30);
    Bytes cutInPixels(good.begin(), good.end() - 100);
    Bytes huge = good;
    Put32(huge, 18, 100000);
    Put32(huge, 22, 100000);
    Bytes zeroWidth = good, zeroHeight = good, negativeWidth = good, lowestHeight = good;
    Put32(zeroWidth, 18, 0);
    Put32(zeroHeight, 22, 0);
    Put32(negativeWidth, 18, static_cast<std::uint32_t>(-30));
    Put32(lowestHeight, 22, 0x80000000u);
    Bytes offsetPastEnd = good, offsetInHeader = good;
    Put32(offsetPastEnd, 10, static_cast<std::uint32_t>(good.size() + 4));
    Put32(offsetInHeader, 10, 20);
    const Bytes plain8(32 * 71, 1);

    Bytes text(200, 'x');
    text[0] = 's';
    // Each with a word of the reason, so a file refused for some other fault shows.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, kNotAStagePicture},
        {"not a bitmap", text, kNotAStagePicture},
        {"cut before its header", Bytes{'B', 'M', 0, 0}, "The file is too short (4 bytes)."},
        {"cut in the header", cutInHeader, "header"},
        {"cut in the pixels", cutInPixels, "cut short"},
        {"oversized", huge, "larger"},
        {"zero width", zeroWidth, "0 x 71"},
        {"zero height", zeroHeight, "30 x 0"},
        {"negative width", negativeWidth, "-30"},
        {"lowest negative height", lowestHeight, "larger"},
        {"offset past the end", offsetPastEnd, "offset"},
        {"offset inside the header", offsetInHeader, "offset"},
        {"palette count beyond its room",
         [&] {
             Bytes b = Bitmap8(0, 4, plain8);
             Put32(b, 46, 300);
             return b;
         }(),
         "palette of 300"},
        {"pixel beyond the palette", Bitmap8(0, 1, plain8), "palette"},
        {"rle stored top-down", Bitmap8(1, 2, RleRows(71, {0, 1}), -71), "top-down"},
        {"rle past the last row", Bitmap8(1, 2, RleRows(72, {0, 1})), "last row"},
        {"rle without an end", Bitmap8(1, 2, RleRows(10, {})), "end"},
        {"rle jump outside", Bitmap8(1, 2, RleRows(2, {0, 2, 40, 0, 0, 1})), "outside"},
        {"rle far past its row", Bitmap8(1, 2, RleRows(2, {255, 1, 255, 1, 255, 1, 0, 1})),
         "past the end of stored row 2"},
        {"rle stretch cut short", Bitmap8(1, 2, RleRows(2, {0, 30, 1, 1})), "ends inside"},
        {"rle colour beyond the palette", Bitmap8(1, 2, RleRows(2, {5, 7, 0, 1})), "palette"},
    };

    GameState.mode = ModeEditBuild;  // a mode the open item would change
    for (const Case& c : cases) {
        const std::string path = tempDir + "/" + c.name + ".bmp";
        WriteBytes(path, c.bytes);
        ExpectRefused(path, c.reason, c.name);
    }
    EXPECT_EQ(GameState.mode, ModeEditBuild);

    // The same menu still opens a good file: an RLE8 picture with one of every piece.
    const std::string path = tempDir + "/rle.bmp";
    WriteBytes(path, Bitmap8(1, 2, RleStages()));
    platform.QueueOpenAnswer(path);
    const std::size_t boxes = platform.boxes.size();
    DispatchMouseDown(MouseButton::Left, 300, 244);
    EXPECT_EQ(platform.boxes.size(), boxes);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.stageStock[0][0], 1);
    EXPECT_EQ(GameState.stageTotal[0], 19);
}

// A file that is no picture at all gets one plain sentence: which file, that it cannot be
// stages, and that the stages in play stayed; nothing about how pictures are stored.
// A damaged picture keeps what is wrong on a second line, for its author.
TEST_F(OpenRefusalTest, RefusalsSpeakOfStagesNotOfFileFormats) {
    const std::string notes = tempDir + "/notes.txt";
    WriteBytes(notes, Bytes{'s', 'h', 'o', 'p', 'p', 'i', 'n', 'g', '\n', 'm', 'i', 'l', 'k', '\n'});
    const std::string cut = tempDir + "/cut.bmp";
    WriteBytes(cut, Bytes(good.begin(), good.begin() + 30));
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {notes, "\"" + notes + "\" is not a stage picture Kvadrel can read. The stages in play are unchanged."},
        {cut, "\"" + cut +
                  "\" is not a stage picture Kvadrel can read. The stages in play are unchanged.\n"
                  "The file ends inside its header."},
        {tempDir + "/missing.bmp", "\"" + tempDir + "/missing.bmp\""},
    };
    for (const auto& c : cases) {
        platform.QueueOpenAnswer(c.path);
        DispatchMouseDown(MouseButton::Left, 300, 244);
        ASSERT_FALSE(platform.boxes.empty());
        const std::string& text = platform.boxes.back().text;
        if (c.path.ends_with("missing.bmp")) {
            EXPECT_NE(text.find(c.text), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with("\nThe stages in play are unchanged.")) << text;
        } else {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(text.find("BM"), std::string::npos) << text;
    }
}

// Opening must not wait on a named pipe nobody writes, nor read a device that
// never ends: anything but a regular file is refused before it is read.
TEST_F(OpenRefusalTest, SpecialFilesAreRefusedWithoutWaiting) {
    const LonelyFifo fifo(tempDir + "/pipe.bmp");
    std::filesystem::create_directory(tempDir + "/folder.bmp");
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"named pipe", fifo.Path(), "not a regular file (it is a named pipe)"},
        {"endless device", "/dev/zero", "not a regular file (it is a device)"},
        {"folder", tempDir + "/folder.bmp", "not a regular file (it is a folder)"},
    };
    for (const Case& c : cases) ExpectRefused(c.path, c.reason, c.name);
}

// The art files and other pictures are valid bitmaps but no stage files: each value the
// stage columns cannot hold is named, and a picture without a single stage is refused.
TEST_F(OpenRefusalTest, PicturesThatCannotBeStagesAreRefused) {
    for (const char* art : {"レイアウト", "ブロック", "空ブロック", "雑用", "数字", "クリア", "タイトル"}) {
        const std::string path = std::string(KVADREL_SOURCE_DIR) + "/bmp/" + art + ".bmp";
        ExpectRefused(path, kNotAStagePicture, art);
    }

    Surface stages;
    LoadBitmapFile(stages, tempDir + "/stages.bmp");  // stage 1 gives 3 pieces, 2 hint steps
    const auto with = [&](std::int32_t x, std::int32_t y, COLORREF v) {
        Surface s = stages;
        WritePixel(s, x, y, v);
        return s;
    };
    Surface photo = CreateSurface(64, 80);
    std::uint32_t seed = 12345;
    for (COLORREF& p : photo.pixels) p = (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFFFF;
    const struct {
        const char* name;
        Surface picture;
        const char* reason;
    } cases[] = {
        {"photograph", photo, "is no row of walls"},
        {"all black", CreateSurface(30, 71), "None of its thirty stages gives a piece"},
        {"wall bit 0", with(4, 12, 0x7FF9), "Stage 5 has wall row 13 = 32761"},
        {"wall bit 15", with(0, 0, 0x8000), "Stage 1 has wall row 1 = 32768"},
        {"blue wall", with(29, 3, 0x010000), "Stage 30 has wall row 4"},
        {"stock 41", with(1, 13 + 18, 41), "Stage 2 gives 41 of piece 18"},
        {"hint piece 19", with(0, 32, 19 + 32 * 4 + 1024 * 2), "Stage 1 has hint row 1"},
        {"hint gx 1", with(0, 33, 18 + 32 * 1 + 1024 * 8), "hint row 2"},
        {"hint gx 14", with(0, 32, 18 + 32 * 14 + 1024 * 2), "hint row 1"},
        {"hint gy 1", with(0, 32, 18 + 32 * 4 + 1024 * 1), "hint row 1"},
        {"hint gy 15", with(0, 32, 18 + 32 * 4 + 1024 * 15), "hint row 1"},
        {"hint above bit 14", with(0, 32, 0x8000 + 18 + 32 * 4 + 1024 * 2), "hint row 1"},
    };
    for (const auto& c : cases) {
        const std::string path = tempDir + "/" + c.name + ".bmp";
        SaveBitmapFile(c.picture, path);
        ExpectRefused(path, c.reason, c.name);
    }
}

// What the game and its tools write opens: the shipped stage file, empty slots, the
// largest values of every row, rows after the hint list and pixels outside the stage
// columns, which the game never reads.
TEST_F(OpenRefusalTest, EveryValueAStageCanHoldOpens) {
    ExpectOpened(std::string(KVADREL_SOURCE_DIR) + "/bmp/面データ.bmp", "the shipped stage file");

    Surface edge = CreateSurface(40, 90);
    for (COLORREF& p : edge.pixels) p = 0xFFFFFF;  // outside the stage columns
    for (std::int32_t s = 0; s < 30; ++s)
        for (std::int32_t y = 0; y < 71; ++y) WritePixel(edge, s, y, 0);
    for (std::int32_t r = 0; r < 13; ++r) WritePixel(edge, 3, r, 0x7FF8);
    WritePixel(edge, 3, 13 + 18, 40);
    WritePixel(edge, 3, 13, 1);
    WritePixel(edge, 3, 32, 18 + 32 * 13 + 1024 * 14);
    WritePixel(edge, 3, 33, 0 + 32 * 2 + 1024 * 2);
    WritePixel(edge, 3, 34, 0x7C1F);  // gx 0: the list ends here, whatever the row holds
    WritePixel(edge, 3, 35, 0xFFFFFF);
    const std::string path = tempDir + "/edge.bmp";
    SaveBitmapFile(edge, path);
    ExpectOpened(path, "largest values");
    EXPECT_EQ(GameState.stageTotal[3], 41);
    EXPECT_EQ(GameState.stageTotal[0], 0);
}

}  // namespace
