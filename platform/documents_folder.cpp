// Finding the player's documents folder the way desktop file managers do.
#include "platform/documents_folder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/files.h"

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// A user-dirs.dirs is a dozen short lines; anything far larger is not one.
constexpr std::uint64_t kMaxUserDirsBytes = 64 * 1024;

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs, with $HOME put in. A file
// that is missing, no regular file (a pipe, a device) or too large names nothing.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    std::string text;
    try {
        const std::vector<unsigned char> bytes = ReadWholeFile(file, kMaxUserDirsBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const FileError&) {
        return "";
    }
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, lineEnd - start);
        start = lineEnd + 1;
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return "";
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return "";
}

}  // namespace

std::string PlayersDocumentsFolder(const char* home, const char* xdgDocumentsDir, const char* xdgConfigHome) {
    if (home == nullptr || *home == '\0') return "";
    const std::string h = home;
    if (xdgDocumentsDir != nullptr && IsFolder(xdgDocumentsDir)) return xdgDocumentsDir;
    const std::string config =
        xdgConfigHome != nullptr && *xdgConfigHome == '/' ? std::string(xdgConfigHome) : h + "/.config";
    if (const std::string named = FromUserDirs(config + "/user-dirs.dirs", h); IsFolder(named)) return named;
    if (IsFolder(h + "/Documents")) return h + "/Documents";
    return h;
}
