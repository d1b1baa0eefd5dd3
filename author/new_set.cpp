// The options of a whole new set and the stage file a generated set is written as.
#include "author/new_set.h"

#include "draw/bmp_file.h"

// The match is exact and case-sensitive, so "Gentle" or an empty name yields nullopt.
std::optional<SetDifficulty> DifficultyNamed(std::string_view name) {
    for (const DifficultyCourse& course : kDifficultyCourses)
        if (name == course.name) return course.difficulty;
    return std::nullopt;
}

const DifficultyCourse& CourseOf(SetDifficulty difficulty) {
    for (const DifficultyCourse& course : kDifficultyCourses)
        if (course.difficulty == difficulty) return course;
    // Reached only by a value outside the three enumerators, since each has its row; index 1 is
    // the Standard row, so reordering the table changes this fallback.
    return kDifficultyCourses[1];
}

GenerateOptions WholeSetOptions(SetDifficulty difficulty) {
    GenerateOptions options;
    options.fill.fill(true);
    options.firstGrade = CourseOf(difficulty).firstGrade;
    options.lastGrade = CourseOf(difficulty).lastGrade;
    return options;
}

void SaveGeneratedStageFile(Surface picture, const StageValues& values, const std::string& path) {
    // Both sides must be zero to count as no picture; this comes first so that the values are
    // written into a picture that has its size.
    if (picture.width == 0 && picture.height == 0) picture = StageValuesPicture(values);
    WriteStageValues(picture, values);
    SaveBitmapFile(picture, path);
}
