// The subcommands of kvadrel-stages; each returns the process exit status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Args = std::vector<std::string>;  // arguments after the subcommand name

int CommandPixels(const Args& args);
int CommandDump(const Args& args);
int CommandBuild(const Args& args);
int CommandCheck(const Args& args);
int CommandSolve(const Args& args);
int CommandGrade(const Args& args);
int CommandGenerate(const Args& args);

// FILE [--stage N] of check and grade: false after printing why (usage or a bad N),
// which is exit status 2. `only` is the stage 1..30, or 0 for all.
bool ParseFileAndStage(const Args& args, const char* usage, std::string& path, std::int32_t& only);

// The nineteen pieces as text pictures with their numbers, '@' marking the anchor.
std::string PiecePictures();

// Removes --time S from the arguments and sets `seconds`; false after printing why the
// value is bad, which is exit status 2. Leaves `seconds` alone when there is no --time.
bool TakeTimeOption(Args& args, double& seconds);
