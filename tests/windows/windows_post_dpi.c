/* Tells the game's window that its screen's DPI changed, as Windows does when the window
   moves to another monitor: windows_post_dpi.exe DPI. Exits 1 when there is no window. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: windows_post_dpi.exe DPI\n");
        return 2;
    }
    const WORD dpi = (WORD)atoi(argv[1]);
    HWND window = FindWindowW(L"Kvadrel", L"Kvadrel");
    if (!window) {
        fprintf(stderr, "windows_post_dpi: no Kvadrel window\n");
        return 1;
    }
    /* Posted from another process, lParam's suggested rectangle cannot be passed; the
       game does not use it. */
    if (!PostMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0)) {
        fprintf(stderr, "windows_post_dpi: PostMessage failed (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
