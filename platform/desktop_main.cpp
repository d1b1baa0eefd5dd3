// Program entry: the window, or with --replay the game without one.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <cstdlib>

#include "platform/sdl_platform.h"
#include "platform/data_folders.h"
#include "app/art.h"
#include "app/replay.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "Usage: kvadrel              play in a window (art from ./bmp, else from the\n"
        "                            installed share/kvadrel/bmp)\n"
        "       kvadrel --replay EVENTS --shots DIR\n"
        "                            play without a window: feed the events of the file\n"
        "                            EVENTS and write the window's client area (639 x 390)\n"
        "                            as 24-bit BMP files DIR/0000.bmp, DIR/0001.bmp ...\n"
        "       kvadrel --help       this text\n\n",
        to);
    std::fputs(kReplayEventHelp, to);
    std::fputs("\nExit status: 0 also when the art cannot be read (the error is reported); 1 when\n"
               "the window cannot be opened or a shot cannot be written; 2 for a wrong command\n"
               "line, an unreadable events file or a line that is no event.\n",
               to);
}

int Run(int argc, char** argv) {
    // Started from a folder without bmp/, the game uses the art it was installed with.
    SetArtCandidates(InstalledDataFolders(ExecutablePath(), std::getenv("XDG_DATA_DIRS")));
    if (argc == 1) return RunWindow();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    const char* events = nullptr;
    const char* shots = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--replay") == 0 && hasValue && !events) {
            events = argv[++i];
        } else if (std::strcmp(argv[i], "--shots") == 0 && hasValue && !shots) {
            shots = argv[++i];
        } else {
            std::fprintf(stderr, "kvadrel: unexpected argument \"%s\"\n\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    if (!events || !shots) {
        std::fputs("kvadrel: --replay and --shots go together\n\n", stderr);
        PrintUsage(stderr);
        return 2;
    }
    return RunReplay(events, shots);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel: %s\n", e.what());
        return 1;
    }
}
