// The files layer as the stage tool uses it: any bytes in and back out, the reader's
// limit and early stop, and errors that name the file and the system's reason.
#include "files/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs whole-file reads and replacing writes on real files, in a temporary folder named after the
// running test. SetUp deletes and recreates that folder, so remains of an interrupted run cannot
// disturb the directory listing or the missing-file cases, and TearDown removes it. Bytes gives
// repeatable content, so a test can compare what it read with a second call.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kvadrel-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

std::vector<unsigned char> Bytes(std::size_t n) {
    std::vector<unsigned char> b(n);
    // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes: byte 0 is
    // 0, but byte 256 is 1792 + 1, which wraps to 1. A block that is repeated, dropped or swapped
    // therefore shows in the comparison.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return b;
}

TEST_F(FilesTest, ReplacedBytesReadBackWhole) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200001}}) {
        SCOPED_TRACE(n);
        const std::vector<unsigned char> bytes = Bytes(n);
        ReplaceFile(Path("out.txt"), bytes);
        // The limit equals the size exactly, so it must be inclusive, down to an empty file read
        // with limit 0.
        EXPECT_EQ(ReadWholeFile(Path("out.txt"), n), bytes);
    }
    std::vector<std::string> left;
    // After four replacements of the same name only that name may be left; a temporary file left
    // behind by a write would show up here.
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.txt"});
}

TEST_F(FilesTest, TheLimitRefusesOneByteMoreAndSaysBothSizes) {
    ReplaceFile(Path("f"), Bytes(1000));
    EXPECT_EQ(ReadWholeFile(Path("f"), 1000).size(), 1000u);
    try {
        ReadWholeFile(Path("f"), 999);
        FAIL() << "read past its limit";
    } catch (const FileTooLarge& e) {
        EXPECT_EQ(e.size, 1000u);
        EXPECT_EQ(e.limit, 999u);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read \"" + Path("f") + "\": the file is 1000 bytes, larger than 999 bytes");
    }
}

TEST_F(FilesTest, AReaderThatHasEnoughStopsAfterThePieceItSaw) {
    ReplaceFile(Path("f"), Bytes(300000));
    int calls = 0;
    const std::vector<unsigned char> got =
        ReadWholeFile(Path("f"), 300000, [&](const std::vector<unsigned char>& sofar) {
            ++calls;
            // Returning true ends the read. The first piece is already not empty, so one call is
            // enough, and the result must be a proper prefix of the 300000 bytes.
            return !sofar.empty();
        });
    EXPECT_EQ(calls, 1);
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), 300000u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), Bytes(300000).begin()));
}

TEST_F(FilesTest, ErrorsNameTheFileAndTheSystemsReason) {
    struct Case {
        std::string what;
        // Kept as a function so that the call runs inside the try block of the loop, not while the
        // table is built.
        std::function<void()> call;
        std::string message;
    };
    fs::create_directories(dir / "folder");
    const std::vector<Case> cases = {
        {"read, missing", [&] { ReadWholeFile(Path("none"), 10); },
         "Cannot open \"" + Path("none") + "\": No such file or directory"},
        {"read, a folder", [&] { ReadWholeFile(Path("folder"), 10); },
         "Cannot open \"" + Path("folder") + "\": not a regular file (it is a folder)"},
        {"replace, missing folder", [&] { ReplaceFile(Path("none/f"), Bytes(3)); },
         "Cannot save \"" + Path("none/f") + "\": cannot create a file in its folder: No such file or directory"},
        {"replace, a folder", [&] { ReplaceFile(Path("folder"), Bytes(3)); },
         "Cannot save \"" + Path("folder") + "\": it is a folder"},
        {"replace, no name", [&] { ReplaceFile("", Bytes(3)); }, "Cannot save \"\": no file name"},
        {"output, a folder", [&] { WriteOutputFile(Path("folder"), Bytes(3)); },
         "Cannot save \"" + Path("folder") + "\": it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run after
            // one that throws nothing.
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
