// Saving from the title menu where the file cannot be written: into a read-only
// folder, onto a read-only file, onto a folder, onto a disk that fills up, below a
// file, into a folder that does not exist. Each failure is reported in the error box,
// changes nothing in memory, and the file that was there before stays whole and opens
// as before. And what a save keeps and clears on its way: the owner of the file it
// replaces, temporary files a killed save left beside it, the folder synced.
//
// Read-only folders and full disks are small tmpfs mounts, made in a mount namespace
// of the test's own when the machine allows it (root with CAP_SYS_ADMIN); otherwise
// a folder without write permission (not root) or a file size limit on the writer
// stands in, and a case with no stand-in is skipped with the reason.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/form.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Every fsync of this test program passes through here: while watching, a sync of
// a folder is recorded (which folder, and the size the watched file had at that
// moment) and can be made to fail.
struct FolderSyncs {
    bool watching = false;
    std::string file;  // whose size is noted at each folder sync
    int failWith = 0;
    struct Sync {
        dev_t dev;
        ino_t ino;
        std::uintmax_t fileSize;
    };
    std::vector<Sync> seen;
};
FolderSyncs& Syncs() {
    static FolderSyncs syncs;
    return syncs;
}

}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    FolderSyncs& syncs = Syncs();
    struct stat st {};
    if (syncs.watching && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(syncs.file, ec);
        syncs.seen.push_back({st.st_dev, st.st_ino, ec ? 0 : size});
        if (syncs.failWith) {
            errno = syncs.failWith;
            return -1;
        }
    }
    return real(fd);
}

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

