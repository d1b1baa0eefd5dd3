// Where the installed game looks for its art when the current directory has none.
#include "platform/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Folders = std::vector<std::string>;

TEST(DataFoldersTest, BesideTheProgramThenTheXdgDataFolders) {
    const struct {
        const char* executable;
        const char* xdg;  // nullptr: unset
        Folders expected;
    } cases[] = {
        {"/usr/games/kvadrel", nullptr, {"/usr/share/kvadrel", "/usr/local/share/kvadrel"}},
        {"/usr/games/kvadrel", "", {"/usr/share/kvadrel", "/usr/local/share/kvadrel"}},
        {"/home/a b/.local/bin/kvadrel",
         "/opt/x/share:/usr/share/",
         {"/home/a b/.local/share/kvadrel", "/opt/x/share/kvadrel", "/usr/share/kvadrel"}},
        // Relative and empty entries are skipped; an unknown program leaves the XDG folders.
        {"", "relative/share::/srv/data", {"/srv/data/kvadrel"}},
        {"kvadrel", "/a/./b/../share", {"/a/share/kvadrel"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledDataFolders(c.executable, c.xdg), c.expected)
            << c.executable << " | " << (c.xdg ? c.xdg : "unset");
}

// 128 KiB of XDG_DATA_DIRS, every folder named three times: each kept once, in the
// order of its first mention.
TEST(DataFoldersTest, AHugeXdgListKeepsEachFolderOnceInOrder) {
    std::string xdg;
    Folders expected;
    for (int i = 0; xdg.size() < 128 * 1024; ++i) {
        const std::string dir = "/d" + std::to_string(i);
        xdg += dir + ":" + dir + "/:" + dir + "/.:";
        expected.push_back(dir + "/kvadrel");
    }
    EXPECT_EQ(InstalledDataFolders("", xdg.c_str()), expected);
}

TEST(DataFoldersTest, TheProgramKnowsItsOwnFile) {
    const std::string self = ExecutablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::path(self).is_absolute());
    EXPECT_EQ(std::filesystem::path(self).filename(), "kvadrel_tests");
}

}  // namespace
