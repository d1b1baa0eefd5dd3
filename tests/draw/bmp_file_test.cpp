// Reading and writing BMP files: every format a stage file may arrive in, and damaged ones.
#include "draw/bmp_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/little_endian.h"
#include "tests/support/lonely_fifo.h"

namespace {

namespace fs = std::filesystem;

// What a BMP file's headers say; MakeBmp lays them out the way writers do.
struct Header {
    std::uint32_t headerSize = 40;       // 12 (OS/2 core), 40, 52, 56, 108 (V4) or 124 (V5)
    std::int32_t width = 5, height = 3;  // a negative height stores rows top-down
    // For depths of 8 bits and below the palette maps pixel values to colours. MakeBmp copies this
    // number into the file as it stands and does not pack pixels itself, so the pixel data handed
    // to it must already be laid out at this depth.
    std::uint32_t bitCount = 8;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields
    // Written as given, never worked out from the palette's length. In the format 0 stands for the
    // full count of the depth, 2 for 1 bit or 256 for 8 bits, so a case with a shorter palette
    // normally states its size here.
    std::uint32_t colorsUsed = 0;
    // A 40-byte header has these appended behind it, which pushes the palette back. The larger
    // headers hold them in fields of their own, and a 12-byte header has no place for them, so
    // MakeBmp leaves them out there.
    std::vector<std::uint32_t> masks = {};  // red, green, blue[, alpha]
    std::vector<COLORREF> palette = {};
};

// Lays out the 14-byte file header, the picture header, any masks, the palette and the pixel data
// without a gap, and fills in the offsets to match. It checks nothing, so a case can describe a
// combination that a reader has to refuse. Fields it does not set stay zero.
Bytes MakeBmp(const Header& h, const Bytes& pixelData) {
    const bool core = h.headerSize == 12;
    // Only the 40-byte header needs extra room. With three masks the palette starts at 14 + 40 +
    // 12 = 66, while in a 124-byte header the masks lie inside and the palette starts at 14 + 124
    // = 138.
    const std::size_t masksAfter = h.headerSize == 40 ? h.masks.size() * 4 : 0;
    const std::size_t paletteAt = 14 + h.headerSize + masksAfter;
    // Palette entries are 3 bytes in the OS/2 core format and 4 elsewhere. A core file with 256
    // colours thus has its pixels at 14 + 12 + 768 = 794.
    const std::size_t pixelsAt = paletteAt + h.palette.size() * (core ? 3 : 4);
    Bytes b(pixelsAt, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(pixelsAt + pixelData.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, h.headerSize);
    if (core) {
        // The core header stores its sizes in 16 bits and ends after the bit count. Compression,
        // colour count and masks from the Header are dropped for it.
        Put16(b, 18, h.width);
        Put16(b, 20, h.height);
        Put16(b, 22, 1);
        Put16(b, 24, h.bitCount);
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(h.width));
        Put32(b, 22, static_cast<std::uint32_t>(h.height));
        Put16(b, 26, 1);
        Put16(b, 28, h.bitCount);
        Put32(b, 30, h.compression);
        Put32(b, 34, static_cast<std::uint32_t>(pixelData.size()));
        Put32(b, 46, h.colorsUsed);
        // Offset 54 fits both layouts: it is the first byte after a 40-byte header, and also where
        // the longer headers keep their red mask.
        for (std::size_t i = 0; i < h.masks.size(); ++i) Put32(b, 54 + 4 * i, h.masks[i]);
    }
    for (std::size_t i = 0; i < h.palette.size(); ++i) {
        const std::size_t at = paletteAt + i * (core ? 3 : 4);
        // A COLORREF has red in its low byte, but the file wants blue first. 0x123456 is stored as
        // 12 34 56; the fourth byte of a non-core entry stays 0 from the initial fill.
        b[at] = static_cast<unsigned char>(h.palette[i] >> 16);
        b[at + 1] = static_cast<unsigned char>(h.palette[i] >> 8);
        b[at + 2] = static_cast<unsigned char>(h.palette[i]);
    }
    b.insert(b.end(), pixelData.begin(), pixelData.end());
    return b;
}

// The test picture, 5 x 3 so that every bit depth needs row padding: colour
// indices, top row first.
constexpr int kW = 5, kH = 3;
// Index 5 * y + x, so every pixel differs from its neighbours and a flipped or shifted picture
// shows. Shallow depths keep only the low bits: at 2 bits the 6 in the middle row becomes 2.
constexpr unsigned kIndex[kH][kW] = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};

// The entries all differ and many have three unequal channels, so swapped channels or an index off
// by one gives another colour. Entry 0 is not black, which tells a pixel drawn in colour 0 from
// one that RLE data skipped.
constexpr COLORREF kPalette[16] = {0x102030, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 0x808080,
                                   0x00FFFF, 0xFF00FF, 0xFFFF00, 0x010203, 0xFEDCBA, 0x7F7F7F, 0x3FFFF,  0xABCDEF};
// Colours whose channels are all 0 or 255, exact at any channel width.
constexpr COLORREF kPrimaries[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0xFFFF00,
                                     0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFF00, 0xFF00FF, 0x00FFFF};

// The mask has to be the one the pixels were packed with, or the expected picture describes other
// indices than the file holds. The result is top row first, whatever order the file stores.
std::vector<COLORREF> Expected(const COLORREF* colours, unsigned indexMask) {
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.push_back(colours[kIndex[y][x] & indexMask]);
    return out;
}

