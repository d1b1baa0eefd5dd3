// Reading the seven art files into their surfaces, from the folder the game found them in.
#include "app/art.h"

#include <filesystem>
#include <system_error>

#include "files/files.h"

namespace {

std::vector<std::string> candidateFolders;

bool HoldsArt(const std::string& folder) {
    for (const char* name : art::kAll) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(PathFromUtf8(ArtPath(folder, name)), ec)) return true;
    }
    return false;
}

// A folder as the user should read it: absolute, without "." or "..".
std::string Shown(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(PathFromUtf8(folder.empty() ? "." : folder), ec);
    if (ec) p = PathFromUtf8(folder);
    p = p.lexically_normal();
    const std::u8string u = (p / "bmp").u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace

std::optional<std::string> FindArtFolder(const std::vector<std::string>& candidates) {
    if (HoldsArt("")) return std::string();
    for (const std::string& c : candidates)
        if (!c.empty() && HoldsArt(c)) return c;
    return std::nullopt;
}

std::string FindArtError(const std::vector<std::string>& candidates) {
    std::string text = "Kvadrel cannot find its pictures (\"" + std::string(art::kLayout) +
                       "\" and the others). It looked in these folders:\n";
    text += "  " + Shown("") + "  (the current directory)\n";
    for (const std::string& c : candidates)
        if (!c.empty()) text += "  " + Shown(c) + "\n";
    text +=
        "Start Kvadrel in the folder that holds its bmp folder, or install it again so that "
        "its pictures are in one of the folders above.";
    return text;
}

void SetArtCandidates(std::vector<std::string> candidates) { candidateFolders = std::move(candidates); }

const std::vector<std::string>& ArtCandidates() { return candidateFolders; }

std::string ArtPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}
