// Where an installed game looks for its art: beside the program, then the XDG data folders.
#include "platform/data_folders.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace {

// The folders in order, each once; `seen` makes that linear in a long XDG_DATA_DIRS.
void AddFolder(std::vector<std::string>& folders, std::unordered_set<std::string>& seen,
               const std::filesystem::path& p) {
    std::string folder = p.lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (seen.insert(folder).second) folders.push_back(std::move(folder));
}

}  // namespace

std::vector<std::string> InstalledDataFolders(const std::string& executable, const char* xdgDataDirs) {
    std::vector<std::string> folders;
    std::unordered_set<std::string> seen;
    const std::filesystem::path program(executable);
    if (program.is_absolute() && program.has_parent_path())
        AddFolder(folders, seen, program.parent_path() / ".." / "share" / "kvadrel");
    std::string dirs = xdgDataDirs ? xdgDataDirs : "";
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Relative entries are invalid in XDG_DATA_DIRS and would depend on where we started.
        if (!dir.empty() && dir[0] == '/') AddFolder(folders, seen, std::filesystem::path(dir) / "kvadrel");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return folders;
}