// Stored rows of the test picture, `pixel` giving each pixel's value in `bits` bits.
Bytes PackRows(unsigned bits, bool topDown, const std::function<std::uint32_t(int x, int y)>& pixel) {
    // Rows are rounded up to whole 32-bit words. For 5 pixels, 4 bits give (20 + 31) / 32 * 4 = 4
    // bytes, 8 bits give 8, and 24 bits give 16, of which 15 are pixels and one is padding.
    const std::size_t rowBytes = (kW * bits + 31) / 32 * 4;
    Bytes out(rowBytes * kH, 0);
    for (int r = 0; r < kH; ++r) {
        // Stored row 0 is the bottom of the picture unless the file is top-down: of three rows, r
        // = 0 takes picture row 2.
        const int y = topDown ? r : kH - 1 - r;
        unsigned char* row = out.data() + r * rowBytes;
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits < 8) {
                // The leftmost pixel sits in the highest bits. At 4 bits x = 0 is shifted by 4 and
                // x = 1 by 0; at 2 bits x = 3 is shifted by 8 - 2 - 6 = 0. The OR relies on the
                // zeroed buffer and on values that fit in `bits`, since a larger one would spill
                // into its neighbour.
                row[x * bits / 8] |= static_cast<unsigned char>(v << (8 - bits - x * bits % 8));
            } else {
                // Pixels of whole bytes go in low byte first, so for 24 bits the callback must
                // return blue in its lowest byte.
                for (unsigned k = 0; k < bits / 8; ++k)
                    row[x * bits / 8 + k] = static_cast<unsigned char>(v >> (8 * k));
            }
        }
    }
    return out;
}

// The mask keeps each index within the depth, as PackRows needs: 1 for 1 bit, 3 for 2 bits, 15 for
// 4 bits. At 8 bits, 15 leaves all the indices unchanged.
Bytes Indexed(unsigned bits, unsigned mask, bool topDown = false) {
    return PackRows(bits, topDown, [mask](int x, int y) { return kIndex[y][x] & mask; });
}

// Packs the primaries into the given masks (each channel all ones or all zeros).
Bytes Masked(unsigned bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t extra = 0) {
    // The last term fills the bits outside the colour masks with a pattern that changes by column:
    // multiplying by 0x55555555 gives all zeros at x = 0, 0xAAAAAAAA at x = 2 and all ones at x =
    // 3. A reader that lets alpha or unused bits into the colour shows a wrong pixel.
    return PackRows(bits, false, [=](int x, int y) {
        // One non-zero test per channel is enough because the primaries hold only 0 or 255. Each
        // set channel becomes its whole mask, which must widen back to 255 exactly.
        const COLORREF c = kPrimaries[kIndex[y][x]];
        return (c & 0xFF ? r : 0) | (c & 0xFF00 ? g : 0) | (c & 0xFF0000 ? b : 0) | (extra & (x * 0x55555555u));
    });
}

Bytes Rgb24(bool topDown) {
    return PackRows(24, topDown, [](int x, int y) {
        // 0x123456 has red 0x56 and turns into 0x563412, which PackRows writes low byte first as
        // 12 34 56.
        const COLORREF c = kPalette[kIndex[y][x]];
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16);  // stored blue, green, red
    });
}

// n may be at most 16, the length of kPalette.
std::vector<COLORREF> Palette(unsigned n) { return std::vector<COLORREF>(kPalette, kPalette + n); }

// Entries from 16 up are greys, i in each channel, so entry 255 is 0xFFFFFF. The test picture uses
// only indices 0 to 14; the rest make the palette complete for files that leave the colour count
// at 0.
std::vector<COLORREF> FullPalette(unsigned n) {
    std::vector<COLORREF> p = Palette(16);
    for (unsigned i = 16; i < n; ++i) p.push_back(i * 0x010101);
    return p;
}

// RLE data for 5 x 3 pictures (stored rows bottom-up) and what they show.
// RLE8: a run, an absolute stretch with its pad byte, end of row; a jump
// right, a run, a jump right and up; a run, end of picture.
const Bytes kRle8 = {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 0, 2, 5, 0, 2, 1, 1, 1, 7, 0, 1};
constexpr COLORREF K = 0;  // pixels the data jumps over are black, not palette colour 0
// Traced from the bottom row: two pixels of 1, then 2 3 4. In the middle row the jump (1, 0)
// leaves x = 0 black and the run puts 5 at x = 1 and 2, ending at x = 3. The jump (1, 1) from
// there lands at x = 4 of the top row, where the 7 goes.
const std::vector<COLORREF> kRle8Shows = {K,           K,           K,           K,           kPalette[7],
                                          K,           kPalette[5], kPalette[5], K,           K,
                                          kPalette[1], kPalette[1], kPalette[2], kPalette[3], kPalette[4]};
// RLE4: a run of alternating nibbles and an absolute stretch one pixel longer
// than the row (writers pad rows; the extra pixel is dropped), end of row; a
// three-pixel stretch, a jump, a run, end of picture.
const Bytes kRle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 3, 0x56, 0x70, 0, 2, 1, 1, 1, 0x80, 0, 1};
// The run of 3 with 0x12 gives 1 2 1, and the stretch 3 4 5 begins at x = 3, so its 5 falls at x =
// 5 and is dropped. After 5 6 7 in the middle row, the jump (1, 1) moves from x = 3 to x = 4 of
// the top row. Three nibbles fill two bytes, an even number, so no pad byte follows them.
const std::vector<COLORREF> kRle4Shows = {K,           K,           K,           K,           kPalette[8],
                                          kPalette[5], kPalette[6], kPalette[7], K,           K,
                                          kPalette[1], kPalette[2], kPalette[1], kPalette[3], kPalette[4]};

// A whole file in memory with the picture it must decode to. The name also serves as the file name
// given to the decoder and as the label in failure messages.
struct Variant {
    const char* name;
    Bytes file;
    std::vector<COLORREF> shows;  // top row first
};

