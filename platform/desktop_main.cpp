// Program entry: the window, or with --replay the game without one.
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/sdl_platform.h"

int main(int argc, char** argv) { return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), RunWindow); }
