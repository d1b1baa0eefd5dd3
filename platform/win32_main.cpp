// Program entry on Windows: a GUI program (no console window of its own when started
// from Explorer) whose --replay and --help still write to the console it was started from.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they build on.
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/art.h"
#include "draw/zoom.h"
#include "platform/command_line.h"
#include "platform/win32_platform.h"
#include "platform/win32_window.h"

namespace {

std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8FromUtf16(wide[i]));
    ::LocalFree(wide);
    return args;
}

bool HasHandle(DWORD which) {
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// Standard output and error go where they were redirected; otherwise to the console of
// the program that started us, if there is one.
void ReachConsole() {
    const bool out = HasHandle(STD_OUTPUT_HANDLE), err = HasHandle(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    ::SetConsoleOutputCP(CP_UTF8);
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

// The folder that holds kvadrel.exe, in UTF-8.
std::string ProgramFolder() {
    std::vector<wchar_t> buffer(32768);
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return {};
    return Utf8FromUtf16(std::filesystem::path(std::wstring(buffer.data(), n)).parent_path().wstring());
}

// A shortcut or a file manager may start us elsewhere: the art then comes from the
// folder of kvadrel.exe, which the zip ships it in. Without --zoom the window takes the
// zoom that ZoomForScreen gives the work area of the screen.
int RunWindowHere(std::int32_t zoom) {
    if (zoom <= 0) {
        const ScreenSize screen = Win32UsableScreen();
        zoom = ZoomForScreen(screen.width, screen.height);
    }
    return RunWin32Window(zoom);
}

}  // namespace

int main() {
    const std::vector<std::string> args = Utf8Arguments();
    if (!args.empty()) ReachConsole();
    if (const std::string folder = ProgramFolder(); !folder.empty()) SetArtCandidates({folder});
    return RunCommandLine(args, RunWindowHere);
}
