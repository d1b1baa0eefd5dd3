// A stage image's thirty columns as plain numbers.
#include "author/stage_values.h"

bool ReadStageValues(const Surface& image, StageValues& values, std::string& error) {
    if (image.width < kStageImageWidth || image.height < kStageImageHeight) {
        error = "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels; a stage file needs at least " + std::to_string(kStageImageWidth) + " x " +
                std::to_string(kStageImageHeight);
        return false;
    }
    for (std::int32_t s = 0; s < kStageImageWidth; ++s) values[s] = ReadStageColumn(image, s);
    return true;
}

void WriteStageValues(Surface& image, const StageValues& values) {
    for (std::int32_t s = 0; s < kStageImageWidth; ++s) WriteStageColumnValues(image, s, values[s]);
}

Surface StageValuesPicture(const StageValues& values) {
    Surface image = CreateSurface(kStageImageWidth, kStageImageHeight);
    WriteStageValues(image, values);
    return image;
}