// Each entry pairs its pixel packing with the matching expectation: the index mask of Indexed with
// that of Expected, or Masked with kPrimaries. LoadReadsTheFile picks the RLE8 entry by its
// position, 10 counted from 0, so new entries before it must move that number too.
std::vector<Variant> Variants() {
    const Bytes rgb24 = Rgb24(false);
    return {
        {"1 bit", MakeBmp({.bitCount = 1, .palette = Palette(2)}, Indexed(1, 1)), Expected(kPalette, 1)},
        {"2 bits", MakeBmp({.bitCount = 2, .colorsUsed = 4, .palette = Palette(4)}, Indexed(2, 3)),
         Expected(kPalette, 3)},
        {"4 bits", MakeBmp({.bitCount = 4, .colorsUsed = 16, .palette = Palette(16)}, Indexed(4, 15)),
         Expected(kPalette, 15)},
        {"8 bits, short palette", MakeBmp({.colorsUsed = 15, .palette = Palette(15)}, Indexed(8, 15)),
         Expected(kPalette, 15)},
        {"8 bits, full palette", MakeBmp({.palette = FullPalette(256)}, Indexed(8, 15)), Expected(kPalette, 15)},
        {"8 bits, top-down", MakeBmp({.height = -3, .palette = FullPalette(256)}, Indexed(8, 15, true)),
         Expected(kPalette, 15)},
        {"8 bits, OS/2 core header", MakeBmp({.headerSize = 12, .palette = FullPalette(256)}, Indexed(8, 15)),
         Expected(kPalette, 15)},
        {"4 bits, OS/2 core header", MakeBmp({.headerSize = 12, .bitCount = 4, .palette = Palette(16)}, Indexed(4, 15)),
         Expected(kPalette, 15)},
        {"8 bits, V4 header", MakeBmp({.headerSize = 108, .colorsUsed = 16, .palette = Palette(16)}, Indexed(8, 15)),
         Expected(kPalette, 15)},
        {"8 bits, V5 header", MakeBmp({.headerSize = 124, .colorsUsed = 16, .palette = Palette(16)}, Indexed(8, 15)),
         Expected(kPalette, 15)},
        {"RLE8", MakeBmp({.compression = 1, .colorsUsed = 16, .palette = Palette(16)}, kRle8), kRle8Shows},
        {"RLE4", MakeBmp({.bitCount = 4, .compression = 2, .palette = Palette(16)}, kRle4), kRle4Shows},
        {"16 bits, 5-5-5 by default", MakeBmp({.bitCount = 16}, Masked(16, 0x7C00, 0x03E0, 0x001F)),
         Expected(kPrimaries, 15)},
        {"16 bits, 5-6-5 bit fields",
         MakeBmp({.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                 Masked(16, 0xF800, 0x07E0, 0x1F)),
         Expected(kPrimaries, 15)},
        {"16 bits, 1-5-5-5 alpha bit fields",
         MakeBmp({.bitCount = 16, .compression = 6, .masks = {0x7C00, 0x03E0, 0x001F, 0x8000}},
                 Masked(16, 0x7C00, 0x03E0, 0x001F, 0x8000)),
         Expected(kPrimaries, 15)},
        {"16 bits, 5-6-5 in a V5 header",
         MakeBmp({.headerSize = 124, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                 Masked(16, 0xF800, 0x07E0, 0x1F)),
         Expected(kPrimaries, 15)},
        {"24 bits", MakeBmp({.bitCount = 24}, rgb24), Expected(kPalette, 15)},
        {"24 bits, top-down", MakeBmp({.height = -3, .bitCount = 24}, Rgb24(true)), Expected(kPalette, 15)},
        {"24 bits with a palette", MakeBmp({.bitCount = 24, .colorsUsed = 3, .palette = Palette(3)}, rgb24),
         Expected(kPalette, 15)},
        {"24 bits, V4 header", MakeBmp({.headerSize = 108, .bitCount = 24}, rgb24), Expected(kPalette, 15)},
        {"32 bits, unused byte set", MakeBmp({.bitCount = 32}, Masked(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
         Expected(kPrimaries, 15)},
        {"32 bits, unusual channel order",
         MakeBmp({.bitCount = 32, .compression = 3, .masks = {0xFF00, 0xFF0000, 0xFF000000}},
                 Masked(32, 0xFF00, 0xFF0000, 0xFF000000)),
         Expected(kPrimaries, 15)},
        {"32 bits with alpha, V5 header",
         MakeBmp({.headerSize = 124, .bitCount = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                 Masked(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
         Expected(kPrimaries, 15)},
        {"32 bits, alpha bit fields, 56-byte header",
         MakeBmp({.headerSize = 56, .bitCount = 32, .compression = 6, .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                 Masked(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000)),
         Expected(kPrimaries, 15)},
    };
}

::testing::AssertionResult Shows(const Surface& s, int w, int h, const std::vector<COLORREF>& pixels) {
    // The size comes first, since the loops below read the surface and the expected pixels by the
    // given width and height. The comparison stops at the first wrong pixel and reports its place
    // and both values.
    if (s.width != w || s.height != h) return ::testing::AssertionFailure() << "size " << s.width << " x " << s.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ReadPixel(s, x, y) != pixels[y * w + x])
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << ReadPixel(s, x, y) << ", expected " << pixels[y * w + x];
    return ::testing::AssertionSuccess();
}

// A surface that a failed load must leave exactly as it was.
Surface Previous() {
    // The size, pixels, copy mode and version are all set apart from an empty surface, so a load
    // that clears or half-fills its target is noticed. The version is set last, so it is 7
    // whatever the calls above do to it.
    Surface s = CreateSurface(2, 2);
    WritePixel(s, 0, 0, 0x111111);
    WritePixel(s, 1, 1, 0x222222);
    SetCopyMode(s, SRCINVERT);
    s.version = 7;
    return s;
}

::testing::AssertionResult Untouched(const Surface& s) {
    // Compares with a freshly built copy, so every test that calls this has to start its surface
    // from Previous() and make no change of its own to it.
    const Surface p = Previous();
    if (s.width != p.width || s.height != p.height || s.pixels != p.pixels || s.copyMode != p.copyMode ||
        s.version != p.version)
        return ::testing::AssertionFailure() << "the surface changed";
    return ::testing::AssertionSuccess();
}

TEST(BmpReadTest, EveryVariantShowsThePicture) {
    for (const Variant& v : Variants()) {
        // Starting from a 2 x 2 surface with a copy mode and a version makes each load replace
        // something. A successful load must resize and refill the surface and raise its version,
        // yet keep the copy mode.
        Surface s = Previous();
        ASSERT_NO_THROW(DecodeBitmap(s, v.file.data(), v.file.size(), v.name)) << v.name;
        EXPECT_TRUE(Shows(s, kW, kH, v.shows)) << v.name;
        EXPECT_EQ(s.copyMode, SRCINVERT) << v.name;
        EXPECT_GT(s.version, 7u) << v.name;
    }
}

TEST(BmpReadTest, NarrowChannelsWidenToFullRange) {
    // One 16-bit 5-6-5 pixel per case: red, green and blue at the given values.
    struct Case {
        std::uint32_t r5, g6, b5;
        COLORREF shows;
    };
    // The widened values are rounded, not cut. Red 16 of 31 is 131.6 and becomes 132 (0x84), green
    // 32 of 63 is 129.5 and becomes 130 (0x82), blue 1 of 31 is 8.2 and becomes 8: together
    // 0x088284 with blue in the high byte. Shifting alone would give 0x80 for red and never reach
    // 0xFF at full scale.
    const Case cases[] = {
        {0, 0, 0, 0x000000},
        {31, 63, 31, 0xFFFFFF},
        {16, 32, 1, 0x088284},
        {1, 1, 30, 0xF70408},
    };
    for (const Case& c : cases) {
        // The pixel takes two bytes; the other two pad the row to 4.
        Bytes pixel = {0, 0, 0, 0};
        Put16(pixel, 0, c.r5 << 11 | c.g6 << 5 | c.b5);
        const Bytes file = MakeBmp(
            {.width = 1, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}, pixel);
        Surface s;
        DecodeBitmap(s, file.data(), file.size(), "one.bmp");
        EXPECT_EQ(ReadPixel(s, 0, 0), c.shows) << c.r5 << " " << c.g6 << " " << c.b5;
    }
}

// The file is built only when the test asks for it. The functions hold copies of their base file,
// so they stay valid after Damages() has returned.
struct Damage {
    const char* name;
    std::function<Bytes()> file;
};

// Works on its own copy, so one base file serves many cases and no damage carries over to the
// next.
Bytes Changed(Bytes b, const std::function<void(Bytes&)>& change) {
    change(b);
    return b;
}

// Each case breaks one rule in a file that is otherwise well formed, so that a refusal can be put
// down to that rule.
std::vector<Damage> Damages() {
    // The palette starts at 54 and the pixels at 54 + 16 * 4 = 118. A count of 17 colours would
    // therefore reach to 122, into the pixels, and 16 is the first index without a colour.
    const Bytes pal8 = MakeBmp({.colorsUsed = 16, .palette = Palette(16)}, Indexed(8, 15));
    // The three masks occupy bytes 54 to 65, so the case that keeps 60 bytes ends in the middle of
    // the green one.
    const Bytes rgb16 = MakeBmp({.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                                Masked(16, 0xF800, 0x07E0, 0x1F));
    // The RLE cases are measured against 5 x 3 pixels and 16 colours: a jump of 6 right or 4 up
    // leaves the picture, a run of 9 passes the 8 pixels of a padded row, three row ends lead to a
    // fourth row, and index 20 has no colour.
    const Header rle8{.compression = 1, .colorsUsed = 16, .palette = Palette(16)};
    auto rle8With = [rle8](Bytes data) { return [rle8, data] { return MakeBmp(rle8, data); }; };
    auto pal8With = [pal8](std::function<void(Bytes&)> f) { return [pal8, f] { return Changed(pal8, f); }; };
    // Only the declared masks change; the pixel data stays valid 5-6-5. 0x0FE0 shares bit 11 with
    // 0xF800, 0x0015 has gaps between its bits, and 0x1F800 needs a 17th bit.
    auto rgb16Masks = [](std::vector<std::uint32_t> m) {
        return
            [m] { return MakeBmp({.bitCount = 16, .compression = 3, .masks = m}, Masked(16, 0xF800, 0x07E0, 0x1F)); };
    };
    return {
        {"empty file", [] { return Bytes{}; }},
        {"not a BMP", pal8With([](Bytes& b) { b[0] = 'P'; })},
        {"unknown header size", pal8With([](Bytes& b) { Put32(b, 14, 20); })},
        {"file ends in the header", pal8With([](Bytes& b) { b.resize(30); })},
        {"zero width", pal8With([](Bytes& b) { Put32(b, 18, 0); })},
        {"negative width", pal8With([](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-5)); })},
        {"zero height", pal8With([](Bytes& b) { Put32(b, 22, 0); })},
        {"absurd size", pal8With([](Bytes& b) {
             // The product is 10,000,000,000 pixels, more than 32 bits can count, so a size check
             // done in 32-bit arithmetic would wrap round to a smaller number.
             Put32(b, 18, 100000);
             Put32(b, 22, 100000);
         })},
        {"most negative height", pal8With([](Bytes& b) { Put32(b, 22, 0x80000000u); })},
        {"two planes", pal8With([](Bytes& b) { Put16(b, 26, 2); })},
        {"7 bits per pixel", pal8With([](Bytes& b) { Put16(b, 28, 7); })},
        {"JPEG inside", pal8With([](Bytes& b) { Put32(b, 30, 4); })},
        {"unknown compression", pal8With([](Bytes& b) { Put32(b, 30, 9); })},
        {"RLE4 on 8 bits", pal8With([](Bytes& b) { Put32(b, 30, 2); })},
        {"pixel offset past the end", pal8With([](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size())); })},
        {"pixel offset inside the header", pal8With([](Bytes& b) { Put32(b, 10, 40); })},
        {"palette larger than its room", pal8With([](Bytes& b) { Put32(b, 46, 17); })},
        {"huge palette count", pal8With([](Bytes& b) { Put32(b, 46, 0xFFFFFFFFu); })},
        {"pixels cut short", pal8With([](Bytes& b) { b.pop_back(); })},
        {"colour index beyond the palette", pal8With([](Bytes& b) { b[Get32(b, 10) + 2] = 16; })},
        {"bit fields on 24 bits",
         [] {
             // The masks themselves are sound for three bytes; it is the pairing that is refused,
             // as bit fields belong to 16 and 32 bits per pixel.
             return MakeBmp({.bitCount = 24, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}}, Rgb24(false));
         }},
        {"bit masks overlap", rgb16Masks({0xF800, 0x0FE0, 0x001F})},
        {"bit mask not contiguous", rgb16Masks({0xF800, 0x07E0, 0x0015})},
        {"bit mask wider than the pixel", rgb16Masks({0x1F800, 0x07E0, 0x001F})},
        {"no bit masks at all", rgb16Masks({0, 0, 0})},
        {"bit masks cut off", [rgb16] { return Bytes(rgb16.begin(), rgb16.begin() + 60); }},
        {"RLE without an end mark", rle8With({2, 1, 0, 0, 2, 1, 0, 0, 2, 1})},
        {"RLE jumps outside", rle8With({0, 2, 6, 0, 0, 1})},
        {"RLE jumps below the last row", rle8With({0, 2, 0, 4, 0, 1})},
        {"RLE jump that goes nowhere", rle8With({0, 2, 0, 0, 0, 1})},
        {"RLE run past the row's padding", rle8With({9, 1, 0, 1})},
        {"RLE runs past the last row", rle8With({0, 0, 0, 0, 0, 0, 2, 1, 0, 1})},
        {"RLE stretch cut by the end of the file", rle8With({0, 5, 1, 2})},
        {"RLE jump cut by the end of the file", rle8With({0, 2, 1})},
        {"RLE index beyond the palette", rle8With({2, 20, 0, 1})},
        {"RLE stored top-down",
         [rle8] {
             // The data is the same that loads in the RLE8 variant, so the negative height is the
             // only thing wrong: compressed bitmaps are stored bottom-up.
             Header h = rle8;
             h.height = -3;
             return MakeBmp(h, kRle8);
         }},
    };
}

TEST(BmpReadTest, DamagedFilesAreRefusedAndTheSurfaceKept) {
    for (const Damage& d : Damages()) {
        const Bytes file = d.file();
        Surface s = Previous();
        try {
            DecodeBitmap(s, file.data(), file.size(), "bmp/damaged.bmp");
            // Reached only if the decoder accepted the file. The failure does not end the test, so
            // the remaining cases still run; the check below then also reports the changed
            // surface.
            ADD_FAILURE() << d.name << ": accepted";
        } catch (const BitmapError& e) {
            // The message must hold the name passed in, within quotes, so that a user can tell
            // which file was refused.
            EXPECT_NE(std::string(e.what()).find("\"bmp/damaged.bmp\""), std::string::npos)
                << d.name << ": " << e.what();
        }
        EXPECT_TRUE(Untouched(s)) << d.name;
    }
}

// A file cut anywhere is missing something it needs.
TEST(BmpReadTest, EveryTruncationIsRefused) {
    // Every length from 0 to one byte short is tried. This includes cuts that lose no visible
    // pixel, such as the padding byte that ends a 24-bit file or the last byte of an RLE end mark.
    for (const Variant& v : Variants())
        for (std::size_t n = 0; n < v.file.size(); ++n) {
            const Bytes cut(v.file.begin(), v.file.begin() + n);  // its own allocation, so a sanitizer sees overreads
            Surface s = Previous();
            EXPECT_THROW(DecodeBitmap(s, cut.data(), cut.size(), "cut.bmp"), BitmapError) << v.name << " cut to " << n;
            ASSERT_TRUE(Untouched(s)) << v.name << " cut to " << n;
        }
}

// Random damage either loads a whole picture or is refused with BitmapError;
// run under the sanitizers this also shows no read strays outside the file.
// The width and height are left alone: sizes have their own cases above, and a
// sparse RLE file may rightly claim millions of pixels, which only costs time here.
TEST(BmpReadTest, RandomDamageLoadsOrIsRefused) {
    // The seed is fixed and the standard defines this generator's sequence, so a failure comes
    // back with the same bytes on each run.
    std::mt19937 random(12345);
    for (const Variant& v : Variants())
        for (int round = 0; round < 400; ++round) {
            Bytes file = v.file;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < changes; ++k) {
                // Mostly the headers, where a changed byte does the most harm.
                std::size_t at = random() % 2 ? random() % 70 : random() % file.size();
                // Bytes 18 to 25 hold the width and height in all headers but the core one. A hit
                // there moves on by 8 to bytes 26 to 33, where planes, bit count and compression
                // lie: 18 becomes 26 and 25 becomes 33.
                if (at >= 18 && at < 26) at += 8;
                // About a third of the writes store 0xFF, which gives very large counts and
                // offsets and sets sign bits; the others store a random byte.
                file[at % file.size()] = static_cast<unsigned char>(random() % 3 == 0 ? 0xFF : random());
            }
            Surface s = Previous();
            try {
                DecodeBitmap(s, file.data(), file.size(), "noise.bmp");
                // An accepted file must give a complete surface, one value per pixel, with the top
                // byte of each COLORREF zero, so no alpha or unused byte has got in.
                ASSERT_EQ(s.pixels.size(), static_cast<std::size_t>(s.width) * s.height) << v.name;
                ASSERT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](COLORREF c) { return c >> 24 == 0; }))
                    << v.name;
            } catch (const BitmapError&) {
                ASSERT_TRUE(Untouched(s)) << v.name;
            }
        }
}

