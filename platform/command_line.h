// The game's command line, the same on every desktop system: no arguments opens the
// window, --replay EVENTS --shots DIR plays without one, --help prints the usage.
#pragma once

#include <string>
#include <vector>

// `args` are the arguments after the program name, in UTF-8; `runWindow` opens the
// system's window and returns the exit status. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, int (*runWindow)());
