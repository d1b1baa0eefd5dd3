// The player's documents folder on a Linux desktop: the variable, user-dirs.dirs,
// ~/Documents, home, in that order, and only folders that exist.
#include "platform/documents_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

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

// The peak of the process's resident memory so far, in kB (0 where the system does not say).
long PeakResidentKb() {
    long kb = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
        std::fclose(status);
    }
    return kb;
}

// The lookup run in a child process, so that a lookup that blocks or grows without end
// fails the test instead of hanging it or filling the memory: the child may take at
// most a few hundred megabytes more than it has, the parent waits a generous while,
// and a child whose memory grew by more than a user-dirs.dirs could need says so.
// The folder found, or why there is none.
struct Lookup {
    std::optional<std::string> folder;
    std::string trouble;
};
Lookup LookupInChild(const std::string& home) {
    int out[2];
    if (::pipe(out) != 0) return {std::nullopt, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {  // the peak starts afresh
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = PeakResidentKb();
        const std::string found = PlayersDocumentsFolder(home.c_str(), nullptr, nullptr);
        if (PeakResidentKb() - before > 32 * 1024) ::_exit(3);
        const ssize_t written = ::write(out[1], found.data(), found.size());
        ::_exit(written == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return {std::nullopt, "no child process"};
    }
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ended = false;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) ended = n == 0;
        if (n < 0) break;
        answer.append(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
    }
    ::close(out[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended) return {std::nullopt, "the lookup blocked"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return {std::nullopt, "the lookup grew by more than 32 MB"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {std::nullopt, "the lookup died"};
    return {answer, ""};
}

// A user-dirs.dirs that is no plain small file names nothing, and the lookup goes on as
// if it were absent: it neither waits on a pipe with no writer nor reads a device or a
// huge file without end.
TEST(DocumentsFolderTest, AUserDirsThatIsNoSmallRegularFileIsPassedOver) {
    const std::string line = "XDG_DOCUMENTS_DIR=\"$HOME/Named\"\n";
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* expected;  // under home
    };
    const Case cases[] = {
        {"a plain file", [&](const std::string& path) { std::ofstream(path) << "# a comment\n"
                                                                            << line; }, "/Named"},
        {"a named pipe with no writer", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "/Documents"},
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "/Documents"},
        {"a 100 MB sparse file that starts with the line",
         [&](const std::string& path) {
             std::ofstream(path) << line;
             fs::resize_file(path, 100u << 20);
         },
         "/Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string home = MakeTempDir();
        fs::create_directories(home + "/.config");
        fs::create_directories(home + "/Documents");
        fs::create_directories(home + "/Named");
        c.make(home + "/.config/user-dirs.dirs");
        const Lookup found = LookupInChild(home);
        EXPECT_EQ(found.trouble, "");
        if (found.folder) {
            EXPECT_EQ(*found.folder, home + c.expected);
        }
        fs::remove_all(home);
    }
}

}  // namespace
