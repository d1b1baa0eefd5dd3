// The clear banner animation and the move to the next stage.
#pragma once

#include <array>
#include <cstdint>

#include "draw/surface.h"

void FinishStage();
void PlayClearAnimation();

// The four destination rectangles of the banner in frame f (0..49).
std::array<Rect, 4> ClearBannerRects(std::int32_t f);
