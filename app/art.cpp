// Where the art is read from: the folder holding bmp/, and what to say when none does.
#include "app/art.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/files.h"

namespace {

std::vector<std::string> candidateFolders;

bool HoldsArt(const std::string& folder) {
    std::error_code ec;
    // One look for a folder without bmp/, not eight: the list of folders can be long.
    if (!std::filesystem::is_directory(PathFromUtf8(ArtPath(folder, "bmp")), ec)) return false;
    for (const char* name : art::kAll) {
        if (std::filesystem::is_regular_file(PathFromUtf8(ArtPath(folder, name)), ec)) return true;
    }
    return false;
}

// A message box holds a few lines; a long XDG_DATA_DIRS would make one no screen shows.
constexpr std::size_t kFoldersNamed = 4;

// 2000 as "2,000".
std::string WithThousands(std::size_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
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
    std::size_t named = 0, more = 0;
    for (const std::string& c : candidates) {
        if (c.empty()) continue;
        if (named < kFoldersNamed) {
            text += "  " + Shown(c) + "\n";
            ++named;
        } else {
            ++more;
        }
    }
    if (more > 0) text += "  and " + WithThousands(more) + " more\n";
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
