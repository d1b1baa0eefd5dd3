// The replay: events file in, one picture of the client area per event out.
#include "app/replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/form.h"
#include "app/pointer_input.h"
#include "app/session.h"
#include "draw/bmp_file.h"
#include "draw/headless_platform.h"
#include "draw/panes.h"
#include "files/files.h"

// Turns a text file of events into a list, then plays the list through the form's Dispatch
// functions on a platform without a window. Parsing and playing are separate passes, so nothing
// runs unless the whole file is valid. Dialog answers are queued on the platform as they are met
// and wait for a later event that opens a dialog. Pictures are numbered by their own counter, not
// by line or event. The text below describes what ParseReplayLine accepts, and the two must change
// together.
const char* const kReplayEventHelp =
    "Event lines (X Y in window client pixels, 0..638 and 0..389):\n"
    "  move X Y                      pointer motion\n"
    "  press left|right|middle X Y   a press and its release\n"
    "  dblclick X Y                  a left double click: press, release, double click,\n"
    "                                press, release\n"
    "  open PATH | open cancel       the answer the next open dialog gets\n"
    "  save PATH | save cancel       the answer the next save dialog gets\n"
    "  # comment, or a blank line\n"
    "A dialog with no answer queued is cancelled; message boxes are answered OK and\n"
    "written to standard error. Shots: DIR/0000.bmp after start-up, then one after each\n"
    "move, press and dblclick (open, save and comments take none); none after the title\n"
    "menu's quit item, which ends the replay.\n";

