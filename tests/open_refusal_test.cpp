// Opening a damaged stage file from the title menu: the error box says what is
// wrong with which file, and the game keeps the stages it had, the title screen
// showing and the mode unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "draw/bmp_file.h"
#include "app/form.h"
#include "draw/panes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/lonely_fifo.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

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
        PressMenu(MouseButton::Left, 200, 350);  // the title screen
        DispatchMouseMove(300, 133 + 33 * 3 + 12);  // hover on the open item
    }

    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Opens `path` from the title menu (the pointer on its open item), expecting the
    // error box naming it with `reason`, and everything the game had kept as it was.
    void OpenIsRefused(const std::string& label, const std::string& path, const std::string& reason) {
        const auto stock = GameState.stageStock;
        const auto total = GameState.stageTotal;
        const auto hintX = GameState.hintX;
        const Surface image = GameState.stageImage;
        const Surface thumbs = GameState.thumbSheet;
        const std::int32_t mode = GameState.mode;
        const std::size_t boxes = platform.boxes.size();
        platform.QueueOpenAnswer(path);
        DispatchMouseDown(MouseButton::Left, 300, 244);
        ASSERT_EQ(platform.boxes.size(), boxes + 1) << label << " was opened";
        const HeadlessPlatform::Box& box = platform.boxes.back();
        EXPECT_TRUE(box.error) << label;
        EXPECT_NE(box.text.find("\"" + path + "\""), std::string::npos) << label << ": " << box.text;
        EXPECT_NE(box.text.find(reason), std::string::npos) << label << ": " << box.text;
        EXPECT_TRUE(ImageTitle.visible) << label;
        EXPECT_FALSE(ImageMain.visible) << label;
        EXPECT_EQ(GameState.mode, mode) << label;
        EXPECT_EQ(GameState.stageStock, stock) << label;
        EXPECT_EQ(GameState.stageTotal, total) << label;
        EXPECT_EQ(GameState.hintX, hintX) << label;
        EXPECT_EQ(GameState.stageImage.pixels, image.pixels) << label;
        EXPECT_EQ(GameState.thumbSheet.pixels, thumbs.pixels) << label;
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
        {"empty", {}, "short"},
        {"not a bitmap", text, "BM"},
        {"cut in the header", cutInHeader, "header"},
        {"cut in the pixels", cutInPixels, "cut short"},
        {"oversized", huge, "larger"},
        {"zero width", zeroWidth, "0 x 71"},
        {"zero height", zeroHeight, "30 x 0"},
        {"negative width", negativeWidth, "-30"},
        {"lowest negative height", lowestHeight, "larger"},
        {"offset past the end", offsetPastEnd, "offset"},
        {"offset inside the header", offsetInHeader, "offset"},
        {"palette count beyond its room", [&] {
             Bytes b = Bitmap8(0, 4, plain8);
             Put32(b, 46, 300);
             return b;
         }(), "palette of 300"},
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
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        OpenIsRefused(c.name, path, c.reason);
    }
    EXPECT_EQ(GameState.mode, ModeEditBuild);

    // The same menu still opens a good file: an RLE8 picture whose pixels are all 1.
    const std::string path = tempDir + "/rle.bmp";
    const Bytes rle = Bitmap8(1, 2, RleRows(71, {0, 1}));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rle.data()),
                                                static_cast<std::streamsize>(rle.size()));
    platform.QueueOpenAnswer(path);
    const std::size_t boxes = platform.boxes.size();
    DispatchMouseDown(MouseButton::Left, 300, 244);
    EXPECT_EQ(platform.boxes.size(), boxes);
    EXPECT_EQ(GameState.mode, ModePlay);
    EXPECT_EQ(GameState.stageStock[0][0], 1);
    EXPECT_EQ(GameState.stageTotal[0], 19);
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
    for (const Case& c : cases) OpenIsRefused(c.name, c.path, c.reason);
}

}  // namespace
