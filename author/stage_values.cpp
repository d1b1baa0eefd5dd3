// A stage image's thirty columns as plain numbers.
#include "author/stage_values.h"

#include <utility>

// Moves whole stage columns between a picture and an array, one column index at a time. The size
// check runs before any column is read, so a picture that is too small leaves values untouched.
bool ReadStageValues(const Surface& image, StageValues& values, std::string& error) {
    if (std::string fault = StageImageSizeFault(image); !fault.empty()) {
        error = std::move(fault);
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