namespace {

// A line is a few dozen bytes: this holds sessions of a million events and more.
constexpr std::uint64_t kMaxEventsFileBytes = 64u << 20;

// Splits at runs of spaces and tabs and never yields an empty word, so an empty result means a
// blank line. "move  3 4 " gives three words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number that fits: "12px" stops before the end and an overflowing value
// sets ec, so both are refused. Negative numbers parse, and no range is checked here; PaneAt
// decides whether the point hits anything.
bool ParseCoordinate(const std::string& word, std::int32_t& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The exact count is tested first, which keeps the two indexes in range and refuses extra words.
// With `at` 1, "move 3 4" passes and "move 3 4 5" does not.
bool ParsePoint(const std::vector<std::string>& words, std::size_t at, ReplayEvent& e) {
    return words.size() == at + 2 && ParseCoordinate(words[at], e.x) && ParseCoordinate(words[at + 1], e.y);
}

// What follows the keyword: the path as written, spaces and all.
std::optional<std::string> RestOfLine(const std::string& line, const std::string& keyword) {
    // The keyword is the line's first word, with only blanks before it, so the first match is the
    // keyword itself even if the path contains it again. Working on the line instead of its words
    // keeps double spaces inside a path.
    std::size_t i = line.find(keyword) + keyword.size();
    if (i >= line.size() || (line[i] != ' ' && line[i] != '\t')) return std::nullopt;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A keyword followed by blanks alone names no path, and the caller refuses the line.
    if (i == line.size()) return std::nullopt;
    return line.substr(i);
}

void Dispatch(const ReplayEvent& e) {
    switch (e.kind) {
    case ReplayEvent::Kind::Move: DispatchMouseMove(e.x, e.y); break;
    case ReplayEvent::Kind::Press:
        DispatchPress(e.button, 1, e.x, e.y);
        DispatchMouseUp(e.button, e.x, e.y);
        break;
    case ReplayEvent::Kind::DoubleClick:
        // The count of 2 makes DispatchPress send the double click ahead of the second press; the
        // count of 1 sends a press alone.
        for (int click = 1; click <= 2; ++click) {
            DispatchPress(MouseButton::Left, click, e.x, e.y);
            DispatchMouseUp(MouseButton::Left, e.x, e.y);
        }
        break;
    // Dialog answers never get this far, as RunReplay queues them itself.
    default: break;
    }
}

bool WriteShot(Surface& shot, const std::string& dir, int number) {
    char name[32];
    // Four digits is a minimum width: 7 gives "/0007.bmp" and 10000 gives "/10000.bmp". The buffer
    // has room for every int.
    std::snprintf(name, sizeof name, "/%04d.bmp", number);
    ComposeClientArea(shot);
    try {
        WriteBitmapOutput(shot, dir + name);  // shots are outputs: no waiting for the disk
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel: %s\n", e.what());
        return false;
    }
    return true;
}

// The line as it can be printed whole: a NUL byte shown as \0.
std::string Printable(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

}  // namespace

// The result and `event` are read together: false is a bad line, true with no event is a line to
// skip, and true with an event is one to play.
bool ParseReplayLine(const std::string& rawLine, std::optional<ReplayEvent>& event) {
    event.reset();
    // Paths end at a NUL byte on their way to the system: the file used would not be
    // the one the line names.
    if (rawLine.find('\0') != std::string::npos) return false;
    std::string line = rawLine;
    // Left in place, the carriage return would stick to the last word, making a coordinate
    // unreadable or becoming part of a path.
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return true;

    // The event is built in a local and handed over only at the end, so a line refused halfway
    // leaves `event` empty.
    ReplayEvent e;
    const std::string& verb = words[0];
    if (verb == "move") {
        e.kind = ReplayEvent::Kind::Move;
        if (!ParsePoint(words, 1, e)) return false;
    } else if (verb == "press") {
        e.kind = ReplayEvent::Kind::Press;
        if (words.size() < 2) return false;
        if (words[1] == "left")
            e.button = MouseButton::Left;
        else if (words[1] == "right")
            e.button = MouseButton::Right;
        else if (words[1] == "middle")
            e.button = MouseButton::Middle;
        else
            return false;
        if (!ParsePoint(words, 2, e)) return false;
    } else if (verb == "dblclick") {
        e.kind = ReplayEvent::Kind::DoubleClick;
        if (!ParsePoint(words, 1, e)) return false;
    } else if (verb == "open" || verb == "save") {
        e.kind = verb == "open" ? ReplayEvent::Kind::OpenAnswer : ReplayEvent::Kind::SaveAnswer;
        const std::optional<std::string> rest = RestOfLine(line, verb);
        if (!rest) return false;
        // For "cancel" the path stays unset, which is the cancelled answer. A file of exactly that
        // name can still be given as "./cancel".
        if (*rest != "cancel") e.path = *rest;
    } else {
        return false;
    }
    event = e;
    return true;
}

int RunReplay(const std::string& eventsPath, const std::string& shotsDir) {
    std::string text;
    try {
        const std::vector<unsigned char> bytes = ReadWholeFile(eventsPath, kMaxEventsFileBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const FileError& e) {
        std::fprintf(stderr, "kvadrel: cannot read the events file: %s\n", e.what());
        return 2;
    }
    // The whole file is checked first: a bad line stops the replay before any shot.
    std::vector<ReplayEvent> events;
    int number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        // A last line without a newline makes find return npos, which min brings back to the end
        // of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // Stepping over the newline means a final one adds no empty line: "a\nb\n" gives two
        // lines, numbered 1 and 2.
        start = end + 1;
        std::optional<ReplayEvent> e;
        if (!ParseReplayLine(line, e)) {
            std::fprintf(stderr, "kvadrel: %s:%d: not an event: %s\n", eventsPath.c_str(), number,
                         Printable(line).c_str());
            return 2;
        }
        if (e) events.push_back(*e);
    }
    const bool shots = !shotsDir.empty();
    std::error_code ec;
    if (shots) std::filesystem::create_directories(PathFromUtf8(shotsDir), ec);
    // When no shots are wanted, ec was never set and is still clear. A folder that already exists
    // is no error either.
    if (ec) {
        std::fprintf(stderr, "kvadrel: cannot create the folder \"%s\": %s\n", shotsDir.c_str(), ec.message().c_str());
        return 1;
    }

    // The current platform is a pointer to this local, so it must outlive the session, which
    // EndSession closes before the function returns.
    HeadlessPlatform platform;
    if (!StartSession(platform)) return kStartFailedStatus;  // the reason is on standard error
    // This is set only after start-up because StartSession prints its own failure to standard
    // error before showing the box.
    platform.echoBoxesToStderr = true;
    int status = 0;
    Surface picture;  // kept from shot to shot
    int shot = 0;
    // The counter moves only when a shot is tried. Start-up takes number 0, so an open line
    // followed by a press leaves 0000 and 0001.
    if (shots && !WriteShot(picture, shotsDir, shot++)) status = 1;
    for (const ReplayEvent& e : events) {
        if (status != 0) break;
        if (e.kind == ReplayEvent::Kind::OpenAnswer) {
            platform.QueueOpenAnswer(e.path);
            continue;
        }
        if (e.kind == ReplayEvent::Kind::SaveAnswer) {
            platform.QueueSaveAnswer(e.path);
            continue;
        }
        Dispatch(e);
        // Testing before the shot is what leaves the quitting event without a picture; the status
        // stays 0.
        if (QuitRequested()) break;
        if (shots && !WriteShot(picture, shotsDir, shot++)) status = 1;
    }
    // A failed shot leaves the loop by its status and also ends here, so the surfaces are released
    // in that case too.
    EndSession();
    return status;
}
