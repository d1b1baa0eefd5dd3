// The Win32 window apart from the game: the game's drawing names (SRCCOPY, COLORREF,
// CLR_INVALID) are macros and types of windows.h as well, so the two never meet in one
// file. platform/win32_platform.cpp is the game's side; this is the system's.
#pragma once

#include <cstdint>
#include <string>

enum class Win32Button { Left, Right, Middle };

// What the window reports, in client pixels already divided by the zoom.
class Win32WindowEvents {
public:
    virtual ~Win32WindowEvents() = default;
    virtual void OnMove(std::int32_t x, std::int32_t y) = 0;
    // clicks is 2 for the second press of a left double click, else 1.
    virtual void OnPress(Win32Button button, int clicks, std::int32_t x, std::int32_t y) = 0;
    virtual void OnRelease(Win32Button button, std::int32_t x, std::int32_t y) = 0;
};

// The one window: a client area of width x height pixels, each shown as zoom x zoom,
// at (196, 117) times zoom, not yet shown. False (with a message on standard error)
// when it cannot be made.
bool OpenWin32Window(std::int32_t width, std::int32_t height, std::int32_t zoom, Win32WindowEvents* events);
void ShowWin32Window();
bool Win32WindowShown();
// Puts a frame of width x height 32-bit pixels (the game's own order, platform/dib_masks.h;
// top row first) on screen now; WM_PAINT draws it again, so it must stay valid. With
// `paced`, waits until a frame time has passed since the last frame first.
void PresentWin32Frame(const std::uint32_t* frame, bool paced);
// Delivers the window's messages until it is destroyed or `stop` says so.
void RunWin32MessageLoop(bool (*stop)());
void CloseWin32Window();
// MessageBoxW owned by the window once it is shown; OK only, an error icon or none.
void ShowWin32MessageBox(const std::string& text, const std::string& caption, bool error);

// A common file dialog owned by the window. `title`, `folder` and `suggestedName` are
// UTF-8; empty means the dialog's own default. Cancel and failure are told apart: a
// failure carries the dialog's error in `message`.
enum class Win32DialogKind { Open, Save };
struct Win32DialogAnswer {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::string path;     // UTF-8, when chosen
    std::string message;  // when failed
};
Win32DialogAnswer RunWin32FileDialog(Win32DialogKind kind, const std::string& title, const std::string& folder,
                                     const std::string& suggestedName);
// The player's Documents folder (UTF-8), or "" when the system names none.
std::string Win32DocumentsFolder();

// The usable part of the primary screen (without the task bar), in device pixels: what
// the zoom is chosen from.
struct ScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
ScreenSize Win32UsableScreen();

// UTF-8 inside the game, UTF-16 at the system's boundary.
std::wstring Utf16FromUtf8(const std::string& utf8);
std::string Utf8FromUtf16(const std::wstring& utf16);
