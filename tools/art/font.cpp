// Text for the art, drawn with FreeType.
#include "tools/art/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace {

// Decodes UTF-8; the art's texts are our own, so malformed input is a programming error.
std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: below 0x80 stands alone, below 0xE0 has one byte after
        // it, below 0xF0 two, the rest three.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Keeps the lead byte's payload bits; each later byte adds six more. E2 86 BB gives 2,
        // then 0x86, then 0x21BB.
        char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += 1 + extra;
    }
    return out;
}

// RenderText holds this as a function static, so FreeType starts on the first call and outlives
// every Face, which must be closed before its library.
struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) throw std::runtime_error("cannot start FreeType");
    }
    ~Library() { FT_Done_FreeType(handle); }
};

// Opened anew for each RenderText call and closed when it returns or throws. If the constructor
// throws, the destructor doesn't run, so a face that failed to open is not released.
struct Face {
    FT_Face handle = nullptr;
    Face(FT_Library library, const char* path) {
        if (FT_New_Face(library, path, 0, &handle) != 0)
            throw std::runtime_error(std::string("cannot read the font file ") + path +
                                     " (installed by the Debian packages fonts-league-spartan and fonts-dejavu-core)");
    }
    ~Face() { FT_Done_Face(handle); }
};

}  // namespace

Rect InkBounds(const Mask& mask) {
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
    // exclusive.
    Rect r{mask.width, mask.height, 0, 0};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.At(x, y) > 0) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    // Any ink makes right at least 1, so 0 means a blank mask, which yields an empty rectangle
    // instead of the inverted one.
    if (r.right == 0) return {0, 0, 0, 0};
    return r;
}

// Works in two passes: the first adds up advances to size the mask, the second renders each glyph
// at the moving pen.
Mask RenderText(const char* fontPath, int pixelSize, const std::string& text, int tracking) {
    static Library library;
    Face face(library.handle, fontPath);
    if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error(std::string("cannot size the font ") + fontPath);

    const std::vector<char32_t> codes = Decode(text);
    // FreeType metrics are in 1/64 pixel, hence the shifts by 6. The descender is negative below
    // the baseline, so it is negated to give a height.
    const int ascent = static_cast<int>(face.handle->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-face.handle->size->metrics.descender >> 6);
    const int pad = pixelSize;  // room for glyphs that reach left of the pen or past the advance

    // First pass: the total advance.
    int advance = 0;
    for (char32_t code : codes) {
        if (FT_Load_Char(face.handle, code, FT_LOAD_DEFAULT) != 0)
            throw std::runtime_error("the font has no glyph for a character of \"" + text + "\"");
        advance += static_cast<int>(face.handle->glyph->advance.x >> 6) + tracking;
    }

    Mask mask;
    mask.width = advance + 2 * pad;
    mask.height = ascent + descent + 2 * pad;
    mask.originX = pad;
    mask.baseline = pad + ascent;
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);

    int pen = pad;
    FT_UInt previous = 0;
    for (char32_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face.handle, code);
        // Kerning needs a left neighbour, so the first glyph skips it. The first pass leaves
        // kerning out; the padding takes up the difference.
        if (previous != 0 && FT_HAS_KERNING(face.handle)) {
            FT_Vector kern{};
            FT_Get_Kerning(face.handle, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += static_cast<int>(kern.x >> 6);
        }
        if (FT_Load_Glyph(face.handle, index, FT_LOAD_RENDER) != 0)
            throw std::runtime_error(std::string("cannot render a glyph of \"") + text + "\" from " + fontPath);
        const FT_GlyphSlot g = face.handle->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = pen + g->bitmap_left + static_cast<int>(col);
                // bitmap_top counts upwards from the baseline while mask rows count downwards, so
                // it is subtracted.
                const int y = mask.baseline - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                std::uint8_t& a = mask.alpha[static_cast<std::size_t>(y) * mask.width + x];
                // Where neighbouring glyphs overlap, the stronger coverage stays; plain assignment
                // would let a glyph's empty corner erase its neighbour.
                a = std::max<std::uint8_t>(a, bm.buffer[row * bm.pitch + col]);
            }
        pen += static_cast<int>(g->advance.x >> 6) + tracking;
        previous = index;
    }
    return mask;
}

Mask Dilate(const Mask& mask, int radius) {
    Mask out = Pad(mask, radius);
    // Reads come from an untouched copy; reading the mask being written would let grown pixels
    // grow again.
    const Mask src = out;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int d2 = dx * dx + dy * dy;
                    // The extra radius rounds the pen: at radius 2 the limit is 6, so offset (1,
                    // 2) with 5 counts and corner (2, 2) with 8 doesn't.
                    if (d2 > radius * radius + radius) continue;
                    best = std::max(best, src.At(x + dx, y + dy));
                }
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = static_cast<std::uint8_t>(best);
        }
    return out;
}

Mask Pad(const Mask& mask, int border) {
    Mask out;
    out.width = mask.width + 2 * border;
    out.height = mask.height + 2 * border;
    // The pen origin and baseline move with the ink, so padded and unpadded masks can still be
    // aligned by them.
    out.originX = mask.originX + border;
    out.baseline = mask.baseline + border;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            out.alpha[static_cast<std::size_t>(y + border) * out.width + x + border] =
                static_cast<std::uint8_t>(mask.At(x, y));
    return out;
}

void DrawMask(Surface& s, const Mask& mask, int x, int y, Rgb top, Rgb bottom, int gradientTop, int gradientBottom) {
    const int span = gradientBottom - gradientTop;
    for (int my = 0; my < mask.height; ++my) {
        const int sy = y + my;
        // Rows outside the gradient take its end colours, and a span of zero or less gives plain
        // top. From row 10 to 20, row 15 gets 128, an even mix.
        const int t = span > 0 ? std::clamp((sy - gradientTop) * 256 / span, 0, 256) : 0;
        const Rgb c = Mix(top, bottom, t);
        for (int mx = 0; mx < mask.width; ++mx) Blend(s, x + mx, sy, c, mask.At(mx, my));
    }
}

void DrawInk(Surface& s, const Mask& mask, int x, int y, Rgb top, Rgb bottom) {
    const Rect ink = InkBounds(mask);
    // The last ink row is inclusive, hence the -1: it gets exactly the bottom colour.
    DrawMask(s, mask, x - ink.left, y - ink.top, top, bottom, y, y + ink.bottom - ink.top - 1);
}

void DrawInkCentred(Surface& s, const Mask& mask, Rect box, Rgb top, Rgb bottom, int dx, int dy) {
    const Rect ink = InkBounds(mask);
    const int w = ink.right - ink.left, h = ink.bottom - ink.top;
    // An odd leftover pixel goes right or below: ink 200 wide in a box of 227 starts 13 in and
    // leaves 14.
    DrawInk(s, mask, box.left + (box.right - box.left - w) / 2 + dx, box.top + (box.bottom - box.top - h) / 2 + dy, top,
            bottom);
}
