// The options of a whole new set and the stage file a generated set is written as.
#include "author/new_set.h"

#include "draw/bmp_file.h"

GenerateOptions WholeSetOptions() {
    GenerateOptions options;
    options.fill.fill(true);
    return options;
}

void SaveGeneratedStageFile(Surface picture, const StageValues& values, const std::string& path) {
    if (picture.width == 0 && picture.height == 0) picture = StageValuesPicture(values);
    WriteStageValues(picture, values);
    SaveBitmapFile(picture, path);
}
