// What the POSIX file code takes from one system in particular: each system's own file
// (linux_files.cpp, ...) gives it, so another system adds a file instead of editing this one.
#pragma once

#include <sys/stat.h>

#include <ctime>

// When the entries of a folder last changed, from its stat record (the field has another
// name on some systems).
timespec ModificationTime(const struct stat& st);
