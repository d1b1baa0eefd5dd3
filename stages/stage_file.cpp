// Loading and saving the stage file, and rebuilding the thumbnails from it.
#include "stages/stage_file.h"

#include <utility>

#include "draw/bmp_file.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "stages/stage_image.h"
#include "stages/thumbnails.h"

namespace {

[[noreturn]] void NotAStageFile(const std::string& path, const std::string& why) {
    throw BitmapError("\"" + path + "\" is not a stage file: " + why + ".");
}

void UseStageImage(Surface& loaded) {
    auto& g = GameState;
    g.stageImage.width = loaded.width;
    g.stageImage.height = loaded.height;
    g.stageImage.pixels = std::move(loaded.pixels);
    ++g.stageImage.version;

    SetCopyMode(g.thumbSheet, SRCCOPY);
    for (std::int32_t c = 0; c < 6; ++c)
        for (std::int32_t q = 0; q < 5; ++q)
            CopyRegion(g.thumbSheet, Rect{52 * c, 56 * q, 52 * c + 52, 56 * q + 56}, g.miscSheet,
                       Rect{104, 0, 156, 56});
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        std::int32_t v[kFieldRows];
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            v[r] = static_cast<std::int32_t>(ReadPixel(g.stageImage, s, kWallRow0 + r)) & kWallRowMask;
        DrawThumbnailWalls(s, v);
        DecodeStageStock(s);
    }
    DecodeHintSteps();
}

}  // namespace

void LoadStageFile(const std::string& path) {
    // Read into a spare surface first: a refused file must leave the stages as they were.
    Surface loaded;
    LoadBitmapFile(loaded, path);
    if (loaded.width < kStageImageWidth || loaded.height < kStageImageHeight)
        NotAStageFile(path, StageImageFault(loaded));
    UseStageImage(loaded);
}

void OpenStageFile(const std::string& path) {
    Surface loaded;
    LoadBitmapFile(loaded, path);
    if (const std::string fault = StageImageFault(loaded); !fault.empty()) NotAStageFile(path, fault);
    UseStageImage(loaded);
}

void SaveStageFile(const std::string& path) { SaveBitmapFile(GameState.stageImage, path); }
