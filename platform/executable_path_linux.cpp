// The running program's own file on Linux, from /proc/self/exe.
#include <unistd.h>

#include "platform/data_folders.h"

std::string ExecutablePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "";
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}