// Root may write any file; for what an ordinary user may not do, a root test runs
// with the effective user and group of nobody until this ends.
constexpr uid_t kNobody = 65534;
class AsAnOrdinaryUser {
public:
    AsAnOrdinaryUser() {
        if (::geteuid() != 0) return;
        if (::setegid(kNobody) != 0) return;
        if (::seteuid(kNobody) != 0) {
            ::setegid(0);
            return;
        }
        switched_ = true;
    }
    ~AsAnOrdinaryUser() {
        if (!switched_) return;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // the rest of the run would be wrong
    }
    AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
    AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;
    bool Ok() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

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
        Syncs() = {};
        GameTest::TearDown();
    }

    std::string MountedFolder(const std::string& name, const char* size) {
        const std::string dir = tempDir + "/" + name;
        fs::create_directories(dir);
        if (!MountTmpfs(dir, size)) return "";
        mounts.push_back(dir);
        return dir;
    }

    // Saves to `path` through the title menu, expecting the error box with `reason`;
    // checks that nothing in memory changed and the title screen stays.
    void SaveFails(const std::string& path, const std::string& reason) {
        const auto stock = GameState.stageStock;
        const auto hints = GameState.hintSteps;
        const Surface image = GameState.stageImage;
        const std::uint64_t version = GameState.stageImage.version;
        const std::size_t boxes = platform.boxes.size();
        platform.QueueSaveAnswer(path);
        PressTitleItem(4);
        ASSERT_EQ(platform.boxes.size(), boxes + 1) << path << " was saved";
        const HeadlessPlatform::Box& box = platform.boxes.back();
        EXPECT_TRUE(box.error);
        EXPECT_NE(box.text.find("\"" + path + "\""), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(reason), std::string::npos) << box.text;
        EXPECT_TRUE(ImageTitle.visible);
        EXPECT_FALSE(ImageMain.visible);
        EXPECT_EQ(GameState.stageStock, stock);
        EXPECT_EQ(GameState.hintSteps, hints);
        EXPECT_EQ(GameState.stageImage.pixels, image.pixels);
        EXPECT_EQ(GameState.stageImage.version, version);
    }

    // Saves to `path` through the title menu, expecting no box; the file then holds
    // the stage image.
    void SaveSucceeds(const std::string& path) {
        const std::size_t boxes = platform.boxes.size();
        platform.QueueSaveAnswer(path);
        PressTitleItem(4);
        ASSERT_EQ(platform.boxes.size(), boxes) << platform.boxes.back().text;
        Surface back;
        LoadBitmapFile(back, path);
        EXPECT_EQ(back.pixels, GameState.stageImage.pixels) << path;
    }

    // A folder that another user may write into, reachable through tempDir.
    std::string SharedFolder() {
        const std::string dir = tempDir + "/shared";
        fs::create_directories(dir);
        fs::permissions(tempDir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(dir, fs::perms::all);
        return dir;
    }

    // The old stage file is byte for byte what it was, nothing was left beside it,
    // and it opens from the title menu with its own stages.
    void OldFileOpensAsBefore(const std::string& path, const Bytes& before) {
        EXPECT_EQ(ReadBytes(path), before);
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            EXPECT_EQ(e.path().filename().string().rfind(".kvadrel-save", 0), std::string::npos) << e.path();
        const std::size_t boxes = platform.boxes.size();
        platform.QueueOpenAnswer(path);
        PressTitleItem(3);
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
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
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

// The rename needs only the folder's permission; the file's own is asked for too.
TEST_F(SaveSafetyTest, OntoAFileThatIsReadOnly) {
    const std::string dir = SharedFolder();
    const std::string path = dir + "/stages.bmp", link = dir + "/link.bmp";
    SaveBitmapFile(oldStages, path);
    fs::create_symlink("stages.bmp", link);
    const Bytes before = ReadBytes(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        const AsAnOrdinaryUser user;
        if (!user.Ok()) GTEST_SKIP() << "running as root, and cannot act as another user";
        SaveFails(path, "the file is read-only: Permission denied");
        SaveFails(link, "the file it links to, \"" + dir + "/stages.bmp\", is read-only");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    OldFileOpensAsBefore(path, before);
}

TEST_F(SaveSafetyTest, KeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const std::string path = tempDir + "/stages.bmp";
    SaveBitmapFile(oldStages, path);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    SaveSucceeds(path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Where the system does not allow it, the save still happens and the file
    // becomes the saver's, as a new file would.
    const std::string shared = SharedFolder() + "/stages.bmp";
    SaveBitmapFile(oldStages, shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    {
        const AsAnOrdinaryUser user;
        if (!user.Ok()) GTEST_SKIP() << "cannot act as another user";
        SaveSucceeds(shared);
    }
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// A save killed half-way leaves its temporary file; the next save into that folder
// removes such files, but only ours (by name: ".kvadrel-save-" and six letters or
// digits, a regular file) and only those no running save holds locked.
TEST_F(SaveSafetyTest, ClearsTemporaryFilesThatKilledSavesLeftBeside) {
    const std::string d = tempDir + "/saves/", path = d + "stages.bmp";
    fs::create_directory(d);
    for (const char* stale : {".kvadrel-save-a1B2c3", ".kvadrel-save-ZZZZZZ"})
        std::ofstream(d + stale) << std::string(5000, 's');
    for (const char* other : {".kvadrel-save-abc", ".kvadrel-save-abc123.bak", "kvadrel-save-abc123", "notes.txt"})
        std::ofstream(d + other) << "keep";
    fs::create_directory(d + ".kvadrel-save-Dir123");
    fs::create_symlink(d + "notes.txt", d + ".kvadrel-save-Lnk123");
    // One that a running save is writing: it holds the lock.
    std::ofstream(d + ".kvadrel-save-w0rk1n") << "being written";
    const int held = ::open((d + ".kvadrel-save-w0rk1n").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    SaveSucceeds(path);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".kvadrel-save-Dir123", ".kvadrel-save-Lnk123", ".kvadrel-save-abc",
                                               ".kvadrel-save-abc123.bak", ".kvadrel-save-w0rk1n",
                                               "kvadrel-save-abc123", "notes.txt", "stages.bmp"}));
    EXPECT_EQ(ReadBytes(d + "notes.txt"), Bytes({'k', 'e', 'e', 'p'}));

    // That save is killed (here: its lock is given up, nothing else changes): the
    // next save clears its file.
    ::close(held);
    SaveSucceeds(path);
    EXPECT_FALSE(fs::exists(d + ".kvadrel-save-w0rk1n"));
    EXPECT_TRUE(fs::exists(d + ".kvadrel-save-abc"));
}

// The rename is made to last by syncing the folder after it.
TEST_F(SaveSafetyTest, SyncsTheFolderAfterReplacingTheFile) {
    const std::string path = tempDir + "/stages.bmp";
    std::ofstream(path) << "old";
    FolderSyncs& syncs = Syncs();
    syncs.file = path;
    syncs.watching = true;
    SaveSucceeds(path);
    syncs.watching = false;
    struct stat folder {};
    ASSERT_EQ(::stat(tempDir.c_str(), &folder), 0);
    const std::uintmax_t saved = fs::file_size(path);
    const bool synced = std::any_of(syncs.seen.begin(), syncs.seen.end(), [&](const FolderSyncs::Sync& s) {
        return s.dev == folder.st_dev && s.ino == folder.st_ino && s.fileSize == saved;
    });
    EXPECT_TRUE(synced) << syncs.seen.size() << " folder syncs, none of the file's folder after the rename";

    // A sync that fails is reported: the file is replaced, but may not stay so.
    syncs.failWith = EIO;
    syncs.watching = true;
    SaveFails(path, "the file was replaced, but its folder could not be synced: Input/output error");
}

}  // namespace
