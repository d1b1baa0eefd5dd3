// Program entry: the window, or with --replay the game without one.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/sdl_platform.h"
#include "app/replay.h"
#include "draw/zoom.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "Usage: kvadrel              play in a window (art from ./bmp), zoomed by the largest\n"
        "                            whole number z for which the screen's usable area holds\n"
        "                            1280 z x 800 z pixels (at least 1)\n"
        "       kvadrel --zoom N     the same at zoom N (1 to 8): a window of 639 N x 390 N\n"
        "                            pixels, each game pixel an N x N square\n"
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

// A whole number 1..kMaxZoom and nothing else: no spaces, no trailing text.
bool ParseZoom(const char* text, std::int32_t& zoom) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, zoom);
    return error == std::errc() && rest == end && zoom >= 1 && zoom <= kMaxZoom;
}

int Run(int argc, char** argv) {
    if (argc == 1) return RunWindow(0);
    if (std::strcmp(argv[1], "--zoom") == 0) {
        std::int32_t zoom = 0;
        if (argc != 3 || !ParseZoom(argv[2], zoom)) {
            std::fprintf(stderr, "kvadrel: --zoom takes one whole number from 1 to %d, and nothing follows it\n\n",
                         static_cast<int>(kMaxZoom));
            PrintUsage(stderr);
            return 2;
        }
        return RunWindow(zoom);
    }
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
