// A generated set as a stage file: the options of a whole new set and the file's
// bytes, shared by `kvadrel-stages generate` and the web page's generator, so that one
// seed gives one file wherever it is made.
#pragma once

#include <string>

#include "author/generate.h"
#include "author/stage_values.h"
#include "draw/surface.h"

// Every slot made, from the default seed and grades: a whole new set.
GenerateOptions WholeSetOptions();

// Writes `values` as a stage file at `path`, replacing any file there. `picture` is the
// picture the kept stages came from (its size and every pixel outside the stage
// columns stay), or an empty surface for a fresh picture holding only the stages.
// Throws BitmapError naming the file.
void SaveGeneratedStageFile(Surface picture, const StageValues& values, const std::string& path);
