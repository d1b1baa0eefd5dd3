// Program entry: the window, or with --replay the game without one.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/replay.h"
#include "platform/sdl_platform.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "Usage: kvadrel              play in a window (art from ./bmp)\n"
        "       kvadrel --replay EVENTS --shots DIR\n"
        "                            play without a window: feed the events of the file\n"
        "                            EVENTS and write the window's client area (639 x 390)\n"
        "                            as 24-bit BMP files DIR/0000.bmp, DIR/0001.bmp ...\n"
        "       kvadrel --replay EVENTS --no-shots\n"
        "                            the same, writing no pictures (to check an events\n"
        "                            file, or to time the game alone)\n"
        "       kvadrel --help       this text\n\n",
        to);
    std::fputs(kReplayEventHelp, to);
    std::fputs(
        "\nExit status: 0 also when the art cannot be read (the error is reported); 1 when\n"
        "the window cannot be opened or a shot cannot be written; 2 for a wrong command\n"
        "line, an unreadable events file or a line that is no event.\n",
        to);
}

int Run(int argc, char** argv) {
    if (argc == 1) return RunWindow();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    const char* events = nullptr;
    const char* shots = nullptr;
    bool noShots = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--replay") == 0 && hasValue && !events) {
            events = argv[++i];
        } else if (std::strcmp(argv[i], "--shots") == 0 && hasValue && !shots && !noShots && argv[i + 1][0]) {
            shots = argv[++i];
        } else if (std::strcmp(argv[i], "--no-shots") == 0 && !shots && !noShots) {
            noShots = true;
        } else {
            std::fprintf(stderr, "kvadrel: unexpected argument \"%s\"\n\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    if (!events || (!shots && !noShots)) {
        std::fputs("kvadrel: --replay goes with --shots or --no-shots\n\n", stderr);
        PrintUsage(stderr);
        return 2;
    }
    return RunReplay(events, noShots ? "" : shots);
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
