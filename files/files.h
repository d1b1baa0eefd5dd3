// Reading a whole file and replacing a file atomically: the one place the game and its
// tools open files by name. Paths are UTF-8 on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A file that cannot be read or written; the message names the file and says why,
// with the system's own reason where there is one.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could be read but whose bytes are not what its reader takes. `detail` says
// what is wrong without the file's name; `foreign` when the bytes are not that kind of
// file at all (a text file opened as a picture), so there is no more to say.
class ContentError : public FileError {
public:
    ContentError(const std::string& message, std::string detail, bool foreign)
        : FileError(message), detail(std::move(detail)), foreign(foreign) {}
    std::string detail;
    bool foreign;
};

// A file larger than the limit its reader set; the reader may word the refusal its own way.
class FileTooLarge : public FileError {
public:
    FileTooLarge(const std::string& path, std::uint64_t size, std::uint64_t limit)
        : FileError("Cannot read \"" + path + "\": the file is " + (size ? std::to_string(size) + " bytes, " : "") +
                    "larger than " + std::to_string(limit) + " bytes"),
          size(size),
          limit(limit) {}
    std::uint64_t size;  // as the file reported it when opened; 0 when it grew past the limit while read
    std::uint64_t limit;
};

// A UTF-8 path as the standard library's path type (UTF-16 on Windows). Throws
// FileError when the name is not valid UTF-8 where the system needs it to be.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// Called with the bytes read so far after each piece of a read: true stops the read
// there (a reader that can refuse a file from its first bytes need not read the rest).
using ReadEnough = std::function<bool(const std::vector<unsigned char>& sofar)>;

// The whole of a regular file, at most `limit` bytes. Anything else (a folder, a
// device, a named pipe) is refused before a byte is read, without waiting on it.
// Throws FileError ("Cannot open ..." / "Cannot read ..."), FileTooLarge past the limit.
std::vector<unsigned char> ReadWholeFile(const std::string& path, std::uint64_t limit, const ReadEnough& enough = {});

// Replaces the file at `path` with `size` bytes in one step: written to a temporary
// file in the same folder, synced, then renamed over it, so a failure at any point
// leaves the old file whole. Refuses folders, devices and read-only files; keeps the
// old file's owner, group and permissions where the system has them; follows symbolic
// links to the file they name. Throws FileError ("Cannot save ...").
void ReplaceFile(const std::string& path, const unsigned char* data, std::size_t size);
inline void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    ReplaceFile(path, bytes.data(), bytes.size());
}

// Writes the bytes straight into `path` without waiting for the disk: for outputs that
// can be made again (the replay's shots), never for the user's files. A failure can
// leave a partial file. Throws FileError ("Cannot save ...").
void WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes);
