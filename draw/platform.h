// The one small interface between the game and whatever shows it: a window, a
// headless twin for tests and replays. Nothing here knows of SDL.
#pragma once

#include <optional>
#include <string>

enum class MouseButton { Left, Right, Middle };

class Platform {
public:
    virtual ~Platform() = default;
    // Brings the visible panes to the screen now (end of a handler, RepaintPane).
    virtual void Present() = 0;
    // Modal, owned by the window, OK only, no icon.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption) = 0;
    // The application's error box: error icon, one OK button.
    virtual void ShowErrorBox(const std::string& text) = 0;
    // OpenDialog1 / SaveDialog1: a confirmed path, or nullopt for cancel.
    virtual std::optional<std::string> RunOpenDialog() = 0;
    virtual std::optional<std::string> RunSaveDialog() = 0;
};

Platform& CurrentPlatform();

// Set by the title menu's quit item; whatever runs the event loop ends it with status 0.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();
void SetCurrentPlatform(Platform* platform);
