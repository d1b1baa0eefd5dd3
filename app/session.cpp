// The start and end of a game on any platform: the sequence every front end shares.
#include "app/session.h"

#include <cstdio>

#include "app/form.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"

bool StartSession(Platform& platform) {
    SetCurrentPlatform(&platform);
    ClearQuitRequest();
    CreatePanes();
    try {
        InitGame();
    } catch (const BitmapError& e) {
        // Standard error too: a box may never reach the screen, and scripts read the stream.
        std::fprintf(stderr, "kvadrel: %s\n", e.what());
        platform.ShowErrorBox(e.what());
        EndSession();
        return false;
    }
    return true;
}

void EndSession() {
    FormDestroy();
    SetCurrentPlatform(nullptr);
}
