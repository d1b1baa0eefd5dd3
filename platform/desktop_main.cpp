// Program entry: the window, or with --replay the game without one.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/art.h"
#include "platform/command_line.h"
#include "platform/data_folders.h"
#include "platform/sdl_platform.h"

int main(int argc, char** argv) {
    // Started from a folder without bmp/, the game uses the art it was installed with.
    SetArtCandidates(InstalledDataFolders(ExecutablePath(), std::getenv("XDG_DATA_DIRS")));
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), RunWindow);
}
