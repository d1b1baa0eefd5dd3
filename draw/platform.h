// The one small interface between the game and whatever shows it: a window, a
// headless twin for tests and replays. Nothing here knows of SDL.
#pragma once

#include <optional>
#include <string>

enum class MouseButton { Left, Right, Middle };

inline constexpr const char* kOpenDialogTitle = "Open stage file";
inline constexpr const char* kSaveDialogTitle = "Save stage file";
// What the file dialogs offer: BMP files, and ".bmp" added to a saved name without one.
inline constexpr const char* kDialogFilterName = "BMP files (*.bmp)";
inline constexpr const char* kDialogDefaultExtension = "bmp";

// Where a file dialog starts: a folder, and when saving the file name to suggest.
struct DialogStart {
    std::string folder;    // UTF-8; empty: the dialog's own default
    std::string fileName;  // when saving: the name to suggest; empty for none
    // Start in the player's own documents folder (their home where there is none)
    // instead of `folder`: each front end knows where that is on its system.
    bool playersFolder = false;
};

// The name the save dialog suggests while the stage file in use is the one the game
// ships with, so that saving never replaces that set by a press of Return.
inline constexpr const char* kNewStageFileName = "my-stages.bmp";

class Platform {
public:
    virtual ~Platform() = default;
    // Brings the visible panes to the screen now (end of a handler, RepaintPane).
    virtual void Present() = 0;
    // Modal, owned by the window, OK only, no icon.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption) = 0;
    // The application's error box: error icon, one OK button.
    virtual void ShowErrorBox(const std::string& text) = 0;
    // The title menu's open and save dialogs, titled kOpenDialogTitle / kSaveDialogTitle and
    // showing BMP files: a confirmed path, or nullopt for cancel.
    virtual std::optional<std::string> RunOpenDialog(const DialogStart& start) = 0;
    virtual std::optional<std::string> RunSaveDialog(const DialogStart& start) = 0;
};

Platform& CurrentPlatform();

// Set by the title menu's quit item; whatever runs the event loop ends it with status 0.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();
void SetCurrentPlatform(Platform* platform);
