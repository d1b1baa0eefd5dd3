// The player's documents folder on a Linux desktop: the variable, user-dirs.dirs,
// ~/Documents, home, in that order, and only folders that exist.
#include "platform/documents_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(DocumentsFolderTest, FollowsTheDesktopsOwnNamesAndOnlyNamesFoldersThatExist) {
    const std::string home = MakeTempDir();
    const std::string config = home + "/.config";
    fs::create_directories(config);
    const char* const h = home.c_str();

    EXPECT_EQ(PlayersDocumentsFolder(nullptr, nullptr, nullptr), "");
    EXPECT_EQ(PlayersDocumentsFolder(h, nullptr, nullptr), home);  // nothing else exists
    fs::create_directories(home + "/Documents");
    EXPECT_EQ(PlayersDocumentsFolder(h, nullptr, nullptr), home + "/Documents");

    // user-dirs.dirs names another folder: used once it exists.
    std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                              << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                              << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(PlayersDocumentsFolder(h, nullptr, nullptr), home + "/Documents");
    fs::create_directories(home + "/Dokumente");
    EXPECT_EQ(PlayersDocumentsFolder(h, nullptr, nullptr), home + "/Dokumente");
    EXPECT_EQ(PlayersDocumentsFolder(h, nullptr, "/nonexistent"), home + "/Documents");  // another config home

    // The variable comes first, where its folder exists.
    EXPECT_EQ(PlayersDocumentsFolder(h, "/nonexistent/docs", nullptr), home + "/Dokumente");
    EXPECT_EQ(PlayersDocumentsFolder(h, (home + "/.config").c_str(), nullptr), home + "/.config");
    fs::remove_all(home);
}

}  // namespace