// Writers encode the stored row with its padding: ImageMagick's RLE8 rows run on to
// the next multiple of 4 pixels. A row's data may reach the end of its padded stored
// width (4 pixels for RLE8, 8 for RLE4), the extra pixels dropped; one pixel more is
// refused, as is a run far past the row (which once walked thousands of pixels).
TEST(BmpReadTest, RleRowsMayRunIntoTheirPaddingAndNoFurther) {
    struct Case {
        std::uint32_t bits;
        std::int32_t width;
        std::int32_t padded;  // the stored row's width in pixels
    };
    // Both paddings come from rows of whole 4-byte words: that is 4 pixels of 8 bits or 8 pixels
    // of 4 bits. Width 5 at 8 bits thus pads to 8, and width 9 at 4 bits to 16. Widths that are
    // already a multiple leave no spare pixels at all.
    const Case cases[] = {{8, 1, 4}, {8, 2, 4}, {8, 3, 4}, {8, 4, 4}, {8, 5, 8},  {8, 30, 32},
                          {4, 1, 8}, {4, 3, 8}, {4, 7, 8}, {4, 8, 8}, {4, 9, 16}, {4, 30, 32}};
    for (const Case& c : cases)
        for (const bool stretch : {false, true})
            for (const std::int32_t extra : {0, 1}) {
                // With extra 0 the mark ends exactly at the padded width and must load; with 1 it
                // is a single pixel too long and must be refused.
                const std::int32_t n = c.padded + extra;
                // One mark of n pixels: a run of colour 1, or a stretch stored as it is.
                Bytes data;
                // A stretch cannot be shorter than 3, because after a zero byte the values 0, 1
                // and 2 mean end of row, end of picture and jump.
                if (stretch && n >= 3) {
                    // At 4 bits two pixels share a byte, rounded up: 9 pixels need 5 bytes.
                    const std::size_t bytes = c.bits == 8 ? n : (n + 1) / 2;
                    data = {0, static_cast<unsigned char>(n)};
                    // A stretch is filled up to an even number of bytes, so those 5 become 6. The
                    // filler repeats the pixel byte; 0x11 is colour 1 in both nibbles.
                    data.insert(data.end(), bytes + bytes % 2, c.bits == 8 ? 1 : 0x11);
                } else {
                    data = {static_cast<unsigned char>(n), static_cast<unsigned char>(c.bits == 8 ? 1 : 0x11)};
                }
                // The end-of-picture mark. Without it even the rows of the right length would be
                // refused.
                data.insert(data.end(), {0, 1});
                // The colour count stays 0 although only two colours are stored. Such a file has
                // to load as long as its pixels use just those two.
                const Header h{.width = c.width,
                               .height = 1,
                               .bitCount = c.bits,
                               .compression = c.bits == 8 ? 1u : 2u,
                               .palette = Palette(2)};
                const Bytes file = MakeBmp(h, data);
                const std::string label = "RLE" + std::to_string(c.bits) + ", width " + std::to_string(c.width) +
                                          (stretch ? ", stretch of " : ", run of ") + std::to_string(n);
                Surface s = Previous();
                if (extra == 0) {
                    ASSERT_NO_THROW(DecodeBitmap(s, file.data(), file.size(), "padded.bmp")) << label;
                    // All the visible pixels are colour 1 and the width is the one from the
                    // header, not the padded one.
                    EXPECT_TRUE(Shows(s, c.width, 1, std::vector<COLORREF>(c.width, kPalette[1]))) << label;
                } else {
                    try {
                        DecodeBitmap(s, file.data(), file.size(), "padded.bmp");
                        ADD_FAILURE() << label << ": accepted";
                    } catch (const BitmapError& e) {
                        // Checking the text makes sure that the row's length was the reason, and
                        // not some other fault in the made-up file.
                        EXPECT_NE(std::string(e.what()).find("past the end of stored row 0"), std::string::npos)
                            << label << ": " << e.what();
                    }
                    EXPECT_TRUE(Untouched(s)) << label;
                }
            }

    // 144 bytes putting 10,200 pixels on a 30-pixel row.
    Bytes runs;
    // Forty runs of 255 pixels make the 10,200. Their 80 bytes and the end mark, after 54 bytes of
    // headers and 8 of palette, add up to the 144.
    for (int k = 0; k < 40; ++k) runs.insert(runs.end(), {255, 1});
    runs.insert(runs.end(), {0, 1});
    const Bytes flood = MakeBmp({.width = 30, .height = 1, .compression = 1, .palette = Palette(2)}, runs);
    Surface s = Previous();
    EXPECT_THROW(DecodeBitmap(s, flood.data(), flood.size(), "flood.bmp"), BitmapError);
    EXPECT_TRUE(Untouched(s));
}

