// The digit sheet: every two-digit number 00..99 as a ready-made 30 x 30 counter.
#include <array>
#include <string>

#include "tools/art/font.h"
#include "tools/art/palette.h"
#include "tools/art/pictures.h"
#include "tools/art/tiles.h"

Surface DrawDigitSheet() {
    Surface s = CreateSurface(300, 300);
    std::array<Mask, 10> digits;
    for (int d = 0; d < 10; ++d) digits[d] = RenderText(fonts::kBold, 19, std::string(1, static_cast<char>('0' + d)));
    // One baseline for all digits: the ink of "0" decides where it lies in the cell.
    const Rect zeroInk = InkBounds(digits[0]);
    const int inkHeight = zeroInk.bottom - zeroInk.top;
    const int baselineBelowTop = digits[0].baseline - zeroInk.top;

    for (int n = 0; n < 100; ++n) {
        const int x = 30 * (n / 10), y = 30 * (n % 10);
        DrawCounterFrame(s, x, y);
        // An empty stock reads dimmer than a live one.
        const Rgb top = n == 0 ? palette::kDigitZero : palette::kDigit;
        const Rgb bottom = n == 0 ? Scale(palette::kDigitZero, 200) : Mix(palette::kDigit, palette::kGold, 90);
        const int inkTop = y + (30 - inkHeight) / 2 + 1;
        const int baseline = inkTop + baselineBelowTop;
        for (int place = 0; place < 2; ++place) {
            const Mask& m = digits[place == 0 ? n / 10 : n % 10];
            const Rect ink = InkBounds(m);
            // Each digit centred in its own half, so numbers do not wobble as they change.
            const int slotLeft = x + 3 + 12 * place;
            const int left = slotLeft + (12 - (ink.right - ink.left)) / 2;
            DrawMask(s, m, left - ink.left, baseline - m.baseline, top, bottom, inkTop, inkTop + inkHeight - 1);
        }
    }
    return s;
}
