// Reading and replacing files on POSIX systems: regular files only, opened without
// blocking; a save written beside its target under a lock and renamed over it.
#include "files/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "files/files.h"

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int err) {
    throw FileError("Cannot save \"" + path + "\": " + what + (err ? std::string(": ") + std::strerror(err) : ""));
}

// --- Reading ---

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd); }
};

const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Up to `n` bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, const std::string& path, unsigned char* to, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, to, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FileError("Cannot read \"" + path + "\": " + std::strerror(errno));
    }
}

// --- Replacing ---

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr const char* kTempPrefix = ".kvadrel-save-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp
constexpr int kMaxLinks = 40;           // as many as the kernel follows in one path

// The file a save replaces: `given`, or the file at the end of its chain of symbolic
// links, which need not exist yet (a dangling link is saved through, creating its
// target). A chain that goes round is refused.
std::string FollowLinks(const std::string& given) {
    std::string path = given;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ELOOP) break;  // a link loop in one of its folders
            return path;                // missing, or unreachable: the steps after say why
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::vector<char> to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) return path;  // changed under us: let rename decide
        const std::string target(to.data(), static_cast<std::size_t>(n));
        path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    Fail(given, "its symbolic links go round in a loop", ELOOP);
}

bool IsOurTemporaryName(const char* name) {
    const std::size_t prefix = std::strlen(kTempPrefix);
    if (std::strncmp(name, kTempPrefix, prefix) != 0 || std::strlen(name) != prefix + kTempRandom) return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// Removes temporary files a killed save left in `folder`. A save holds an exclusive
// flock on its temporary file from just after creating it until it is renamed or
// removed, so a file of ours we can lock is written by no one, and a file a
// running save holds is left alone. Anything that fails here is simply skipped.
// Returns true when no file of ours was left in the folder.
bool ClearStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (IsOurTemporaryName(e->d_name)) names.emplace_back(e->d_name);
    const int dirFd = ::dirfd(d);
    std::size_t removed = 0;
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat now {};
        // The name must still be the file we locked: a save that finished in between
        // has renamed it away, and its name may already belong to a new file.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
            now.st_ino == held.st_ino && ::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(d);
    return removed == names.size();
}

// Reading every name in the folder adds up where one folder takes many saves (a
// replay's shots): a folder that has not changed since our last save into it, when
// that save left it clear, is not read again. A file another save creates in the
// same clock tick as our last change can hide until the folder changes again; it is
// cleared then.
class FoldersLeftClear {
public:
    bool Unchanged(const std::string& folder) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return false;
        const timespec changed = ModificationTime(st);
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = seen_.find({st.st_dev, st.st_ino});
        return it != seen_.end() && it->second.tv_sec == changed.tv_sec && it->second.tv_nsec == changed.tv_nsec;
    }
    void Note(const std::string& folder, bool clear) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (clear)
            seen_[{st.st_dev, st.st_ino}] = ModificationTime(st);
        else
            seen_.erase({st.st_dev, st.st_ino});
    }

private:
    std::mutex mutex_;
    std::map<std::pair<dev_t, ino_t>, timespec> seen_;
};

FoldersLeftClear& LeftClear() {
    static FoldersLeftClear folders;
    return folders;
}

// Creates our temporary file in `folder` and takes its lock (see above). Returns the
// descriptor, or -1 with errno set.
int CreateLockedTemporary(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = folder + "/" + kTempPrefix + std::string(kTempRandom, 'X');
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // No locks on this file system: then no save there can lock, and so
                // none clears this file while we write it.
                name = pattern;
                return fd;
            }
            ::close(fd);  // another save is clearing it as stale, and removes it
            continue;
        }
        // Locked, but a save clearing stale files may have removed it just before.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            name = pattern;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself last: without this a crash soon after the save can bring
// back the old file, or lose the name altogether. Returns 0 or an errno.
int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // a folder we may write but not read: nothing to sync through
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) err = errno;  // EINVAL: the file system has no such sync
    ::close(fd);
    return err;
}

// The file a save replaces, found and checked before anything is written.
struct Target {
    std::string given;  // as the user named it, for messages
    std::string path;   // links followed
    std::string folder;
    bool exists = false;
    struct stat st {};
};