// Each test gets a folder of its own, removed afterwards.
class BmpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("kvadrel-bmp-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was stopped before TearDown can have left a folder of this name; its
        // files would upset the checks on the listing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static void Write(const std::string& path, const Bytes& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read right after. An existing file is emptied first.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static Bytes Read(const std::string& path) {
        // A file that cannot be opened reads as empty.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Folder iteration has no fixed order, so the names are sorted to compare with a plain
        // list. Hidden files are listed too, so a leftover temporary would show.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(BmpFileTest, LoadReadsTheFile) {
    // Copied out of the list, because the vector that Variants() returns is gone at the end of
    // this statement.
    const Variant v = Variants()[10];  // RLE8
    Write(Path("stage.bmp"), v.file);
    Surface s = Previous();
    LoadBitmapFile(s, Path("stage.bmp"));
    EXPECT_TRUE(Shows(s, kW, kH, v.shows));
}

TEST_F(BmpFileTest, LoadOfAFileThatCannotBeReadNamesItAndTheReason) {
    struct Case {
        std::string path;
        const char* reason;
    };
    // Serves two cases: three bytes are too short for a bitmap, and a path that goes on below a
    // plain file cannot be opened.
    Write(Path("file"), {1, 2, 3});
    // Nothing writes to the pipe: opening it must not wait for a writer.
    const LonelyFifo fifo(Path("pipe.bmp"));
    // The first and third reasons are the system's own error texts, the others are the loader's.
    // /dev/zero would supply bytes without end, so a loader that reads until the end of the file
    // would never return from it.
    const Case cases[] = {
        {Path("missing.bmp"), "No such file"},
        {dir.string(), "not a regular file (it is a folder)"},
        {Path("file") + "/inside.bmp", "Not a directory"},
        {Path("file"), "too short"},
        {fifo.Path(), "not a regular file (it is a named pipe)"},
        {"/dev/zero", "not a regular file (it is a device)"},
        {"/dev/null", "not a regular file (it is a device)"},
    };
    for (const Case& c : cases) {
        Surface s = Previous();
        try {
            LoadBitmapFile(s, c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const BitmapError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        EXPECT_TRUE(Untouched(s)) << c.path;
    }
}

// How many bytes this process has read so far, or -1 where the system does not say.
long long BytesReadSoFar() {
    // The file consists of lines such as "rchar: 1234". That counter includes reads served from
    // the cache, so it grows with what is asked for, not with what comes from the disk.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// A file far too large, or one that does not start like a bitmap, is refused
// without being read through: here sparse files, which cost nothing to make.
TEST_F(BmpFileTest, LargeOrForeignFilesAreRefusedWithoutReadingThem) {
    // Without the counter the test could not tell a quick refusal from a full read.
    if (BytesReadSoFar() < 0) GTEST_SKIP() << "/proc/self/io does not say how much this process reads";
    struct Case {
        const char* name;
        std::uintmax_t size;
        const char* reason;
    };
    // 300 MiB is over the size limit and is refused for that. 200 MiB is under it, so that file
    // has to be refused for its first bytes, which are zeros where "BM" should stand.
    const Case cases[] = {
        {"huge.bmp", std::uintmax_t{300} << 20, "the file is 300 MiB, larger than 257 MiB"},
        {"zeros.bmp", std::uintmax_t{200} << 20, "it is not a BMP file"},
    };
    for (const Case& c : cases) {
        Write(Path(c.name), {});
        // Growing the empty file leaves a hole that reads as zeros and takes up next to no disk
        // space.
        fs::resize_file(Path(c.name), c.size);
        Surface s = Previous();
        const long long before = BytesReadSoFar();
        try {
            LoadBitmapFile(s, Path(c.name));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const BitmapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Under 1 MiB is allowed in all, which leaves room for a look at the header and for
        // reading the counter itself.
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20) << c.name;
        EXPECT_TRUE(Untouched(s)) << c.name;
        fs::remove(Path(c.name));
    }
}

TEST_F(BmpFileTest, SaveWritesAnUncompressed24BitFile) {
    Surface s = CreateSurface(3, 2);
    // 0x3FFFF is red 255, green 255, blue 3. The values are mostly unequal in their channels, so a
    // wrong byte order cannot pass.
    const COLORREF values[2][3] = {{0x000001, 0x3FFFF, 0xFFFFFF}, {0xABCDEF, 0x000000, 0x800080}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) WritePixel(s, x, y, values[y][x]);
    SaveBitmapFile(s, Path("out.bmp"));
    const Bytes b = Read(Path("out.bmp"));
    const std::size_t rowBytes = 12;  // 9 bytes of pixels padded to 4
    ASSERT_EQ(b.size(), 54 + 2 * rowBytes);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Get32(b, 2), b.size());
    EXPECT_EQ(Get32(b, 10), 54u);
    EXPECT_EQ(Get32(b, 14), 40u);
    EXPECT_EQ(Get32(b, 18), 3u);
    // A positive height means that the bottom row is stored first.
    EXPECT_EQ(Get32(b, 22), 2u);  // bottom-up
    EXPECT_EQ(b[26] | b[27] << 8, 1);
    EXPECT_EQ(b[28] | b[29] << 8, 24);
    EXPECT_EQ(Get32(b, 30), 0u);
    for (int y = 0; y < 2; ++y) {
        // Picture row 1 therefore starts at 54 and row 0 at 66.
        const std::size_t row = 54 + (1 - y) * rowBytes;
        for (int x = 0; x < 3; ++x) {
            const COLORREF v = values[y][x];
            EXPECT_EQ(b[row + 3 * x], v >> 16 & 0xFF) << x << ", " << y;  // blue first
            EXPECT_EQ(b[row + 3 * x + 1], v >> 8 & 0xFF) << x << ", " << y;
            EXPECT_EQ(b[row + 3 * x + 2], v & 0xFF) << x << ", " << y;
        }
        // The three filler bytes of each row must be zero, not leftover memory.
        for (std::size_t pad = 9; pad < rowBytes; ++pad) EXPECT_EQ(b[row + pad], 0) << y;
    }
}

TEST_F(BmpFileTest, SavedValuesLoadBackExactly) {
    Surface s = CreateSurface(30, 71);  // the stage image's size
    std::mt19937 random(7);
    // Limited to 24 bits because the file keeps three bytes per pixel; a set top byte could not
    // come back.
    for (COLORREF& c : s.pixels) c = random() & 0xFFFFFF;
    WritePixel(s, 4, 70, 0x3FFFF);
    SaveBitmapFile(s, Path("stages.bmp"));
    // The target starts at another size, so the load has to resize it.
    Surface back = Previous();
    LoadBitmapFile(back, Path("stages.bmp"));
    EXPECT_EQ(ReadPixel(back, 4, 70), 0x3FFFFu);
    EXPECT_EQ(back.width, 30);
    EXPECT_EQ(back.height, 71);
    EXPECT_EQ(back.pixels, s.pixels);
}

TEST_F(BmpFileTest, An8BitFileBecomesA24BitSurfaceAndFile) {
    const Bytes pal8 = MakeBmp({.palette = FullPalette(256)}, Indexed(8, 15));
    Write(Path("in.bmp"), pal8);
    Surface s;
    LoadBitmapFile(s, Path("in.bmp"));
    SaveBitmapFile(s, Path("out.bmp"));
    const Bytes out = Read(Path("out.bmp"));
    ASSERT_GE(out.size(), 54u);
    // The low byte of the bit count, which the size check above makes sure exists.
    EXPECT_EQ(out[28], 24);
    Surface back;
    LoadBitmapFile(back, Path("out.bmp"));
    EXPECT_TRUE(Shows(back, kW, kH, Expected(kPalette, 15)));
}

TEST_F(BmpFileTest, SaveReplacesAnOlderFileAndLeavesNothingElse) {
    // Ten bytes that are no bitmap: if the save left them in place, the load below would fail.
    Write(Path("stages.bmp"), Bytes(10, 'x'));
    Surface s = CreateSurface(4, 4);
    WritePixel(s, 1, 1, 0x123456);
    SaveBitmapFile(s, Path("stages.bmp"));
    Surface back;
    LoadBitmapFile(back, Path("stages.bmp"));
    EXPECT_EQ(back.pixels, s.pixels);
    EXPECT_EQ(Listing(), std::vector<std::string>{"stages.bmp"});
}

TEST_F(BmpFileTest, SaveThroughALinkReplacesTheFileItPointsTo) {
    Write(Path("real.bmp"), Bytes(10, 'x'));
    fs::create_symlink(Path("real.bmp"), Path("link.bmp"));
    Surface s = CreateSurface(2, 2);
    SaveBitmapFile(s, Path("link.bmp"));
    EXPECT_TRUE(fs::is_symlink(Path("link.bmp")));
    // Two pixels take 6 bytes, padded to 8, for each of two rows: 70 bytes in place of the old 10.
    EXPECT_EQ(Read(Path("real.bmp")).size(), 54u + 2 * 8);
}

// A link whose file does not exist yet is saved through: the file it names is
// created and the link stays a link, also at the end of a chain of links and for
// links relative to their own folder.
TEST_F(BmpFileTest, SaveThroughADanglingLinkCreatesTheFileItNames) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string save;                                        // the link saved to
        std::string made;                                        // the file that must appear
    };
    fs::create_directory(dir / "sub");
    // A relative link counts from the folder it lies in, not from the working directory:
    // "../made-b.bmp" in sub names a file beside sub, while "made-c.bmp" there stays inside it.
    // The chain mixes both kinds, going from a relative link to an absolute one.
    const Case cases[] = {
        {"absolute", {{"a.bmp", Path("made-a.bmp")}}, "a.bmp", "made-a.bmp"},
        {"relative, in a folder", {{"sub/b.bmp", "../made-b.bmp"}}, "sub/b.bmp", "made-b.bmp"},
        {"relative, same folder", {{"sub/c.bmp", "made-c.bmp"}}, "sub/c.bmp", "sub/made-c.bmp"},
        {"a chain", {{"d1.bmp", "sub/d2.bmp"}, {"sub/d2.bmp", Path("made-d.bmp")}}, "d1.bmp", "made-d.bmp"},
    };
    Surface s = CreateSurface(3, 2);
    WritePixel(s, 2, 1, 0xABCDEF);
    for (const Case& c : cases) {
        for (const auto& [link, to] : c.links) fs::create_symlink(to, Path(link));
        SaveBitmapFile(s, Path(c.save));
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(Path(link))) << c.name << ": " << link;
            // The text inside the link must be unchanged too, so rewriting it to point elsewhere
            // does not pass.
            EXPECT_EQ(fs::read_symlink(Path(link)), to) << c.name;
        }
        // symlink_status does not follow links, so the new file must itself be a regular file and
        // not one more link.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Path(c.made)))) << c.name;
        Surface back;
        LoadBitmapFile(back, Path(c.made));
        EXPECT_EQ(back.pixels, s.pixels) << c.name;
    }
}

