// The clear banner's animation and the step to the next stage.
#include "core/stage_clear.h"

#include <cmath>

#include "core/game_state.h"
#include "core/stage_start.h"
#include "core/work_field.h"
#include "draw/panes.h"

namespace {

// Not a library constant: the frames that land on whole right angles depend on
// exactly this value (a tiny positive cosine at 90 degrees, for one).
constexpr double kPi = 3.14159265358979;
constexpr Rect kBanner{0, 0, 227, 68};
constexpr Rect kBannerHome{69, 161, 296, 229};

Rect Truncated(double left, double top, double right, double bottom) {
    return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                static_cast<std::int32_t>(bottom)};
}

}  // namespace

std::array<Rect, 4> ClearBannerRects(std::int32_t f) {
    const double r = 200 - 4 * f;
    const double angle = 5 * f * kPi / 100;
    const double s = r * std::sin(angle);
    const double c = r * std::cos(angle);
    return {Truncated(69 + c, 161 + s, 296 + c, 229 + s), Truncated(69 - s, 161 + c, 296 - s, 229 + c),
            Truncated(69 - c, 161 - s, 296 - c, 229 - s), Truncated(69 + s, 161 - c, 296 + s, 229 - c)};
}

void PlayClearAnimation() {
    auto& g = GameState;
    SetCopyMode(g.workField, SRCPAINT);
    CopyRegion(g.workField, kBannerHome, g.clearSheet, kBanner);
    SetCopyMode(ImageMain, SRCPAINT);
    CopyRegion(ImageMain, kBannerHome, g.clearSheet, kBanner);
    for (std::int32_t f = 0; f < 50; ++f) {
        ShowWorkField();
        SetCopyMode(ImageMain, SRCPAINT);
        for (const Rect& d : ClearBannerRects(f)) CopyRegion(ImageMain, d, g.clearSheet, kBanner);
        RepaintPane(ImageMain);
    }
}

void FinishStage() {
    auto& g = GameState;
    PlayClearAnimation();
    g.currentStage += 1;
    if (g.currentStage == kStageCount) g.currentStage = 0;
    g.mode = ModePlay;
    StartStage();
}
