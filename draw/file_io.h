// Paths are UTF-8 inside the game; these turn them into what the system takes (UTF-16
// on Windows) at the one place where files are opened, written and replaced.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

// A UTF-8 path as the standard library's path type, the same on every system.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// std::fopen(path, "rb") for a UTF-8 path; nullptr with errno set on failure.
std::FILE* OpenFileForReading(const std::string& utf8Path);

#ifdef _WIN32
// Writes `size` bytes to a new file beside `utf8Path`, flushes it and moves it over the
// target in one step, so a failure half-way leaves the old file as it was. Returns an
// empty string, or what failed followed by the system's own reason.
std::string ReplaceFileWith(const std::string& utf8Path, const unsigned char* data, std::size_t size);
#endif