TEST_F(BmpFileTest, SaveThroughALinkLoopIsRefusedAndChangesNothing) {
    fs::create_symlink("b.bmp", Path("a.bmp"));
    fs::create_symlink("a.bmp", Path("b.bmp"));
    fs::create_symlink("self.bmp", Path("self.bmp"));
    // Here the loop is in the folder part of the path, so looking only at the last name, x.bmp,
    // would not find it.
    fs::create_symlink("round", Path("round"));  // a folder that is a loop
    const Surface s = CreateSurface(2, 2);
    for (const std::string& path : {Path("a.bmp"), Path("self.bmp"), Path("round") + "/x.bmp"}) {
        try {
            SaveBitmapFile(s, path);
            ADD_FAILURE() << path << " saved";
        } catch (const BitmapError& e) {
            const std::string message = e.what();
            // The message must give the path as the caller passed it, not a link reached on the
            // way.
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("loop"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(fs::read_symlink(Path("a.bmp")), "b.bmp");
    EXPECT_EQ(fs::read_symlink(Path("b.bmp")), "a.bmp");
    EXPECT_EQ(fs::read_symlink(Path("self.bmp")), "self.bmp");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "b.bmp", "round", "self.bmp"}));
}

// Replacing a file in one step gives the saved name a new file: another hard link
// to the old file keeps the old contents.
TEST_F(BmpFileTest, SaveSplitsAHardLink) {
    Write(Path("stages.bmp"), Bytes(10, 'x'));
    fs::create_hard_link(Path("stages.bmp"), Path("other.bmp"));
    SaveBitmapFile(CreateSurface(2, 2), Path("stages.bmp"));
    EXPECT_EQ(Read(Path("stages.bmp")).size(), 54u + 2 * 8);
    EXPECT_EQ(Read(Path("other.bmp")), Bytes(10, 'x'));
    // Down from 2 to 1: the old file has lost the name stages.bmp, which now belongs to the new
    // one.
    EXPECT_EQ(fs::hard_link_count(Path("other.bmp")), 1u);
}

