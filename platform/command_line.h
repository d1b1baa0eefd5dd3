// The game's command line, the same on every desktop system: no arguments opens the
// window, --zoom N opens it at that zoom, --replay EVENTS --shots DIR plays without
// one, --help prints the usage, --version the version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `args` are the arguments after the program name, in UTF-8; `runWindow` opens the
// system's window at `zoom` (1..kMaxZoom from --zoom, or 0: the one the screen
// suggests, ZoomForScreen) and returns the exit status. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, int (*runWindow)(std::int32_t zoom));
