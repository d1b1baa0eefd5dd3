// `kvadrel --replay EVENTS --shots DIR`: the game without a window, driven by a text
// file of pointer events, photographing the client area after each one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/platform.h"

// The event lines, as the usage text shows them.
extern const char* const kReplayEventHelp;

struct ReplayEvent {
    enum class Kind { Move, Press, DoubleClick, OpenAnswer, SaveAnswer };
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::optional<std::string> path;  // a dialog's answer; nullopt for cancel
};

// One line of an events file. False for a line that is no event; `event` stays empty
// for a comment or a blank line.
bool ParseReplayLine(const std::string& line, std::optional<ReplayEvent>& event);

// Runs the game from the current directory's "bmp" folder and writes the client area
// as DIR/0000.bmp after start-up, then one shot after every pointer event (none when
// `shotsDir` is empty). Returns the exit status: 0 when done, also after the title
// menu's quit item; 1 after a start-up failure (reported on standard error, as the
// window's error box reports it) or when a shot cannot be written; 2 when the events
// file cannot be read or holds a line that is no event.
int RunReplay(const std::string& eventsPath, const std::string& shotsDir);
