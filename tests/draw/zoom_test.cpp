// Whole-number zoom: the zoom a screen gets, where the picture sits in a window's real
// pixels, and which game pixel a pointer position lands on.
#include "draw/zoom.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "draw/panes.h"

namespace {

TEST(ZoomTest, ZoomForScreenIsTheLargestWholeNumberWhoseWindowFitsInFourFifths) {
    const struct {
        std::int32_t width, height, zoom;
    } cases[] = {
        // Common screens.
        {1366, 768, 1},
        {1920, 1080, 2},
        {2560, 1440, 2},
        {3840, 2160, 4},
        // The smallest screens whose four fifths hold 639 z x 390 z: 1598 x 975 for 2,
        // 3195 x 1950 for 4; one pixel less in either direction gives one step less.
        {1598, 975, 2},
        {1597, 975, 1},
        {1598, 974, 1},
        {3195, 1950, 4},
        {3194, 1950, 3},
        {3195, 1949, 3},
        {3840, 1080, 2},  // a wide, low strip: the height decides
        {1000, 4000, 1},  // a tall, narrow one: the width decides
        {1024, 768, 1},   // smaller than one step: still 1
        {10240, 6400, 8},
        {20480, 12800, 8},  // capped
        {0, 0, 1},
        {-5, 2160, 1},                // nonsense from a display query: never below 1
        {2147483647, 2147483647, 8},  // no overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomForScreen(c.width, c.height), c.zoom) << c.width << " x " << c.height;
    }
}

// A window moved to a monitor of another DPI keeps its size to the eye, in whole zooms.
TEST(ZoomTest, ZoomForDpiKeepsTheSizeToTheEyeInWholeSteps) {
    const struct {
        std::int32_t zoom, fromDpi, toDpi, expected;
    } cases[] = {
        {1, 96, 192, 2}, {2, 192, 96, 1}, {1, 96, 96, 1},  {3, 288, 96, 1}, {1, 96, 144, 2},  // 1.5 rounds up
        {1, 96, 120, 1},                                                                      // 1.25 rounds down
        {2, 96, 120, 3},                                                                      // 2.5 rounds up
        {1, 192, 96, 1},                                                                      // never below 1
        {4, 96, 384, 8}, {4, 96, 480, 8},                                                     // capped at kMaxZoom
        {2, 0, 192, 2},  {2, 96, 0, 2},   {2, -96, 96, 2},  // an unknown DPI: the zoom stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoomForDpi(c.zoom, c.fromDpi, c.toDpi), c.expected)
            << c.zoom << " at " << c.fromDpi << " to " << c.toDpi;
}

TEST(ZoomTest, TheClientAreaIsPlacedAtTheLargestScaleThatFitsCentredOnWholePixels) {
    const struct {
        std::int32_t width, height;
        ZoomPlacement expected;
    } cases[] = {
        {639, 390, {1, 0, 0}},       {1278, 780, {2, 0, 0}},
        {1917, 1170, {3, 0, 0}},     {1277, 780, {1, 319, 195}},  // one pixel short of 2x: 1x, centred
        {1280, 781, {2, 1, 0}},                                   // odd room left over: the extra pixel goes right
        {1920, 1080, {2, 321, 150}}, {639, 1000, {1, 0, 305}},
        {600, 300, {1, 0, 0}},  // too small: from the corner, clipped
    };
    for (const auto& c : cases) {
        const ZoomPlacement p = PlaceClientArea(c.width, c.height);
        EXPECT_EQ(p.scale, c.expected.scale) << c.width << " x " << c.height;
        EXPECT_EQ(p.left, c.expected.left) << c.width << " x " << c.height;
        EXPECT_EQ(p.top, c.expected.top) << c.width << " x " << c.height;
    }
}

TEST(ZoomTest, APointerPositionLandsOnTheGamePixelUnderIt) {
    const struct {
        std::int32_t coordinate, windowSize, outputSize, offset, scale, game;
    } cases[] = {
        // Unscaled: the coordinate itself, also outside the picture.
        {0, 639, 639, 0, 1, 0},
        {638, 639, 639, 0, 1, 638},
        {-1, 639, 639, 0, 1, -1},
        {700, 639, 639, 0, 1, 700},
        // 2x: both output pixels of a game pixel land on it, the next one on the next.
        {0, 1278, 1278, 0, 2, 0},
        {1, 1278, 1278, 0, 2, 0},
        {2, 1278, 1278, 0, 2, 1},
        {1277, 1278, 1278, 0, 2, 638},
        {-1, 1278, 1278, 0, 2, -1},  // just left of the picture: not game pixel 0
        {-2, 1278, 1278, 0, 2, -1},
        {-3, 1278, 1278, 0, 2, -2},
        // 3x, the last output pixel of a game pixel rounds down, never up.
        {5, 1917, 1917, 0, 3, 1},
        {6, 1917, 1917, 0, 3, 2},
        // A desktop that scales windows by 2: 639 window units, 1278 output pixels.
        {0, 639, 1278, 0, 2, 0},
        {1, 639, 1278, 0, 2, 1},
        {638, 639, 1278, 0, 2, 638},
        // ...by 1.5: a window unit covers a pixel and a half, the picture stays at 1x
        // and is centred in the output.
        {0, 639, 958, 159, 1, -159},
        {106, 639, 958, 159, 1, -1},
        {107, 639, 958, 159, 1, 1},
        {532, 639, 958, 159, 1, 638},
        {533, 639, 958, 159, 1, 640},
        // A centred picture: the offset comes off before dividing.
        {321, 1920, 1920, 321, 2, 0},
        {320, 1920, 1920, 321, 2, -1},
        {321 + 2 * 638 + 1, 1920, 1920, 321, 2, 638},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameCoordinate(c.coordinate, c.windowSize, c.outputSize, c.offset, c.scale), c.game)
            << "coordinate " << c.coordinate << " of " << c.windowSize << " units, " << c.outputSize
            << " pixels, offset " << c.offset << ", scale " << c.scale;
    }
}

TEST(ZoomTest, EachGamePixelGetsExactlyItsSquareOfOutputPixelsAtEveryZoom) {
    for (std::int32_t scale = 1; scale <= kMaxZoom; ++scale) {
        const std::int32_t size = kClientWidth * scale;
        for (std::int32_t x = 0; x < size; ++x) {
            ASSERT_EQ(GameCoordinate(x, size, size, 0, scale), x / scale) << "scale " << scale << " at " << x;
        }
    }
}

}  // namespace
