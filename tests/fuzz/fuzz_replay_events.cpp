// The reader of kvadrel --replay's events file: any bytes, each line read as an event
// line. A dialog answer's path must be the file the system will be asked for (not
// empty, no NUL byte, which would end it early); a pointer event, written back as a
// line, must read again to the same event.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/replay.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& line) {
    std::fprintf(stderr, "fuzz_replay_events: %s\nline: %s\n", what, line.c_str());
    std::abort();
}

std::string ButtonWord(MouseButton b) {
    return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

void Check(const ReplayEvent& e, const std::string& line) {
    using K = ReplayEvent::Kind;
    std::string again;
    switch (e.kind) {
    case K::OpenAnswer:
    case K::SaveAnswer:
        if (e.path && (e.path->empty() || e.path->find('\0') != std::string::npos))
            Broken("a path the system would read otherwise", line);
        return;
    case K::Move: again = "move"; break;
    case K::Press: again = "press " + ButtonWord(e.button); break;
    case K::DoubleClick: again = "dblclick"; break;
    }
    again += " " + std::to_string(e.x) + " " + std::to_string(e.y);
    std::optional<ReplayEvent> back;
    if (!ParseReplayLine(again, back) || !back) Broken("the event written back is refused", line);
    if (back->kind != e.kind || back->button != e.button || back->x != e.x || back->y != e.y)
        Broken("the event written back reads as another", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::optional<ReplayEvent> e;
        if (ParseReplayLine(line, e) && e) Check(*e, line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
