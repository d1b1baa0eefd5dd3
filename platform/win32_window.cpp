// The Win32 window: its class, message loop, DIB present, dialogs and message boxes.
#include "platform/win32_window.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on.
#include <commdlg.h>
#include <mmsystem.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "draw/platform.h"
#include "draw/zoom.h"
#include "platform/dib_masks.h"

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr const wchar_t* kClassName = L"Kvadrel";
constexpr const wchar_t* kCaption = L"Kvadrel";
constexpr int kIconResource = 1;  // windows/kvadrel.rc.in
// Two paced frames are at least this far apart, so that a run of them (the clear
// animation) is seen frame by frame, about 60 a second.
constexpr LONGLONG kFrameMicroseconds = 16667;

// The header and, after it, the three masks of BI_BITFIELDS.
struct FrameInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];  // red, green, blue
};

struct Window {
    HWND hwnd = nullptr;
    Win32WindowEvents* events = nullptr;
    std::int32_t width = 0, height = 0, zoom = 1;
    // The zoom the window was opened with and the DPI of its screen then: a move to a
    // screen of another DPI takes the zoom from these, so a move back restores it.
    std::int32_t openedZoom = 1, openedDpi = 0;
    bool shown = false;
    const std::uint32_t* frame = nullptr;
    FrameInfo info{};
    LARGE_INTEGER lastFrame{};
    LARGE_INTEGER ticksPerSecond{};
    bool timerPeriodSet = false;
};
Window w;

std::int32_t Unzoom(std::int32_t v) { return v >= 0 ? v / w.zoom : -((-v + w.zoom - 1) / w.zoom); }

void Blit(HDC dc) {
    if (!w.frame) return;
    ::StretchDIBits(dc, 0, 0, w.width * w.zoom, w.height * w.zoom, 0, 0, w.width, w.height, w.frame,
                    reinterpret_cast<const BITMAPINFO*>(&w.info), DIB_RGB_COLORS, SRCCOPY);
}

// The window keeps its place; its client area becomes the game's at the zoom of the
// new DPI. The suggested rectangle of WM_DPICHANGED is not used: it scales by the
// DPI's ratio, not by a whole zoom.
void Rezoom(UINT dpi) {
    const std::int32_t zoom = ZoomForDpi(w.openedZoom, w.openedDpi, static_cast<std::int32_t>(dpi));
    if (zoom == w.zoom || !w.hwnd) return;
    w.zoom = zoom;
    RECT r{0, 0, w.width * zoom, w.height * zoom};
    ::AdjustWindowRectExForDpi(&r, kWindowStyle, FALSE, 0, dpi);
    ::SetWindowPos(w.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame did not take the new DPI's size (the system has not rescaled it yet,
    // or never does), the client area is set right from what it came out as.
    RECT client{}, outer{};
    if (::GetClientRect(w.hwnd, &client) && ::GetWindowRect(w.hwnd, &outer)) {
        const LONG dx = w.width * zoom - client.right, dy = w.height * zoom - client.bottom;
        if (dx != 0 || dy != 0)
            ::SetWindowPos(w.hwnd, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(w.hwnd, nullptr, FALSE);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::int32_t x = Unzoom(GET_X_LPARAM(lParam));
    const std::int32_t y = Unzoom(GET_Y_LPARAM(lParam));
    auto press = [&](Win32Button button, int clicks) {
        ::SetCapture(hwnd);  // the release comes to us even off the window
        if (w.events) w.events->OnPress(button, clicks, x, y);
        return 0;
    };
    auto release = [&](Win32Button button) {
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ::ReleaseCapture();
        if (w.events) w.events->OnRelease(button, x, y);
        return 0;
    };
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = ::BeginPaint(hwnd, &ps)) {
            Blit(dc);
            ::EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        if (!w.frame) break;  // before the first frame: the black class brush
        return 1;             // the frame covers the whole client area
    case WM_MOUSEMOVE:
        if (w.events) w.events->OnMove(x, y);
        return 0;
    case WM_LBUTTONDOWN: return press(Win32Button::Left, 1);
    // The second press of a quick pair (CS_DBLCLKS): the game makes it a double click and a press.
    case WM_LBUTTONDBLCLK: return press(Win32Button::Left, 2);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return press(Win32Button::Right, 1);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return press(Win32Button::Middle, 1);
    case WM_LBUTTONUP: return release(Win32Button::Left);
    case WM_RBUTTONUP: return release(Win32Button::Right);
    case WM_MBUTTONUP: return release(Win32Button::Middle);
    case WM_CLOSE: CloseWin32Window(); return 0;
    case WM_DESTROY:
        w.hwnd = nullptr;
        ::PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: Rezoom(HIWORD(wParam)); return 0;
    default: break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string DialogErrorText(DWORD code) {
    switch (code) {
    case FNERR_BUFFERTOOSMALL: return "the chosen file's name is too long";
    case FNERR_INVALIDFILENAME: return "the file name is not valid";
    case FNERR_SUBCLASSFAILURE:
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE: return "out of memory";
    default: break;
    }
    char text[40];
    std::snprintf(text, sizeof text, "common dialog error 0x%04lX", code);
    return text;
}

}  // namespace

bool OpenWin32Window(std::int32_t width, std::int32_t height, std::int32_t zoom, Win32WindowEvents* events) {
    w.width = width;
    w.height = height;
    w.zoom = std::max(zoom, 1);
    w.events = events;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR));
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc)) {
        std::fprintf(stderr, "kvadrel: cannot register the window class (error %lu)\n", ::GetLastError());
        return false;
    }
    RECT r{0, 0, width * w.zoom, height * w.zoom};
    ::AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    w.hwnd = ::CreateWindowExW(0, kClassName, kCaption, kWindowStyle, kWindowLeft * w.zoom, kWindowTop * w.zoom,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!w.hwnd) {
        std::fprintf(stderr, "kvadrel: cannot create the window (error %lu)\n", ::GetLastError());
        return false;
    }
    w.openedZoom = w.zoom;
    w.openedDpi = static_cast<std::int32_t>(::GetDpiForWindow(w.hwnd));
    w.info.header.biSize = sizeof w.info.header;
    w.info.header.biWidth = width;
    w.info.header.biHeight = -height;  // top row first
    w.info.header.biPlanes = 1;
    w.info.header.biBitCount = 32;
    w.info.header.biCompression = BI_BITFIELDS;
    w.info.masks[0] = kDibRedMask;
    w.info.masks[1] = kDibGreenMask;
    w.info.masks[2] = kDibBlueMask;
    ::QueryPerformanceFrequency(&w.ticksPerSecond);
    w.timerPeriodSet = ::timeBeginPeriod(1) == TIMERR_NOERROR;  // Sleep to the millisecond when pacing
    return true;
}

