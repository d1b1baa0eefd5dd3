// SaveBitmapFile: 24-bit uncompressed BMP, written beside the target and renamed
// over it, so a save that fails half-way never damages the file that was there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "draw/bmp_file.h"

namespace {

void Put16(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

[[noreturn]] void Fail(const std::string& path, const std::string& what, int err) {
    throw BitmapError("Cannot save \"" + path + "\": " + what + (err ? std::string(": ") + std::strerror(err) : ""));
}

std::vector<unsigned char> Encode(const Surface& s) {
    const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(s.height);
    std::vector<unsigned char> b(54 + imageBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    Put32(b, 22, static_cast<std::uint32_t>(s.height));  // positive: bottom-up rows
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, static_cast<std::uint32_t>(imageBytes));
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    for (std::int32_t y = 0; y < s.height; ++y) {
        unsigned char* out = b.data() + 54 + rowBytes * static_cast<std::size_t>(s.height - 1 - y);
        const COLORREF* in = s.Row(y);
        for (std::int32_t x = 0; x < s.width; ++x) {
            const COLORREF v = in[x];
            out[3 * x] = static_cast<unsigned char>(v >> 16);     // blue
            out[3 * x + 1] = static_cast<unsigned char>(v >> 8);  // green
            out[3 * x + 2] = static_cast<unsigned char>(v);       // red
        }
    }
    return b;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

void SaveBitmapFile(const Surface& surface, const std::string& given) {
    if (given.empty()) Fail(given, "no file name", 0);
    // A picture without pixels would make a file no reader accepts.
    if (surface.width <= 0 || surface.height <= 0) Fail(given, "the picture is empty", 0);
    if ((static_cast<std::uint64_t>(surface.width) * 3 + 3) / 4 * 4 * static_cast<std::uint64_t>(surface.height) >
        0xFFFFFFFFull - 54)
        Fail(given, "the picture is too large for a bitmap file", 0);
    // Saving through a symbolic link replaces the file it points to, not the link.
    std::string path = given;
    if (char* real = ::realpath(given.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    struct stat st {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(given, "it is a folder", 0);
        if (!S_ISREG(st.st_mode)) Fail(given, "it is not a regular file", 0);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::vector<unsigned char> bytes = Encode(surface);

    std::string temp = DirectoryOf(path) + "/.kvadrel-save-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) Fail(given, "cannot create a file in its folder", errno);
    temp = name.data();
    auto abandon = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(given, what, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, mode) != 0) abandon("cannot set its permissions", errno);
    if (::fsync(fd) != 0) abandon("cannot write", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(given, "cannot write", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(given, "cannot replace the file", err);
    }
}

void WriteBitmapOutput(const Surface& surface, const std::string& path) {
    if (path.empty()) Fail(path, "no file name", 0);
    if (surface.width <= 0 || surface.height <= 0) Fail(path, "the picture is empty", 0);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(path, "it is a folder", 0);
        if (!S_ISREG(st.st_mode)) Fail(path, "it is not a regular file", 0);
    }
    const std::vector<unsigned char> bytes = Encode(surface);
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
