// The game's side of the Win32 window: the Platform, pointer events to the handlers, frames.
#include "platform/win32_platform.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/form.h"
#include "app/pointer_input.h"
#include "app/session.h"
#include "draw/panes.h"
#include "draw/platform.h"
#include "platform/dib_pixels.h"
#include "platform/win32_window.h"

namespace {

MouseButton ButtonOf(Win32Button b) {
    switch (b) {
    case Win32Button::Right: return MouseButton::Right;
    case Win32Button::Middle: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

class Win32Platform final : public Platform, public Win32WindowEvents {
public:
    void Present() override;
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        ShowWin32MessageBox(text, caption, false);
    }
    void ShowErrorBox(const std::string& text) override { ShowWin32MessageBox(text, "Kvadrel", true); }
    std::optional<std::string> RunOpenDialog(const DialogStart& start) override {
        return RunDialog(Win32DialogKind::Open, start);
    }
    std::optional<std::string> RunSaveDialog(const DialogStart& start) override {
        return RunDialog(Win32DialogKind::Save, start);
    }

    void OnMove(std::int32_t x, std::int32_t y) override {
        Pointer([&] { DispatchMouseMove(x, y); });
    }
    void OnPress(Win32Button button, int clicks, std::int32_t x, std::int32_t y) override {
        Pointer([&] { DispatchPress(ButtonOf(button), clicks, x, y); });
    }
    void OnRelease(Win32Button button, std::int32_t x, std::int32_t y) override {
        Pointer([&] { DispatchMouseUp(ButtonOf(button), x, y); });
    }

private:
    std::optional<std::string> RunDialog(Win32DialogKind kind, const DialogStart& start);
    // One pointer event's handlers. An event that arrives while another runs (only
    // through a modal loop, whose owner window is disabled anyway) is dropped.
    template <typename F>
    void Pointer(F&& dispatch) {
        if (inHandler || !Win32WindowShown()) return;
        inHandler = true;
        presentsThisEvent = 0;
        dispatch();
        inHandler = false;
        if (QuitRequested()) CloseWin32Window();
    }

    bool inHandler = false;
    int presentsThisEvent = 0;
    // Composed in place: no message is handled while it is, so WM_PAINT always finds
    // the frame last presented.
    DibFrame frame;
};

void Win32Platform::Present() {
    if (!Win32WindowShown()) return;  // start-up draws before the window is first shown
    if (!frame.Update()) return;
    // A second frame within one handler is RepaintPane: paced, so each is seen.
    PresentWin32Frame(frame.Pixels(), presentsThisEvent > 0);
    ++presentsThisEvent;
}

std::optional<std::string> Win32Platform::RunDialog(Win32DialogKind kind, const DialogStart& start) {
    // The game keeps paths with forward slashes; the dialog's start folder wants the system's.
    std::string folder = start.playersFolder ? Win32DocumentsFolder() : start.folder;
    for (char& c : folder)
        if (c == '/') c = '\\';
    const char* title = kind == Win32DialogKind::Open ? kOpenDialogTitle : kSaveDialogTitle;
    const Win32DialogAnswer answer = RunWin32FileDialog(kind, title, folder, start.fileName);
    if (answer.kind == Win32DialogAnswer::Kind::Failed) ShowErrorBox(answer.message);
    if (answer.kind != Win32DialogAnswer::Kind::Chosen) return std::nullopt;
    return answer.path;
}

}  // namespace

int RunWin32Window(std::int32_t zoom) {
    Win32Platform platform;
    if (!OpenWin32Window(kClientWidth, kClientHeight, zoom, &platform)) return kStartFailedStatus;
    if (!StartSession(platform)) {
        CloseWin32Window();
        return kStartFailedStatus;
    }
    ShowWin32Window();
    platform.Present();
    RunWin32MessageLoop(QuitRequested);
    CloseWin32Window();
    EndSession();
    return 0;
}
