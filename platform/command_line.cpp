// The desktop command line: --zoom, --replay, --shots, --no-shots, --help and --version.
#include "platform/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/replay.h"
#include "draw/zoom.h"
#include "platform/art_places_help.h"

#ifndef KVADREL_VERSION_TEXT
#error "the build names the version: KVADREL_VERSION_TEXT, from the CMake project's version"
#endif

namespace {

// Turns the argument list into one action and an exit status. RunCommandLine wraps Run, which
// tries the window, zoom, help and version forms first and reads what is left as a replay. A
// malformed line gets its reason and the usage on standard error and status 2, while requested
// text goes to standard output and is flushed before its status is known.
void PrintUsage(std::FILE* to) {
    // This text stops in mid-sentence, so the next one must follow it directly.
    std::fputs(kWindowUsageArtPlaces, to);
    std::fputs(
        "                            whole number z whose 639 z x 390 z window fits in\n"
        "                            four fifths of the screen's usable area (at least 1)\n"
        "       kvadrel --zoom N     the same at zoom N (1 to 8): a window of 639 N x 390 N\n"
        "                            pixels, each game pixel an N x N square\n"
        "       kvadrel --replay EVENTS --shots DIR\n"
        "                            play without a window: feed the events of the file\n"
        "                            EVENTS and write the window's client area (639 x 390)\n"
        "                            as 24-bit BMP files DIR/0000.bmp, DIR/0001.bmp ...\n"
        "       kvadrel --replay EVENTS --no-shots\n"
        "                            the same, writing no pictures (to check an events\n"
        "                            file, or to time the game alone)\n"
        "       kvadrel --help       this text\n"
        "       kvadrel --version    the version\n\n",
        to);
    std::fputs(kReplayEventHelp, to);
    std::fputs(
        "\nExit status: 0 when the game ran and ended; 1 when the art or the stage file\n"
        "cannot be read at start, the window cannot be opened or a shot cannot be written;\n"
        "2 for a wrong command line, an unreadable events file or a line that is no event.\n"
        "Every status but 0 comes with its reason on standard error.\n",
        to);
}

// Status 0 when what was printed reached standard output whole, else 1 with the reason
// (a full disk, a closed pipe): a caller reading the text must not take half of it.
int FlushedStatus() {
    // Cleared so that an older, unrelated error is not printed as the reason.
    errno = 0;
    // The stream's error flag catches a write that failed before this flush, which the flush alone
    // could miss.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Saved first, since fprintf may change errno.
    const int error = errno;
    std::fprintf(stderr, "kvadrel: cannot write to standard output%s%s\n", error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

// A whole number 1..kMaxZoom and nothing else: no sign, no spaces, no trailing text.
bool ParseZoom(const std::string& text, std::int32_t& zoom) {
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no digit, so "3x" yields 3 but leaves rest
    // short of end and is refused. "-2" parses and fails the range test; a number too big for the
    // type sets error.
    const auto [rest, error] = std::from_chars(text.data(), end, zoom);
    return error == std::errc() && rest == end && zoom >= 1 && zoom <= kMaxZoom;
}

int Run(const std::vector<std::string>& args, int (*runWindow)(std::int32_t)) {
    if (args.empty()) return runWindow(0);
    if (args[0] == "--zoom") {
        std::int32_t zoom = 0;
        // The count is tested first, so args[1] exists when it is read.
        if (args.size() != 2 || !ParseZoom(args[1], zoom)) {
            std::fprintf(stderr, "kvadrel: --zoom takes one whole number from 1 to %d, and nothing follows it\n\n",
                         static_cast<int>(kMaxZoom));
            PrintUsage(stderr);
            return 2;
        }
        return runWindow(zoom);
    }
    // With anything after it, --help falls through to the loop below and is reported as
    // unexpected.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return FlushedStatus();
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::fputs("kvadrel " KVADREL_VERSION_TEXT "\n", stdout);
        return FlushedStatus();
    }
    // Null means not given, which keeps a missing option apart from an empty value. Both point
    // into args.
    const std::string* events = nullptr;
    const std::string* shots = nullptr;
    bool noShots = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        // A repeated option or one without its value fails its test and ends in the else branch.
        // Taking the value moves i past it, so a file named "--shots" is not read as an option.
        if (args[i] == "--replay" && hasValue && !events) {
            events = &args[++i];
        } else if (args[i] == "--shots" && hasValue && !shots && !noShots && !args[i + 1].empty()) {
            shots = &args[++i];
        } else if (args[i] == "--no-shots" && !shots && !noShots) {
            noShots = true;
        } else {
            std::fprintf(stderr, "kvadrel: unexpected argument \"%s\"\n\n", args[i].c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    // Catches --replay alone as well as --shots or --no-shots without it.
    if (!events || (!shots && !noShots)) {
        std::fputs("kvadrel: --replay goes with --shots or --no-shots\n\n", stderr);
        PrintUsage(stderr);
        return 2;
    }
    // An empty folder name stands for no pictures, which is why the loop refuses an empty --shots
    // value. The check above ensures shots is set when it is dereferenced.
    return RunReplay(*events, noShots ? std::string() : *shots);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, int (*runWindow)(std::int32_t zoom)) {
    try {
        // Standard exceptions from the window or the replay also end up in the handler below, as
        // status 1.
        return Run(args, runWindow);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel: %s\n", e.what());
        return 1;
    }
}
