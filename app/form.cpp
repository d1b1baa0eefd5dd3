// The form: start-up and shut-down, the pane handlers and the routing of pointer events to them.
#include "app/form.h"

#include <optional>
#include <string>

#include "app/art.h"
#include "app/title_menu.h"
#include "core/field_pointer.h"
#include "core/game_state.h"
#include "core/grid.h"
#include "core/stage_start.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "editor/record.h"
#include "menu/block_menu.h"
#include "menu/title_screen.h"
#include "stages/select_screen.h"
#include "stages/stage_file.h"

namespace {

// Start-up fills the surfaces in GameState from the art files, draws the first screen and starts a
// stage; shut-down empties the same surfaces. In between, each pointer event is matched to a pane,
// shifted to that pane's coordinates and run inside RunHandler, which catches file errors and
// presents the result. The main pane's handlers then pick their action from GameState.mode. The
// panes must exist before InitGame, because it draws on them.
void LoadArt(Surface& surface, const std::string& path) {
    surface = CreateSurface(0, 0);
    LoadBitmapFile(surface, path);
}

// Runs one handler; a file error escaping it reaches the error box and ends only that handler.
template <typename F>
void RunHandler(F handler) {
    try {
        handler();
    } catch (const BitmapError& e) {
        CurrentPlatform().ShowErrorBox(e.what());
    }
    // This stands after the catch, so whatever a handler drew before it failed is presented too.
    CurrentPlatform().Present();
}

}  // namespace

void InitGame() {
    auto& g = GameState;
    const std::optional<std::string> folder = FindArtFolder(ArtCandidates());
    // This tests for no folder at all: an empty string is a valid answer, meaning the current
    // directory. Throwing here leaves every surface untouched.
    if (!folder) throw BitmapError(FindArtError(ArtCandidates()));
    const auto path = [&](const char* name) { return ArtPath(*folder, name); };
    // The layout picture is loaded twice because workField and layoutSheet are separate surfaces.
    LoadArt(g.workField, path(art::kLayout));
    LoadArt(g.layoutSheet, path(art::kLayout));
    LoadArt(g.blockSheet, path(art::kBlock));
    LoadArt(g.emptyBlockSheet, path(art::kEmptyBlock));
    LoadArt(g.miscSheet, path(art::kMisc));
    LoadArt(g.digitSheet, path(art::kDigits));
    LoadArt(g.clearSheet, path(art::kClear));
    LoadArt(g.titleSheet, path(art::kTitle));

    SetCopyMode(ImageMain, SRCCOPY);
    CopyRegion(ImageMain, Rect{0, 0, 364, 390}, g.workField, Rect{0, 0, 364, 390});
    DrawBlockMenu();
    g.thumbSheet = CreateSurface(312, 280);
    g.stageImage = CreateSurface(0, 0);
    DrawTitleScreen();
    LoadStageFile(path(art::kStages));
    // The name is recorded only once the load has succeeded, since LoadStageFile can throw. It
    // also marks this file as the one the save dialog must not suggest.
    SetCurrentStageFile(path(art::kStages));
    g.currentStage = 0;
    g.mode = ModePlay;
    StartStage();
    ShowGameScreen();
}

// StartSession also comes here after a failed InitGame, so this has to work when only some
// surfaces were loaded. A surface added to InitGame belongs in this list as well.
void FormDestroy() {
    auto& g = GameState;
    for (Surface* s : {&g.workField, &g.layoutSheet, &g.blockSheet, &g.emptyBlockSheet, &g.miscSheet, &g.digitSheet,
                       &g.thumbSheet, &g.stageImage, &g.clearSheet, &g.titleSheet})
        *s = Surface{};
}

void ImageMainMouseMove(std::int32_t X, std::int32_t Y) {
    switch (GameState.mode) {
    case ModePlay:
    case ModeEditBuild: MoveGhost(X, Y); break;
    case ModeStageSelect:
    case ModeEditSlot: SelectMouseMove(X, Y); break;
    default: break;
    }
}

// Select modes and recording take the left button only, while FieldMouseDown is given the button
// to decide for itself. Recording is also the one branch that passes grid cells instead of pixels.
void ImageMainMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y) {
    const std::int32_t mode = GameState.mode;
    if (mode == ModeStageSelect || mode == ModeEditSlot) {
        if (Button == MouseButton::Left) SelectMouseDown(X, Y);
        return;
    }
    if (mode == ModeEditRecord) {
        if (Button == MouseButton::Left) RecordPiece(GridOfPixel(X), GridOfPixel(Y));
        return;
    }
    if (mode == ModePlay || mode == ModeEditBuild) FieldMouseDown(Button, X, Y);
}

// DispatchPress sends an ordinary press straight after this, and that press reads the mode afresh.
void ImageMainDblClick() {
    if (GameState.mode == ModeStageSelect) LeaveStageSelect();
}

void ImageBlockMenuMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y) { BlockMenuPress(Button, X, Y); }

void ImageTitleMouseMove(std::int32_t X, std::int32_t Y) { TitleMouseMove(X, Y); }

void ImageTitleMouseDown(MouseButton, std::int32_t, std::int32_t) { TitleMouseDown(); }

void DispatchMouseMove(std::int32_t x, std::int32_t y) {
    Pane* pane = PaneAt(x, y);
    if (!pane) return;
    // For a pane whose left is 364, a window x of 400 becomes 36.
    const std::int32_t px = x - pane->left, py = y - pane->top;
    RunHandler([&] {
        if (pane == &ImageMain)
            ImageMainMouseMove(px, py);
        else if (pane == &ImageTitle)
            ImageTitleMouseMove(px, py);
    });
}

// A point outside the panes returns early, with nothing run or presented. The last branch takes
// whichever pane is left, so a new pane would get the title's handler unless it is tested before
// it.
void DispatchMouseDown(MouseButton button, std::int32_t x, std::int32_t y) {
    Pane* pane = PaneAt(x, y);
    if (!pane) return;
    const std::int32_t px = x - pane->left, py = y - pane->top;
    RunHandler([&] {
        if (pane == &ImageMain)
            ImageMainMouseDown(button, px, py);
        else if (pane == &ImageBlockMenu)
            ImageBlockMenuMouseDown(button, px, py);
        else
            ImageTitleMouseDown(button, px, py);
    });
}

void DispatchMouseUp(MouseButton, std::int32_t, std::int32_t) {}  // no pane handles releases

void DispatchDblClick(std::int32_t x, std::int32_t y) {
    if (PaneAt(x, y) != &ImageMain) return;
    RunHandler([] { ImageMainDblClick(); });
}

bool CanOpenStageFileNow() {
    const std::int32_t mode = GameState.mode;
    // A visible title is enough in whatever mode; with it hidden, the editor modes give false.
    return ImageTitle.visible || mode == ModePlay || mode == ModeStageSelect;
}

void DispatchOpenStageFile(const std::string& path) {
    RunHandler([&] { OpenChosenStageFile(path); });
}

bool DispatchSaveStageFile() {
    // If the save throws, the assignment is skipped and this false is what the caller gets.
    bool saved = false;
    RunHandler([&] { saved = SaveStagesWithDialog(); });
    return saved;
}