Target InspectTarget(const std::string& given) {
    Target t;
    t.given = given;
    t.path = FollowLinks(given);
    t.folder = DirectoryOf(t.path);
    t.exists = ::stat(t.path.c_str(), &t.st) == 0;
    if (!t.exists) return t;
    if (S_ISDIR(t.st.st_mode)) Fail(given, "it is a folder", 0);
    if (!S_ISREG(t.st.st_mode)) Fail(given, "it is not a regular file", 0);
    // The rename needs only the folder's permission: the file's own must be asked
    // for, or a read-only file would be replaced without a word.
    if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) {
        const int err = errno;
        Fail(given, (t.path == given ? "the file" : "the file it links to, \"" + t.path + "\",") + " is read-only",
             err);
    }
    return t;
}

// The new contents, written beside the target and renamed over it (which also parts
// the name from any hard links of the old file). Until then the destructor removes it.
class TemporaryFile {
public:
    explicit TemporaryFile(const Target& target) : target_(target) {
        fd_ = CreateLockedTemporary(target.folder, name_);
        if (fd_ < 0) Fail(target.given, "cannot create a file in its folder", errno);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ < 0) return;
        if (!renamed_) ::unlink(name_.c_str());
        ::close(fd_);  // gives up the lock
    }

    void Write(const unsigned char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(target_.given, "cannot write", errno);
            }
            done += static_cast<std::size_t>(n);
        }
    }

    // The old file's owner, group and permissions (new files: as the umask says),
    // then everything to the disk.
    void Finish() {
        mode_t mode = target_.st.st_mode & 07777;
        if (target_.exists) {
            // Where the system lets us (root, or a group of our own); otherwise the
            // file becomes ours, as any new file would. Before the mode: changing
            // the owner clears the set-user-ID and set-group-ID bits.
            if (::fchown(fd_, target_.st.st_uid, target_.st.st_gid) != 0)
                (void)::fchown(fd_, static_cast<uid_t>(-1), target_.st.st_gid);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd_, mode) != 0) Fail(target_.given, "cannot set its permissions", errno);
        if (::fsync(fd_) != 0) Fail(target_.given, "cannot write", errno);
    }

    // The lock is held through the rename, so no other save takes the file for stale.
    void Replace() {
        if (::rename(name_.c_str(), target_.path.c_str()) != 0) Fail(target_.given, "cannot replace the file", errno);
        renamed_ = true;
        if (const int err = SyncFolder(target_.folder))
            Fail(target_.given, "the file was replaced, but its folder could not be synced", err);
    }

private:
    const Target& target_;
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

}  // namespace

// The system takes the bytes of a name as they are.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Opened without blocking, so a named pipe with no writer or a device cannot hang the
// caller, and anything but a regular file is refused before a byte is read.
std::vector<unsigned char> ReadWholeFile(const std::string& path, std::uint64_t limit, const ReadEnough& enough) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileError("Cannot open \"" + path + "\": " + std::strerror(errno));
    const Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError("Cannot open \"" + path + "\": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError("Cannot open \"" + path + "\": not a regular file (it is " + KindOfFile(st.st_mode) + ")");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) throw FileTooLarge(path, size, limit);
    // The size is what the file had when opened; it may grow or shrink while we read,
    // so the limit is checked again on what actually arrives.
    std::vector<unsigned char> data;
    std::array<unsigned char, 1 << 16> chunk;
    for (;;) {
        const std::size_t n = ReadSome(fd, path, chunk.data(), chunk.size());
        if (n == 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + n);
        if (data.size() > limit) throw FileTooLarge(path, 0, limit);
        if (enough && enough(data)) break;
    }
    return data;
}

void ReplaceFile(const std::string& given, const unsigned char* data, std::size_t size) {
    if (given.empty()) Fail(given, "no file name", 0);
    const Target target = InspectTarget(given);
    const bool clear = LeftClear().Unchanged(target.folder) || ClearStaleTemporaries(target.folder);
    TemporaryFile temp(target);
    temp.Write(data, size);
    temp.Finish();
    temp.Replace();
    LeftClear().Note(target.folder, clear);
}

void WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (path.empty()) Fail(path, "no file name", 0);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(path, "it is a folder", 0);
        if (!S_ISREG(st.st_mode)) Fail(path, "it is not a regular file", 0);
    }
    // Non-blocking, so that a FIFO put there meanwhile is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) Fail(path, "cannot create it", errno);
    auto abandon = [&](const char* what, int err) {
        ::close(fd);
        Fail(path, what, err);
    };
    if (::fstat(fd, &st) != 0) abandon("cannot write", errno);
    if (!S_ISREG(st.st_mode)) abandon("it is not a regular file", 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) Fail(path, "cannot write", errno);
}
