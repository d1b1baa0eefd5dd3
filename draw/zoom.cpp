// The zoom: the largest whole z the screen holds, the window's place, and pointer positions mapped back to game pixels.
#include "draw/zoom.h"

#include <algorithm>
#include <limits>

#include "draw/panes.h"

namespace {

// The window may take this share of the usable area: the rest is left for the desktop.
constexpr std::int64_t kShareNumerator = 4;
constexpr std::int64_t kShareDenominator = 5;

// Division rounding toward minus infinity: a point one pixel left of the picture is
// game pixel -1, as it is unscaled, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int32_t ZoomForScreen(std::int32_t usableWidth, std::int32_t usableHeight) {
    // z * client * 5 <= usable * 4, in whole numbers: no rounding decides a border case.
    const std::int64_t across = std::int64_t{usableWidth} * kShareNumerator / (kShareDenominator * kClientWidth);
    const std::int64_t down = std::int64_t{usableHeight} * kShareNumerator / (kShareDenominator * kClientHeight);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min(across, down), 1, kMaxZoom));
}

std::int32_t ZoomForDpi(std::int32_t zoom, std::int32_t fromDpi, std::int32_t toDpi) {
    if (fromDpi <= 0 || toDpi <= 0) return zoom;
    const std::int64_t z = (static_cast<std::int64_t>(zoom) * toDpi + fromDpi / 2) / fromDpi;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(z, 1, kMaxZoom));
}

ZoomPlacement PlaceClientArea(std::int32_t outputWidth, std::int32_t outputHeight) {
    ZoomPlacement p;
    p.scale = std::max(1, std::min(outputWidth / kClientWidth, outputHeight / kClientHeight));
    p.left = std::max(0, (outputWidth - kClientWidth * p.scale) / 2);
    p.top = std::max(0, (outputHeight - kClientHeight * p.scale) / 2);
    return p;
}

std::int32_t GameCoordinate(std::int32_t windowCoordinate, std::int32_t windowSize, std::int32_t outputSize,
                            std::int32_t offset, std::int32_t scale) {
    if (windowSize <= 0 || outputSize <= 0 || scale <= 0) return windowCoordinate;
    const std::int64_t output = FloorDiv(std::int64_t{windowCoordinate} * outputSize, windowSize);
    const std::int64_t game = FloorDiv(output - offset, scale);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(game, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
