// The Win32 window's frame: the client area as the replay photographs it, in the game's
// own pixels, which the DIB's BI_BITFIELDS masks describe to GDI.
#include "platform/dib_pixels.h"

#include <gtest/gtest.h>

#include "draw/panes.h"

namespace {

void Paint(Pane& pane, COLORREF base) {
    for (std::int32_t y = 0; y < pane.height; ++y)
        for (std::int32_t x = 0; x < pane.width; ++x)
            WritePixel(pane, x, y, base ^ static_cast<COLORREF>((x * 7 + y * 13) & 0xFF));
}

// The pixels of `frame` that differ from the composed client area.
int WrongPixels(const std::uint32_t* frame) {
    Surface expected;
    ComposeClientArea(expected);
    int wrong = 0;
    for (std::int32_t y = 0; y < kClientHeight; ++y)
        for (std::int32_t x = 0; x < kClientWidth; ++x)
            if (frame[static_cast<std::size_t>(y) * kClientWidth + x] != ReadPixel(expected, x, y)) ++wrong;
    return wrong;
}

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
    Paint(ImageTitle, 0x00103050);
    Paint(ImageMain, 0x00A0B0C0);
    Paint(ImageBlockMenu, 0x00FF0000);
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
        std::vector<std::uint32_t> frame;
        ComposeDibFrame(frame);
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kClientWidth) * kClientHeight) << s.screen;
        EXPECT_EQ(WrongPixels(frame.data()), 0) << s.screen;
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

// The kept frame through the changes of play: after each step it is the client area,
// though only the changed panes were composed again; a step that changes nothing on
// screen (no change, or new pixels in a hidden pane) is no frame at all.
TEST(DibPixelsTest, KeptFrameFollowsEveryChange) {
    CreatePanes();
    Paint(ImageTitle, 0x00103050);
    Paint(ImageMain, 0x00A0B0C0);
    Paint(ImageBlockMenu, 0x00FF0000);
    HidePane(ImageMain);
    HidePane(ImageBlockMenu);
    const struct {
        const char* step;
        void (*change)();
        bool frame;
    } steps[] = {
        {"the title screen", [] {}, true},
        {"nothing", [] {}, false},
        {"the title redrawn", [] { WritePixel(ImageTitle, 638, 389, 0x00ABCDEF); }, true},
        {"a hidden pane drawn", [] { Paint(ImageMain, 0x00405060); }, false},
        {"the game screen", [] { ShowGameScreen(); }, true},
        {"a field cell",
         [] {
             FillBox(ImageMain, Rect{100, 100, 126, 126}, 0x000000FF);
         },
         true},
        {"a counter",
         [] {
             FillBox(ImageBlockMenu, Rect{0, 354, 30, 384}, 0x0000FF00);
         },
         true},
        {"both panes",
         [] {
             Paint(ImageMain, 0x00010203);
             Paint(ImageBlockMenu, 0x00030201);
         },
         true},
        {"the title drawn while hidden", [] { Paint(ImageTitle, 0x00777777); }, false},
        {"the title shown in the gaps", [] { ShowPane(ImageTitle); }, true},
        {"the title drawn beneath the panes", [] { Paint(ImageTitle, 0x00111111); }, true},
        {"the field over the title",
         [] {
             FillBox(ImageMain, Rect{0, 0, 364, 390}, 0x00123456);
         },
         true},
        {"back to the game", [] { HidePane(ImageTitle); }, true},
    };
    DibFrame frame;
    for (const auto& s : steps) {
        s.change();
        EXPECT_EQ(frame.Update(), s.frame) << s.step;
        EXPECT_EQ(WrongPixels(frame.Pixels()), 0) << s.step;
    }
}

}  // namespace
