// The title menu: highlight under the pointer, and its five items.
#include "app/title_menu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/game_state.h"
#include "core/stage_start.h"
#include "draw/panes.h"
#include "draw/platform.h"
#include "editor/build.h"
#include "files/files.h"
#include "menu/block_menu.h"
#include "stages/stage_file.h"

namespace {

constexpr std::int32_t kItemWidth = 82;
constexpr std::int32_t kItemCount = 5;
Rect ItemRect(std::int32_t left, std::int32_t i) { return Rect{left, 133 + 33 * i, left + kItemWidth, 158 + 33 * i}; }
constexpr std::int32_t kMenuColumn = 277;
constexpr std::int32_t kNormalColumn = 167;
constexpr std::int32_t kHighlightColumn = 387;

// The stage file last opened or saved (at first the one read at start): the file
// dialogs start in its folder, and the save dialog suggests its name.
std::string currentStageFile;
// The stage file read at start: the set the game loads every time.
std::string shippedStageFile;

bool IsShippedStageFile(const std::string& file) {
    if (shippedStageFile.empty()) return false;
    try {
        std::error_code ec;
        return std::filesystem::equivalent(PathFromUtf8(file), PathFromUtf8(shippedStageFile), ec);
    } catch (const FileError&) {
        return false;  // a name the system cannot hold is no file at all, let alone that one
    }
}

std::string Utf8(const std::filesystem::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

DialogStart DialogStartAt(const std::string& file) {
    if (file.empty()) return {};
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(PathFromUtf8(file), ec);
    if (ec) p = PathFromUtf8(file);
    p = p.lexically_normal();
    return DialogStart{Utf8(p.parent_path()), Utf8(p.filename())};
}

constexpr const char* kStagesUnchanged = "The stages in play are unchanged.";

// "the file ends inside its header" as a sentence of its own.
std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

void StartPlay() {
    GameState.mode = ModePlay;
    DrawBlockMenu();
    StartStage();
    ShowGameScreen();
}

}  // namespace

void SetCurrentStageFile(const std::string& path) { currentStageFile = shippedStageFile = path; }
const std::string& CurrentStageFile() { return currentStageFile; }

void OpenChosenStageFile(const std::string& path) {
    // A refused file ends the open here, changing nothing; the player is told so in
    // words about stages, with what an author needs on a second line.
    try {
        OpenStageFile(path);
    } catch (const ContentError& e) {
        std::string text = "\"" + path + "\" is not a stage picture Kvadrel can read. " + kStagesUnchanged;
        if (!e.foreign && !e.detail.empty()) text += "\n" + Sentence(e.detail);
        throw FileError(text);
    } catch (const FileError& e) {
        throw FileError(std::string(e.what()) + "\n" + kStagesUnchanged);
    }
    currentStageFile = path;
    StartPlay();
}

bool SaveStagesWithDialog() {
    DialogStart start = DialogStartAt(currentStageFile);
    if (IsShippedStageFile(currentStageFile)) start = DialogStart{"", kNewStageFileName, true};
    const auto path = CurrentPlatform().RunSaveDialog(start);
    if (!path) return false;
    SaveStageFile(*path);
    currentStageFile = *path;
    return true;
}

void TitleMouseMove(std::int32_t X, std::int32_t Y) {
    auto& g = GameState;
    const std::int32_t p = g.titleHover;
    g.titleHover = 0;
    SetCopyMode(ImageTitle, SRCCOPY);
    // The hot zone reaches one pixel further right and down than the item's picture.
    if (X >= kMenuColumn && X <= kMenuColumn + kItemWidth)
        for (std::int32_t i = 1; i <= kItemCount; ++i)
            if (const Rect item = ItemRect(kMenuColumn, i); Y >= item.top && Y <= item.bottom) {
                g.titleHover = i;
                break;
            }
    if (p != 0) CopyRegion(ImageTitle, ItemRect(kMenuColumn, p), g.titleSheet, ItemRect(kNormalColumn, p));
    if (const std::int32_t h = g.titleHover; h != 0)
        CopyRegion(ImageTitle, ItemRect(kMenuColumn, h), g.titleSheet, ItemRect(kHighlightColumn, h));
}

void TitleMouseDown() {
    switch (GameState.titleHover) {
    case 1: StartPlay(); break;
    case 2: EnterEditBuild(); break;
    case 3: {
        DialogStart start = DialogStartAt(currentStageFile);
        start.fileName.clear();
        const auto path = CurrentPlatform().RunOpenDialog(start);
        if (path) OpenChosenStageFile(*path);
        break;
    }
    case 4: SaveStagesWithDialog(); break;
    case 5: RequestQuit(); break;
    default: break;
    }
}
