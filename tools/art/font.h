// Text for the art, rendered with FreeType from fonts installed by Debian packages.
// Only the generator uses fonts; the game copies the finished pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/canvas.h"

// The faces the art is drawn with (Debian packages fonts-league-spartan and
// fonts-dejavu-core). The generated files depend on these exact files.
namespace fonts {
inline constexpr const char* kHeavy = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";
inline constexpr const char* kBold = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
inline constexpr const char* kSemiBold = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf";
inline constexpr const char* kSymbols = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace fonts

// An 8-bit coverage picture of rendered text. (originX, baseline) is where the pen
// started, so texts set at one size share a baseline.
struct Mask {
    int width = 0, height = 0;
    int originX = 0, baseline = 0;
    std::vector<std::uint8_t> alpha;

    int At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<std::size_t>(y) * width + x];
    }
};

// Ink bounds of a mask: the smallest rectangle holding every non-zero pixel.
Rect InkBounds(const Mask& mask);

// Renders `text` (UTF-8) from the font file at `pixelSize` pixels per em, with
// `tracking` extra pixels between letters. Throws std::runtime_error naming the
// font file when it is missing or cannot be read.
Mask RenderText(const char* fontPath, int pixelSize, const std::string& text, int tracking = 0);

// The mask grown by `radius` pixels in every direction (a round pen), for outlines.
Mask Dilate(const Mask& mask, int radius);
// The mask with `border` empty pixels added on every side.
Mask Pad(const Mask& mask, int border);

// Lays the mask onto the surface with its pixel (0, 0) at (x, y), coloured by the
// vertical gradient top..bottom running from surface row gradientTop to gradientBottom.
void DrawMask(Surface& s, const Mask& mask, int x, int y, Rgb top, Rgb bottom, int gradientTop, int gradientBottom);
// Lays the mask onto the surface with its ink box's top-left at (x, y), coloured by
// the vertical gradient top..bottom over the ink box.
void DrawInk(Surface& s, const Mask& mask, int x, int y, Rgb top, Rgb bottom);
// Same, with the ink box centred in `box`; (dx, dy) nudges it.
void DrawInkCentred(Surface& s, const Mask& mask, Rect box, Rgb top, Rgb bottom, int dx = 0, int dy = 0);
