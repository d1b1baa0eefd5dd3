// The art files and the stage file read at start, relative to the folder holding
// bmp/: the current directory, or where the game was installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace art {
inline constexpr const char* kLayout = "bmp/レイアウト.bmp";
inline constexpr const char* kBlock = "bmp/ブロック.bmp";
inline constexpr const char* kEmptyBlock = "bmp/空ブロック.bmp";
inline constexpr const char* kMisc = "bmp/雑用.bmp";
inline constexpr const char* kDigits = "bmp/数字.bmp";
inline constexpr const char* kClear = "bmp/クリア.bmp";
inline constexpr const char* kTitle = "bmp/タイトル.bmp";
inline constexpr const char* kStages = "bmp/面データ.bmp";
inline constexpr const char* kAll[] = {kLayout, kBlock, kEmptyBlock, kMisc, kDigits, kClear, kTitle, kStages};
}  // namespace art

// Chooses the folder that holds bmp/: the current directory when its bmp/ has the art,
// else each of `candidates` in order. A folder's bmp/ has the art when it holds at
// least one of the eight files (so a missing one is reported by name, not skipped).
// Returns "" for the current directory, a candidate as given, or nullopt for none.
std::optional<std::string> FindArtFolder(const std::vector<std::string>& candidates);

// The error text for when FindArtFolder found nothing: the folders looked in (the
// current directory and the first few candidates, then how many more), and how to fix it.
std::string FindArtError(const std::vector<std::string>& candidates);

// The folders InitGame tries after the current directory; the platform sets them
// before InitGame (the installed data folders), empty by default.
void SetArtCandidates(std::vector<std::string> candidates);
const std::vector<std::string>& ArtCandidates();

// `name` (one of art::k...) inside `folder` as FindArtFolder returned it.
std::string ArtPath(const std::string& folder, const char* name);
