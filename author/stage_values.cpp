// A stage image's thirty columns as plain numbers.
#include "author/stage_values.h"

bool ReadStageValues(const Surface& image, StageValues& values, std::string& error) {
    if (image.width < kStageImageWidth || image.height < kStageImageHeight) {
        error = "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels; a stage file needs at least " + std::to_string(kStageImageWidth) + " x " +
                std::to_string(kStageImageHeight);
        return false;
    }
    for (std::int32_t s = 0; s < kStageImageWidth; ++s)
        for (std::int32_t y = 0; y < kStageImageHeight; ++y)
            values[s][y] = static_cast<std::int32_t>(ReadPixel(image, s, y));
    return true;
}

void WriteStageValues(Surface& image, const StageValues& values) {
    for (std::int32_t s = 0; s < kStageImageWidth; ++s)
        for (std::int32_t y = 0; y < kStageImageHeight; ++y)
            WritePixel(image, s, y, static_cast<COLORREF>(values[s][y]));
}

Surface StageValuesPicture(const StageValues& values) {
    Surface image = CreateSurface(kStageImageWidth, kStageImageHeight);
    WriteStageValues(image, values);
    return image;
}

std::int32_t ColumnHintCount(const StageColumn& column) {
    std::int32_t n = 0;
    while (n < kStageImageHeight - kHintRow0 && HintStepX(column[kHintRow0 + n]) != 0) ++n;
    return n;
}

std::int32_t ColumnStockTotal(const StageColumn& column) {
    std::int32_t total = 0;
    for (std::int32_t t = 0; t < kPieceCount; ++t) total += column[kStockRow0 + t];
    return total;
}

void SetColumnHints(StageColumn& column, const std::vector<HintStep>& playOrder) {
    const auto n = static_cast<std::int32_t>(playOrder.size());
    for (std::int32_t j = 0; j < kStageImageHeight - kHintRow0; ++j) {
        const HintStep* step = j < n ? &playOrder[n - 1 - j] : nullptr;
        column[kHintRow0 + j] = step ? EncodeHintStep(step->piece, step->gx, step->gy) : 0;
    }
}
