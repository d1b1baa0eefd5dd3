// Finding the player's documents folder the way desktop file managers do.
#include "platform/documents_folder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs, with $HOME put in.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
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
