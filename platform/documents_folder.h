// The player's own documents folder on a Linux desktop, where the save dialog starts
// a new stage file.
#pragma once

#include <string>

// The documents folder named by XDG_DOCUMENTS_DIR (the variable, else the line in
// user-dirs.dirs under XDG_CONFIG_HOME or ~/.config), else ~/Documents, else the home
// folder itself; only folders that exist are named. "" without a home folder.
std::string PlayersDocumentsFolder(const char* home, const char* xdgDocumentsDir, const char* xdgConfigHome);
