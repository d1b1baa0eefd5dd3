// Where an installed game keeps its data on Linux, for when the current directory
// has no bmp folder: beside the program, then the XDG data folders.
#pragma once

#include <string>
#include <vector>

// The folders that may hold the installed bmp/, in the order to try them:
// DIR/../share/kvadrel for the folder DIR of `executable` (when it is known), then
// D/kvadrel for each absolute D of `xdgDataDirs` (colon-separated; when unset or
// empty, /usr/local/share:/usr/share). Folders are normalised, duplicates dropped.
std::vector<std::string> InstalledDataFolders(const std::string& executable, const char* xdgDataDirs);

// The running program's own file, as the system tells it (each system's
// executable_path_*.cpp); "" when it cannot be read.
std::string ExecutablePath();