TEST_F(BmpFileTest, SaveThatCannotCreateItsFileNamesItAndChangesNothing) {
    Write(Path("file"), Bytes(5, 'x'));
    fs::create_directory(Path("folder.bmp"));
    const Surface s = CreateSurface(2, 2);
    // The two paths fail for different reasons: in the first a plain file stands where a folder is
    // needed, in the second a folder already has the name to be saved.
    for (const std::string& path : {Path("file") + "/out.bmp", Path("folder.bmp")}) {
        try {
            SaveBitmapFile(s, path);
            ADD_FAILURE() << path << " saved";
        } catch (const BitmapError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Read(Path("file")), Bytes(5, 'x'));
    EXPECT_TRUE(fs::is_directory(Path("folder.bmp")));
    // Nothing may be left inside the folder either; the listing only covers the level above.
    EXPECT_TRUE(fs::is_empty(Path("folder.bmp")));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"file", "folder.bmp"}));
}

// A save that fails half-way (here: the file size limit stops the write, which
// works even for root) must leave the old file whole and no temporary behind.
TEST_F(BmpFileTest, SaveThatFailsWhileWritingKeepsTheOldFile) {
    const Bytes old = MakeBmp({.bitCount = 24}, Rgb24(false));
    Write(Path("stages.bmp"), old);
    // Rows of 600 bytes, 200 of them, plus 54 bytes of headers.
    Surface big = CreateSurface(200, 200);  // 120 KB, over the limit below
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again without special rights.
    small.rlim_cur = 16 * 1024;
    // Writing past the limit sends SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return an error, which is the failure wanted here.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        SaveBitmapFile(big, Path("stages.bmp"));
    } catch (const BitmapError& e) {
        // The message is only kept for now. It is checked once the limit and the signal handler
        // are back, so reporting a failure is not held to the small limit.
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // If the save had succeeded the message would be empty, and this check fails then as well.
    EXPECT_NE(message.find("\"" + Path("stages.bmp") + "\""), std::string::npos) << "message: " << message;
    EXPECT_EQ(Read(Path("stages.bmp")), old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"stages.bmp"});
}

TEST_F(BmpFileTest, SaveOfAnEmptySurfaceIsRefused) {
    Write(Path("stages.bmp"), Bytes(10, 'x'));
    // A surface without width or height has no valid file, as the reader refuses zero sizes. The
    // refusal has to come before the old file is touched.
    EXPECT_THROW(SaveBitmapFile(Surface{}, Path("stages.bmp")), BitmapError);
    EXPECT_EQ(Read(Path("stages.bmp")), Bytes(10, 'x'));
}

}  // namespace