void ShowWin32Window() {
    if (!w.hwnd) return;
    w.shown = true;
    ::ShowWindow(w.hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(w.hwnd);
}

bool Win32WindowShown() { return w.shown && w.hwnd; }

void PresentWin32Frame(const std::uint32_t* frame, bool paced) {
    w.frame = frame;
    if (!w.hwnd) return;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    if (paced && w.ticksPerSecond.QuadPart > 0) {
        const LONGLONG due = w.lastFrame.QuadPart + kFrameMicroseconds * w.ticksPerSecond.QuadPart / 1000000;
        if (now.QuadPart < due) {
            ::Sleep(static_cast<DWORD>((due - now.QuadPart) * 1000 / w.ticksPerSecond.QuadPart));
            ::QueryPerformanceCounter(&now);
        }
    }
    w.lastFrame = now;
    if (HDC dc = ::GetDC(w.hwnd)) {
        Blit(dc);
        ::ReleaseDC(w.hwnd, dc);
    }
    ::GdiFlush();
    // Wine keeps a window's drawing in a surface of its own and hands it to the X server
    // when the program waits for messages, else only every 50 ms: a peek that finds
    // nothing counts as waiting, so each frame of a run (the clear animation) is shown.
    MSG none;
    ::PeekMessageW(&none, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE);
    ::ValidateRect(w.hwnd, nullptr);  // what WM_PAINT would draw is on screen now
}

void RunWin32MessageLoop(bool (*stop)()) {
    MSG msg;
    while (w.hwnd && !stop()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) break;  // WM_QUIT: the window was closed
        if (got < 0) {
            std::fprintf(stderr, "kvadrel: lost the window's messages (error %lu)\n", ::GetLastError());
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void CloseWin32Window() {
    if (w.hwnd) {
        const HWND hwnd = w.hwnd;
        w.hwnd = nullptr;
        ::DestroyWindow(hwnd);
    }
    w.shown = false;
    w.events = nullptr;
    if (w.timerPeriodSet) ::timeEndPeriod(1);
    w.timerPeriodSet = false;
}

void ShowWin32MessageBox(const std::string& text, const std::string& caption, bool error) {
    const HWND owner = Win32WindowShown() ? w.hwnd : nullptr;
    const UINT flags = MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : 0u);
    if (::MessageBoxW(owner, Utf16FromUtf8(text).c_str(), Utf16FromUtf8(caption).c_str(), flags) == 0)
        std::fprintf(stderr, "kvadrel: %s (the message box failed: error %lu)\n", text.c_str(), ::GetLastError());
}

Win32DialogAnswer RunWin32FileDialog(Win32DialogKind kind, const std::string& title, const std::string& folder,
                                     const std::string& suggestedName) {
    // Long paths: a buffer well past MAX_PATH.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring name = Utf16FromUtf8(suggestedName);
    if (kind == Win32DialogKind::Save && name.size() < file.size()) std::copy(name.begin(), name.end(), file.begin());
    const std::wstring wideTitle = Utf16FromUtf8(title);
    const std::wstring wideFolder = Utf16FromUtf8(folder);
    static const wchar_t kFilter[] = L"BMP files (*.bmp)\0*.bmp\0All files\0*.*\0";

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Win32WindowShown() ? w.hwnd : nullptr;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = wideFolder.empty() ? nullptr : wideFolder.c_str();
    ofn.lpstrTitle = wideTitle.empty() ? nullptr : wideTitle.c_str();
    const std::wstring extension = Utf16FromUtf8(kDialogDefaultExtension);
    ofn.lpstrDefExt = extension.c_str();
    // OFN_NOCHANGEDIR: the current directory stays where the game started.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    ofn.Flags |= kind == Win32DialogKind::Open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;

    const BOOL ok = kind == Win32DialogKind::Open ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    Win32DialogAnswer answer;
    if (ok) {
        answer.kind = Win32DialogAnswer::Kind::Chosen;
        answer.path = Utf8FromUtf16(file.data());
        return answer;
    }
    const DWORD code = ::CommDlgExtendedError();
    if (code == 0) return answer;  // the user cancelled
    answer.kind = Win32DialogAnswer::Kind::Failed;
    answer.message = std::string(kind == Win32DialogKind::Open ? "The open dialog" : "The save dialog") +
                     " failed: " + DialogErrorText(code);
    return answer;
}

ScreenSize Win32UsableScreen() {
    RECT r{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return {};
    return {r.right - r.left, r.bottom - r.top};
}

std::wstring Utf16FromUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8FromUtf16(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                              nullptr);
    return out;
}

std::string Win32DocumentsFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return "";
    return Utf8FromUtf16(folder);
}
