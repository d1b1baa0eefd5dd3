// Saving from the title menu where the file cannot be written: into a read-only
// folder, onto a folder, onto a disk that fills up, below a file, into a folder that
// does not exist. Each failure is reported in the error box, changes nothing in
// memory, and the file that was there before stays whole and opens as before.
//
// Read-only folders and full disks are small tmpfs mounts, made in a mount namespace
// of the test's own when the machine allows it (root with CAP_SYS_ADMIN); otherwise
// a folder without write permission (not root) or a file size limit on the writer
// stands in, and a case with no stand-in is skipped with the reason.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw/bmp_file.h"
#include "app/form.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Mounts made here vanish with the test process and are never seen outside it.
bool PrivateMountsAllowed() {
    static const bool allowed = [] {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return allowed;
}

bool MountTmpfs(const std::string& dir, const char* size) {
    return PrivateMountsAllowed() && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
}

class SaveSafetyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData a;
        a.walls = {"##..........", "#..........."};
        a.stock[18] = 2;
        a.hints = {{18, 4, 2}};
        LoadStages({a, a});
        StageData b;
        b.stock[16] = 3;
        oldStages = MakeStageImage({StageData{}, b});
        PressMenu(MouseButton::Left, 200, 350);  // the title screen
    }
    void TearDown() override {
        for (const std::string& m : mounts) ::umount2(m.c_str(), MNT_DETACH);
        GameTest::TearDown();
    }

    std::string MountedFolder(const std::string& name, const char* size) {
        const std::string dir = tempDir + "/" + name;
        fs::create_directories(dir);
        if (!MountTmpfs(dir, size)) return "";
        mounts.push_back(dir);
        return dir;
    }

    void ChooseTitleItem(std::int32_t item) {
        DispatchMouseMove(300, 133 + 33 * item + 12);
        DispatchMouseDown(MouseButton::Left, 300, 133 + 33 * item + 12);
    }

    // Saves to `path` through the title menu, expecting the error box with `reason`;
    // checks that nothing in memory changed and the title screen stays.
    void SaveFails(const std::string& path, const char* reason) {
        const auto stock = GameState.stageStock;
        const auto hints = GameState.hintX;
        const Surface image = GameState.stageImage;
        const std::uint64_t version = GameState.stageImage.version;
        const std::size_t boxes = platform.boxes.size();
        platform.QueueSaveAnswer(path);
        ChooseTitleItem(4);
        ASSERT_EQ(platform.boxes.size(), boxes + 1) << path << " was saved";
        const HeadlessPlatform::Box& box = platform.boxes.back();
        EXPECT_TRUE(box.error);
        EXPECT_NE(box.text.find("\"" + path + "\""), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(reason), std::string::npos) << box.text;
        EXPECT_TRUE(ImageTitle.visible);
        EXPECT_FALSE(ImageMain.visible);
        EXPECT_EQ(GameState.stageStock, stock);
        EXPECT_EQ(GameState.hintX, hints);
        EXPECT_EQ(GameState.stageImage.pixels, image.pixels);
        EXPECT_EQ(GameState.stageImage.version, version);
    }

    // The old stage file is byte for byte what it was, nothing was left beside it,
    // and it opens from the title menu with its own stages.
    void OldFileOpensAsBefore(const std::string& path, const Bytes& before) {
        EXPECT_EQ(ReadBytes(path), before);
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            EXPECT_EQ(e.path().filename().string().rfind(".kvadrel-save", 0), std::string::npos) << e.path();
        const std::size_t boxes = platform.boxes.size();
        platform.QueueOpenAnswer(path);
        ChooseTitleItem(3);
        EXPECT_EQ(platform.boxes.size(), boxes);
        EXPECT_EQ(GameState.stageImage.pixels, oldStages.pixels);
        EXPECT_EQ(GameState.stageStock[1][16], 3);
        EXPECT_EQ(GameState.stageTotal[0], 0);
        EXPECT_TRUE(ImageMain.visible);
    }

    Surface oldStages;
    std::vector<std::string> mounts;
};

TEST_F(SaveSafetyTest, IntoAFolderThatCannotBeWritten) {
    std::string dir = MountedFolder("read-only", "size=64k");
    const bool mounted = !dir.empty();
    if (!mounted) {
        if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere and may not mount here";
        dir = tempDir + "/read-only";
    }
    const std::string path = dir + "/stages.bmp";
    SaveBitmapFile(oldStages, path);
    const Bytes before = ReadBytes(path);
    if (mounted)
        ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    else
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    SaveFails(path, mounted ? "Read-only file system" : "Permission denied");
    if (!mounted) fs::permissions(dir, fs::perms::owner_all);
    OldFileOpensAsBefore(path, before);
}

TEST_F(SaveSafetyTest, OntoADiskThatFillsUp) {
    std::string dir = MountedFolder("full", "size=64k");
    const bool mounted = !dir.empty();
    if (!mounted) dir = tempDir;
    const std::string path = dir + "/stages.bmp";
    SaveBitmapFile(oldStages, path);
    const Bytes before = ReadBytes(path);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (mounted) {
        // Fill the disk to its last block with another file.
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::vector<char> block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    } else {
        // The stand-in: a file size limit below the stage file's size stops the writer.
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    SaveFails(path, mounted ? "No space left on device" : "File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    if (mounted) fs::remove(dir + "/filler");
    OldFileOpensAsBefore(path, before);
}

TEST_F(SaveSafetyTest, OntoAFolderBelowAFileOrIntoNoFolder) {
    const std::string folder = tempDir + "/folder.bmp";
    fs::create_directories(folder);
    SaveBitmapFile(oldStages, folder + "/inside.bmp");
    const Bytes inside = ReadBytes(folder + "/inside.bmp");
    SaveFails(folder, "folder");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadBytes(folder + "/inside.bmp"), inside);

    const std::string file = tempDir + "/notes.txt";
    std::ofstream(file) << "not a folder";
    SaveFails(file + "/stages.bmp", "Not a directory");
    EXPECT_EQ(ReadBytes(file), Bytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'}));

    SaveFails(tempDir + "/nowhere/stages.bmp", "No such file or directory");
    EXPECT_FALSE(fs::exists(tempDir + "/nowhere"));

    OldFileOpensAsBefore(folder + "/inside.bmp", inside);
}

}  // namespace
