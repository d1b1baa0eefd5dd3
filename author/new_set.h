// A generated set as a stage file: the options of a whole new set and the file's
// bytes, shared by `kvadrel-stages generate` and the web page's generator, so that one
// seed gives one file wherever it is made.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "author/generate.h"
#include "author/stage_values.h"
#include "draw/surface.h"

// How a new set's grades rise from its first stage to its last: each course rises
// stage by stage, gentle to a lower end, steep from a higher start to a higher end.
enum class SetDifficulty { Gentle, Standard, Steep };

struct DifficultyCourse {
    SetDifficulty difficulty;
    const char* name;  // as the command line and the page spell it
    double firstGrade, lastGrade;
};

// Standard is the generator's own default, from easy to fiendish.
constexpr std::array<DifficultyCourse, 3> kDifficultyCourses = {{
    {SetDifficulty::Gentle, "gentle", 2, 400},
    {SetDifficulty::Standard, "standard", 3, 6000},
    {SetDifficulty::Steep, "steep", 20, 20000},
}};

// The course of that name, or none.
std::optional<SetDifficulty> DifficultyNamed(std::string_view name);
const DifficultyCourse& CourseOf(SetDifficulty difficulty);

// Every slot made, from the default seed, with the grades of the course: a whole new set.
GenerateOptions WholeSetOptions(SetDifficulty difficulty = SetDifficulty::Standard);

// Writes `values` as a stage file at `path`, replacing any file there. `picture` is the
// picture the kept stages came from (its size and every pixel outside the stage
// columns stay), or an empty surface for a fresh picture holding only the stages.
// Throws BitmapError naming the file.
void SaveGeneratedStageFile(Surface picture, const StageValues& values, const std::string& path);
