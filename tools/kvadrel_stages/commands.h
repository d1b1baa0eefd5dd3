// The subcommands of kvadrel-stages; each returns the process exit status.
#pragma once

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

// The nineteen pieces as text pictures with their numbers, '@' marking the anchor.
std::string PiecePictures();
