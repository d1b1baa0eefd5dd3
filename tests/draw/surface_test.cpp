// Surfaces: the three copy modes, clipping, filled boxes and pixels.
#include "draw/surface.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A surface whose every pixel is different, so a misplaced pixel shows.
Surface Pattern(std::int32_t w, std::int32_t h, COLORREF seed) {
    Surface s = CreateSurface(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            WritePixel(s, x, y, (seed * 2654435761u + static_cast<COLORREF>(y * 977 + x) * 40503u) & 0xFFFFFF);
    return s;
}

COLORREF Combine(COLORREF d, COLORREF s, CopyMode mode) {
    return mode == SRCCOPY ? s : mode == SRCINVERT ? d ^ s : d | s;
}

// What an equal-size copy must give, pixel by pixel, reading `source` as it was
// before the copy: only pixels whose source and destination both lie inside
// their surfaces change.
Surface ExpectedCopy(const Surface& destination, Rect dr, const Surface& source, Rect sr) {
    Surface out = destination;
    for (std::int32_t j = 0; j < dr.bottom - dr.top; ++j)
        for (std::int32_t i = 0; i < dr.right - dr.left; ++i) {
            const COLORREF s = ReadPixel(source, sr.left + i, sr.top + j);
            const COLORREF d = ReadPixel(destination, dr.left + i, dr.top + j);
            if (s != CLR_INVALID && d != CLR_INVALID)
                WritePixel(out, dr.left + i, dr.top + j, Combine(d, s, destination.copyMode));
        }
    return out;
}

// Reports the first differing pixel rather than a wall of numbers.
::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
    if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
    for (std::int32_t y = 0; y < a.height; ++y)
        for (std::int32_t x = 0; x < a.width; ++x)
            if (ReadPixel(a, x, y) != ReadPixel(b, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex
                                                     << ReadPixel(a, x, y) << " != " << ReadPixel(b, x, y);
    return ::testing::AssertionSuccess();
}

TEST(SurfaceTest, CreateGivesTheSizeAndPlainCopyMode) {
    const Surface s = CreateSurface(312, 280);
    EXPECT_EQ(s.width, 312);
    EXPECT_EQ(s.height, 280);
    EXPECT_EQ(s.pixels.size(), 312u * 280u);
    EXPECT_EQ(s.copyMode, SRCCOPY);
}

TEST(SurfaceTest, ReadPixelOutsideTheSurfaceIsInvalid) {
    Surface s = Pattern(5, 4, 1);
    const std::pair<std::int32_t, std::int32_t> outside[] = {{5, 0}, {0, 4}, {5, 4}, {-1, 0}, {0, -1}};
    for (auto [x, y] : outside) EXPECT_EQ(ReadPixel(s, x, y), CLR_INVALID) << x << ", " << y;
    EXPECT_NE(ReadPixel(s, 4, 3), CLR_INVALID);
}

TEST(SurfaceTest, WritePixelKeepsTheLow24BitsExactly) {
    Surface s = CreateSurface(3, 3);
    for (COLORREF v : {0x3FFFFu, 0xFFFFFFu, 0x000001u, 0x800000u}) {
        WritePixel(s, 1, 2, v);
        EXPECT_EQ(ReadPixel(s, 1, 2), v);
    }
    WritePixel(s, 1, 2, 0xFF123456u);
    EXPECT_EQ(ReadPixel(s, 1, 2), 0x123456u);
}

TEST(SurfaceTest, WritePixelOutsideChangesNothing) {
    Surface s = Pattern(4, 4, 2);
    const Surface before = s;
    const std::pair<std::int32_t, std::int32_t> outside[] = {{4, 0}, {0, 4}, {-1, 2}, {2, -1}};
    for (auto [x, y] : outside) WritePixel(s, x, y, 0x123456);
    EXPECT_TRUE(SamePixels(s, before));
}

TEST(SurfaceTest, FillBoxPaintsThePlainColourWhateverTheCopyMode) {
    for (CopyMode mode : {SRCCOPY, SRCINVERT, SRCPAINT}) {
        Surface s = Pattern(10, 8, 3);
        SetCopyMode(s, mode);
        Surface expected = s;
        for (std::int32_t y = 6; y < 8; ++y)
            for (std::int32_t x = 0; x < 4; ++x) WritePixel(expected, x, y, 0x646464);
        // Partly outside the surface on two sides: the outside part is skipped.
        FillBox(s, Rect{-3, 6, 4, 12}, 0xFF646464);  // the top byte is not part of the colour
        EXPECT_TRUE(SamePixels(s, expected)) << "mode " << mode;
        EXPECT_EQ(s.copyMode, mode);
    }
}

struct ModeCase {
    CopyMode mode;
    COLORREF destination, source;
    COLORREF once, twice;  // the destination after one copy, and after the same copy again
};

TEST(SurfaceTest, EachCopyModeCombinesSourceAndDestination) {
    const ModeCase cases[] = {
        {SRCCOPY, 0x0F00F0, 0x0000FF, 0x0000FF, 0x0000FF},
        {SRCINVERT, 0x0F00F0, 0x0000FF, 0x0F000F, 0x0F00F0},  // twice restores: the ghost's erase
        {SRCPAINT, 0x0F00F0, 0x0000FF, 0x0F00FF, 0x0F00FF},
        {SRCPAINT, 0x123456, 0x000000, 0x123456, 0x123456},  // black paints nothing: the banner's edges
        {SRCINVERT, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF},
    };
    for (const ModeCase& c : cases) {
        Surface dst = CreateSurface(3, 2);
        FillBox(dst, Rect{0, 0, 3, 2}, c.destination);
        Surface src = CreateSurface(2, 1);
        FillBox(src, Rect{0, 0, 2, 1}, c.source);
        SetCopyMode(dst, c.mode);
        CopyRegion(dst, Rect{1, 1, 3, 2}, src, Rect{0, 0, 2, 1});
        EXPECT_EQ(ReadPixel(dst, 2, 1), c.once) << "mode " << c.mode << ", " << std::hex << c.destination;
        EXPECT_EQ(ReadPixel(dst, 0, 1), c.destination) << "outside the rectangle";
        CopyRegion(dst, Rect{1, 1, 3, 2}, src, Rect{0, 0, 2, 1});
        EXPECT_EQ(ReadPixel(dst, 1, 1), c.twice) << "mode " << c.mode << ", " << std::hex << c.destination;
    }
}

// The thumbnail sheet is copied with a rectangle larger than itself.
TEST(SurfaceTest, CopyFromASmallerSurfaceChangesOnlyWhatTheSourceCovers) {
    Surface field = Pattern(639, 390, 7);
    const Surface thumbs = Pattern(312, 280, 8);
    const Surface before = field;
    CopyRegion(field, Rect{26, 26, 390, 416}, thumbs, Rect{0, 0, 364, 390});
    for (std::int32_t y = 0; y < 390; ++y)
        for (std::int32_t x = 0; x < 639; ++x) {
            const bool covered = x >= 26 && x < 338 && y >= 26 && y < 306;
            const COLORREF want = covered ? ReadPixel(thumbs, x - 26, y - 26) : ReadPixel(before, x, y);
            ASSERT_EQ(ReadPixel(field, x, y), want) << x << ", " << y;
        }
}

// The panel art is 259 wide, the block menu pane 257.
TEST(SurfaceTest, CopyIntoANarrowerPaneFillsItAndDropsTheLastColumns) {
    const Surface field = Pattern(639, 390, 9);
    Surface menu = CreateSurface(257, 384);
    FillBox(menu, Rect{0, 0, 257, 384}, 0xABCDEF);
    CopyRegion(menu, Rect{0, 0, 259, 384}, field, Rect{380, 0, 639, 384});
    for (std::int32_t y = 0; y < 384; ++y)
        for (std::int32_t x = 0; x < 257; ++x) ASSERT_EQ(ReadPixel(menu, x, y), ReadPixel(field, 380 + x, y));
}

struct ClipCase {
    const char* name;
    Rect destination, source;
};

TEST(SurfaceTest, EqualSizeCopiesClipOnEverySide) {
    const ClipCase cases[] = {
        {"inside", {2, 3, 7, 8}, {1, 1, 6, 6}},
        {"destination off the left and top", {-3, -2, 4, 5}, {0, 0, 7, 7}},
        {"destination off the right and bottom", {15, 9, 25, 19}, {0, 0, 10, 10}},
        {"source off the left and top", {0, 0, 8, 8}, {-4, -3, 4, 5}},
        {"source off the right and bottom", {2, 2, 10, 10}, {8, 8, 16, 16}},
        {"both off, opposite sides", {-2, 10, 6, 18}, {10, -3, 18, 5}},
        {"larger than both surfaces", {-5, -5, 30, 30}, {-6, -4, 29, 31}},
        {"nothing overlaps", {20, 0, 25, 5}, {0, 0, 5, 5}},
    };
    for (const ClipCase& c : cases)
        for (CopyMode mode : {SRCCOPY, SRCINVERT, SRCPAINT}) {
            Surface dst = Pattern(20, 14, 10);
            const Surface src = Pattern(12, 11, 11);
            SetCopyMode(dst, mode);
            const Surface expected = ExpectedCopy(dst, c.destination, src, c.source);
            CopyRegion(dst, c.destination, src, c.source);
            EXPECT_TRUE(SamePixels(dst, expected)) << c.name << ", mode " << mode;
        }
}

// Copies within one surface (the ghost erase, the wall tile) must read the whole
// source before writing: the result equals a copy from an untouched twin.
TEST(SurfaceTest, OverlappingCopiesWithinOneSurfaceReadTheSourceFirst) {
    for (CopyMode mode : {SRCCOPY, SRCINVERT, SRCPAINT})
        for (std::int32_t dy = -3; dy <= 3; ++dy)
            for (std::int32_t dx = -3; dx <= 3; ++dx)
                for (Rect sr : {Rect{4, 4, 12, 10}, Rect{-2, 5, 6, 14}}) {  // the second runs off the surface
                    Surface s = Pattern(16, 14, 12);
                    SetCopyMode(s, mode);
                    const Surface twin = s;
                    const Rect dr{sr.left + dx, sr.top + dy, sr.right + dx, sr.bottom + dy};
                    const Surface expected = ExpectedCopy(s, dr, twin, sr);
                    CopyRegion(s, dr, s, sr);
                    EXPECT_TRUE(SamePixels(s, expected))
                        << "mode " << mode << ", shift " << dx << ", " << dy << ", source left " << sr.left;
                }
}

TEST(SurfaceTest, ScaledCopyWithinOneSurfaceAlsoReadsTheSourceFirst) {
    for (CopyMode mode : {SRCCOPY, SRCINVERT, SRCPAINT}) {
        Surface s = Pattern(30, 20, 13);
        SetCopyMode(s, mode);
        Surface twin = s;
        Surface expected = s;
        CopyRegion(expected, Rect{3, 2, 13, 11}, twin, Rect{2, 1, 13, 11});
        CopyRegion(s, Rect{3, 2, 13, 11}, s, Rect{2, 1, 13, 11});
        EXPECT_TRUE(SamePixels(s, expected)) << "mode " << mode;
    }
}

// The clear banner is 227 x 68; some frames draw it one pixel narrower or lower.
// Each destination pixel must come from the source pixel at its proportional
// place: the same row (column) and the same or the next column (row), in order.
TEST(SurfaceTest, ShrinkingByOnePixelDropsOneColumnOrRow) {
    struct Case {
        std::int32_t w, h;
    };
    for (Case c : {Case{226, 68}, Case{227, 67}}) {
        Surface banner = CreateSurface(227, 68);
        for (std::int32_t y = 0; y < 68; ++y)
            for (std::int32_t x = 0; x < 227; ++x) WritePixel(banner, x, y, 0x10000 | y << 8 | x);  // x < 256
        Surface dst = CreateSurface(240, 80);
        SetCopyMode(dst, SRCPAINT);
        CopyRegion(dst, Rect{5, 6, 5 + c.w, 6 + c.h}, banner, Rect{0, 0, 227, 68});
        for (std::int32_t y = 0; y < 80; ++y) {
            std::int32_t lastX = -1;
            for (std::int32_t x = 0; x < 240; ++x) {
                const COLORREF v = ReadPixel(dst, x, y);
                const bool inside = x >= 5 && x < 5 + c.w && y >= 6 && y < 6 + c.h;
                if (!inside) {
                    ASSERT_EQ(v, 0u) << x << ", " << y;
                    continue;
                }
                ASSERT_EQ(v >> 16, 1u) << x << ", " << y;  // came from the banner
                const std::int32_t sx = v & 0xFF, sy = (v >> 8) & 0xFF;
                const std::int32_t i = x - 5, j = y - 6;
                ASSERT_TRUE(c.w == 227 ? sx == i : (sx == i || sx == i + 1)) << x << ", " << y;
                ASSERT_TRUE(c.h == 68 ? sy == j : (sy == j || sy == j + 1)) << x << ", " << y;
                ASSERT_GT(sx, lastX);
                lastX = sx;
            }
        }
    }
}

TEST(SurfaceTest, ScaledCopySkipsSourcePixelsOutsideTheSource) {
    Surface dst = Pattern(10, 10, 14);
    const Surface before = dst;
    const Surface src = Pattern(4, 4, 15);
    // A 8 x 8 source (half of it outside) scaled onto 4 x 4: only the top-left 2 x 2 comes from inside.
    CopyRegion(dst, Rect{0, 0, 4, 4}, src, Rect{0, 0, 8, 8});
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 10; ++x) {
            const COLORREF want = x < 2 && y < 2 ? ReadPixel(src, 2 * x, 2 * y) : ReadPixel(before, x, y);
            EXPECT_EQ(ReadPixel(dst, x, y), want) << x << ", " << y;
        }
}

}  // namespace
