// The subcommands of kvadrel-stages; each returns the process exit status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/stage_values.h"
#include "draw/surface.h"

using Args = std::vector<std::string>;  // arguments after the subcommand name

int CommandPixels(const Args& args);
int CommandDump(const Args& args);
int CommandBuild(const Args& args);
int CommandCheck(const Args& args);
int CommandSolve(const Args& args);
int CommandGrade(const Args& args);
int CommandGenerate(const Args& args);

// Writes a command's usage line ("usage: kvadrel-stages ...") to standard error as a
// usage error: after the program's name, as every error line starts.
void PrintUsageError(const char* usage);

// FILE [--stage N] of check and grade: false after printing why (usage or a bad N),
// which is exit status 2. `only` is the stage 1..30, or 0 for all.
bool ParseFileAndStage(const Args& args, const char* usage, std::string& path, std::int32_t& only);

// Reads the stage file at path: the picture and its thirty columns. False after
// printing why, which is exit status 1.
bool LoadStageValues(const std::string& path, Surface& image, StageValues& values);

// Whether the two paths name one file (an existing one by its identity, one still to
// be written by its resolved name).
bool SameFile(const std::string& a, const std::string& b);

// Reads stage text from a regular file of at most kMaxStageTextBytes. False after
// printing why, which is exit status 1.
bool ReadStageText(const std::string& path, std::string& text);

// The nineteen pieces as text pictures with their numbers, '@' marking the anchor.
std::string PiecePictures();

// Removes --time S from the arguments and sets `seconds`; false after printing why the
// value is bad, which is exit status 2. Leaves `seconds` alone when there is no --time.
bool TakeTimeOption(Args& args, double& seconds);
