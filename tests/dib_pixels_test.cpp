// The Win32 window's frame: the client area as the replay photographs it, with each
// COLORREF (0x00BBGGRR) turned into a DIB pixel (bytes blue, green, red: 0x00RRGGBB).
#include <gtest/gtest.h>

#include "draw/panes.h"
#include "platform/dib_pixels.h"

namespace {

TEST(DibPixelsTest, RedAndBlueTradePlaces) {
    const struct {
        COLORREF colour;
        std::uint32_t dib;
    } cases[] = {
        {0x000000FF, 0x00FF0000},  // red
        {0x0000FF00, 0x0000FF00},  // green stays
        {0x00FF0000, 0x000000FF},  // blue
        {0x00646464, 0x00646464},  // the thumbnail grey
        {0x00123456, 0x00563412}, {0x00000000, 0x00000000},
    };
    for (const auto& c : cases) EXPECT_EQ(DibPixel(c.colour), c.dib) << std::hex << c.colour;
}

// Every pixel of the frame is the converted pixel of the composed client area, for
// the game screen, the title screen and a screen with no pane at all.
TEST(DibPixelsTest, FrameIsTheClientAreaConverted) {
    CreatePanes();
    auto paint = [](Pane& pane, COLORREF base) {
        for (std::int32_t y = 0; y < pane.height; ++y)
            for (std::int32_t x = 0; x < pane.width; ++x)
                WritePixel(pane, x, y, base ^ static_cast<COLORREF>((x * 7 + y * 13) & 0xFF));
    };
    paint(ImageTitle, 0x00103050);
    paint(ImageMain, 0x00A0B0C0);
    paint(ImageBlockMenu, 0x00FF0000);
    const struct {
        const char* screen;
        bool title, main, menu;
    } screens[] = {
        {"game", false, true, true},
        {"title", true, false, false},
        {"all three", true, true, true},
        {"none", false, false, false},
    };
    for (const auto& s : screens) {
        s.title ? ShowPane(ImageTitle) : HidePane(ImageTitle);
        s.main ? ShowPane(ImageMain) : HidePane(ImageMain);
        s.menu ? ShowPane(ImageBlockMenu) : HidePane(ImageBlockMenu);
        Surface expected;
        ComposeClientArea(expected);
        std::vector<std::uint32_t> frame;
        ComposeDibFrame(frame);
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kClientWidth) * kClientHeight) << s.screen;
        int wrong = 0;
        for (std::int32_t y = 0; y < kClientHeight; ++y)
            for (std::int32_t x = 0; x < kClientWidth; ++x)
                if (frame[static_cast<std::size_t>(y) * kClientWidth + x] != DibPixel(ReadPixel(expected, x, y)))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << s.screen;
    }
    // The black strip between the field and the panel on the game screen.
    HidePane(ImageTitle);
    ShowPane(ImageMain);
    ShowPane(ImageBlockMenu);
    std::vector<std::uint32_t> frame;
    ComposeDibFrame(frame);
    EXPECT_EQ(frame[100 * kClientWidth + 370], 0u);
    EXPECT_EQ(frame[0], DibPixel(ReadPixel(ImageMain, 0, 0)));
    EXPECT_EQ(frame[380], DibPixel(ReadPixel(ImageBlockMenu, 0, 0)));
}

}  // namespace
