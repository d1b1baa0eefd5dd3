// The Win32 window's frame: the client area as the replay photographs it, in the game's
// own pixels, which the DIB's BI_BITFIELDS masks describe to GDI.
#include "platform/dib_pixels.h"

#include <gtest/gtest.h>

#include "draw/panes.h"

namespace {

// GDI reads each channel through its mask: a COLORREF's red, green and blue bytes.
TEST(DibPixelsTest, MasksPickTheColourRefChannels) {
    const struct {
        COLORREF colour;
        std::uint32_t red, green, blue;
    } cases[] = {
        {0x000000FF, 0xFF, 0, 0},
        {0x0000FF00, 0, 0xFF, 0},
        {0x00FF0000, 0, 0, 0xFF},
        {0x00123456, 0x56, 0x34, 0x12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour & kDibRedMask, c.red) << std::hex << c.colour;
        EXPECT_EQ((c.colour & kDibGreenMask) >> 8, c.green) << std::hex << c.colour;
        EXPECT_EQ((c.colour & kDibBlueMask) >> 16, c.blue) << std::hex << c.colour;
    }
    EXPECT_EQ(kDibRedMask | kDibGreenMask | kDibBlueMask, 0x00FFFFFFu);
}

// Every pixel of the frame is the pixel of the composed client area, for the game
// screen, the title screen, a screen with no pane at all, and panes moved to overlap
// and to stick out of the client area on either side.
TEST(DibPixelsTest, FrameIsTheClientArea) {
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
        std::int32_t mainLeft = 0, menuLeft = 380, menuTop = 0;
    } screens[] = {
        {"game", false, true, true},
        {"title", true, false, false},
        {"all three", true, true, true},
        {"none", false, false, false},
        {"overlapping, clipped", true, true, true, -40, 300, 20},
        {"clipped right and below", false, true, true, 0, 500, 100},
    };
    for (const auto& s : screens) {
        ImageMain.left = s.mainLeft;
        ImageBlockMenu.left = s.menuLeft;
        ImageBlockMenu.top = s.menuTop;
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
                if (frame[static_cast<std::size_t>(y) * kClientWidth + x] != ReadPixel(expected, x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << s.screen;
    }
    // The black strip between the field and the panel on the game screen.
    ImageMain.left = 0;
    ImageBlockMenu.left = 380;
    ImageBlockMenu.top = 0;
    HidePane(ImageTitle);
    ShowPane(ImageMain);
    ShowPane(ImageBlockMenu);
    std::vector<std::uint32_t> frame;
    ComposeDibFrame(frame);
    EXPECT_EQ(frame[100 * kClientWidth + 370], 0u);
    EXPECT_EQ(frame[0], ReadPixel(ImageMain, 0, 0));
    EXPECT_EQ(frame[380], ReadPixel(ImageBlockMenu, 0, 0));
}

}  // namespace
