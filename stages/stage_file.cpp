// Loading and saving the stage file, and rebuilding the thumbnails from it.
#include "stages/stage_file.h"

#include <utility>

#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "stages/stage_image.h"
#include "stages/thumbnails.h"
#include "stages/written_stages.h"

namespace {

[[noreturn]] void NotAStageFile(const std::string& path, const std::string& why) {
    throw ContentError("\"" + path + "\" is not a stage file: " + why + ".", why, false);
}

void UseStageImage(Surface& loaded) {
    auto& g = GameState;
    g.stageImage.width = loaded.width;
    g.stageImage.height = loaded.height;
    g.stageImage.pixels = std::move(loaded.pixels);
    ++g.stageImage.version;

    DecodeStageImage();

    DrawThumbnailSheet();
    ForgetWrittenStages();
}

}  // namespace

void LoadStageFile(const std::string& path) {
    // Read into a spare surface first: a refused file must leave the stages as they were.
    Surface loaded;
    LoadBitmapFile(loaded, path);
    if (const std::string fault = StageImageSizeFault(loaded); !fault.empty()) NotAStageFile(path, fault);
    UseStageImage(loaded);
}

void OpenStageFile(const std::string& path) {
    Surface loaded;
    LoadBitmapFile(loaded, path);
    if (const std::string fault = StageImageFault(loaded); !fault.empty()) NotAStageFile(path, fault);
    UseStageImage(loaded);
}

void SaveStageFile(const std::string& path) {
    SaveBitmapFile(GameState.stageImage, path);  // throws when nothing was saved
    ForgetWrittenStages();
}
