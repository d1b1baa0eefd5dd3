// LoadBitmapFile and DecodeBitmap: our own BMP reader. It reads what common tools
// write (1, 2, 4, 8, 16, 24 and 32 bits per pixel, palettes, bit fields, RLE4 and
// RLE8, both row orders, the OS/2 core header and the Windows headers up to V5) and
// refuses anything it cannot read exactly, without ever reading outside the file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "draw/bmp_file.h"
#include "files/files.h"

namespace {

// The largest picture we accept: far beyond any art, small enough to allocate.
constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;
// Room for such a picture at 32 bits per pixel, plus headers.
constexpr std::uint64_t kMaxFileBytes = kMaxPixels * 4 + (std::uint64_t{1} << 20);

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6;

[[noreturn]] void Refuse(const std::string& name, const std::string& what, bool foreign = false) {
    throw ContentError("Cannot read \"" + name + "\" as a bitmap: " + what, what, foreign);
}

std::string Str(std::uint64_t v) { return std::to_string(v); }

// Everything the header says about the pixels.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    std::uint32_t bitCount = 0, compression = kRgb;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::size_t pixelOffset = 0;
    std::array<COLORREF, 256> palette{};
    std::uint32_t paletteCount = 0;
};

class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size, const std::string& name)
        : data_(data), size_(size), name_(name) {}
    std::size_t Size() const { return size_; }
    const std::string& Name() const { return name_; }
    // True when [at, at + n) lies inside the file.
    bool Has(std::uint64_t at, std::uint64_t n) const { return at <= size_ && n <= size_ - at; }
    unsigned char U8(std::size_t at) const { return data_[at]; }
    std::uint32_t U16(std::size_t at) const { return data_[at] | data_[at + 1] << 8; }
    std::uint32_t U32(std::size_t at) const {
        return data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16 | static_cast<std::uint32_t>(data_[at + 3]) << 24;
    }
    const unsigned char* At(std::size_t at) const { return data_ + at; }

private:
    const unsigned char* data_;
    std::size_t size_;
    const std::string& name_;
};

bool MasksValid(const std::array<std::uint32_t, 3>& masks, std::uint32_t bitCount) {
    const std::uint64_t limit = bitCount == 32 ? 0xFFFFFFFFull : (1ull << bitCount) - 1;
    std::uint32_t seen = 0;
    for (std::uint32_t m : masks) {
        if (m > limit || (m & seen)) return false;
        seen |= m;
        if (m == 0) continue;
        const std::uint64_t shifted = m >> std::countr_zero(m);
        if (shifted & (shifted + 1)) return false;  // the bits must be contiguous
    }
    return seen != 0;
}

void ReadPalette(const Bytes& b, Layout& l, std::size_t paletteStart, std::uint32_t entrySize,
                 std::uint32_t colorsUsed) {
    const std::uint32_t maxCount = 1u << l.bitCount;
    const std::uint64_t available = (l.pixelOffset - paletteStart) / entrySize;
    std::uint64_t count;
    if (colorsUsed != 0) {
        if (colorsUsed > available)
            Refuse(b.Name(), "its palette of " + Str(colorsUsed) + " colours does not fit before the pixel data");
        count = std::min<std::uint64_t>(colorsUsed, maxCount);
    } else {
        count = std::min<std::uint64_t>(maxCount, available);
    }
    if (count == 0) Refuse(b.Name(), "it has no palette");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = paletteStart + i * entrySize;  // blue, green, red[, unused]
        l.palette[i] = b.U8(at + 2) | b.U8(at + 1) << 8 | static_cast<COLORREF>(b.U8(at)) << 16;
    }
    l.paletteCount = static_cast<std::uint32_t>(count);
}

// Stored rows are padded to whole 32-bit words.
std::uint64_t RowBytes(const Layout& l) { return (static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32 * 4; }

// Reads and checks the headers and the palette, and for uncompressed pictures
// that the file holds all their pixels, before anything is allocated.
Layout ReadLayout(const Bytes& b) {
    const std::string& name = b.Name();
    const bool startsAsBmp = b.Has(0, 2) && b.U8(0) == 'B' && b.U8(1) == 'M';
    if (!b.Has(0, 18)) Refuse(name, "the file is too short (" + Str(b.Size()) + " bytes)", !startsAsBmp);
    if (!startsAsBmp) Refuse(name, "it is not a BMP file (it does not start with \"BM\")", true);
    Layout l;
    l.pixelOffset = b.U32(10);
    const std::uint32_t headerSize = b.U32(14);
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        Refuse(name, "its header size " + Str(headerSize) + " is not one of 12, 40, 52, 56, 108, 124");
    if (!b.Has(14, headerSize)) Refuse(name, "the file ends inside its header");

    std::uint32_t planes, colorsUsed = 0;
    if (core) {
        l.width = b.U16(18);
        l.height = b.U16(20);
        planes = b.U16(22);
        l.bitCount = b.U16(24);
    } else {
        l.width = static_cast<std::int32_t>(b.U32(18));
        l.height = static_cast<std::int32_t>(b.U32(22));
        planes = b.U16(26);
        l.bitCount = b.U16(28);
        l.compression = b.U32(30);
        colorsUsed = b.U32(46);
    }
    if (l.height < 0) {
        l.topDown = true;
        l.height = -l.height;
    }
    if (l.width <= 0 || l.height == 0)
        Refuse(name, "its size " + std::to_string(l.width) + " x " + std::to_string(l.height) + " is not a picture");
    if (static_cast<std::uint64_t>(l.width) * static_cast<std::uint64_t>(l.height) > kMaxPixels)
        Refuse(name,
               "its size " + Str(l.width) + " x " + Str(l.height) + " is larger than " + Str(kMaxPixels) + " pixels");
    if (planes != 1) Refuse(name, "it has " + Str(planes) + " planes instead of 1");

    const std::uint32_t bits = l.bitCount;
    const bool paletted = bits == 1 || bits == 2 || bits == 4 || bits == 8;
    switch (l.compression) {
    case kRgb:
        if (!paletted && bits != 16 && bits != 24 && bits != 32)
            Refuse(name, Str(bits) + " bits per pixel is not supported");
        break;
    case kRle8:
    case kRle4:
        if (bits != (l.compression == kRle8 ? 8u : 4u))
            Refuse(name,
                   "RLE" + Str(l.compression == kRle8 ? 8 : 4) + " compression with " + Str(bits) + " bits per pixel");
        if (l.topDown) Refuse(name, "an RLE picture cannot be stored top-down");
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (bits != 16 && bits != 32) Refuse(name, "bit fields with " + Str(bits) + " bits per pixel");
        break;
    case kJpeg: Refuse(name, "it holds a JPEG picture, which is not supported");
    case kPng: Refuse(name, "it holds a PNG picture, which is not supported");
    default: Refuse(name, "compression type " + Str(l.compression) + " is not supported");
    }

    // Bit masks sit in the header from version 2 on; after a plain 40-byte header
    // they follow it, and the palette (if any) comes after them.
    std::size_t paletteStart = 14 + headerSize;
    if (l.compression == kBitFields || l.compression == kAlphaBitFields) {
        if (headerSize == 40) {
            paletteStart += l.compression == kBitFields ? 12 : 16;
            if (!b.Has(54, paletteStart - 54)) Refuse(name, "the file ends inside its bit masks");
        }
        l.masks = {b.U32(54), b.U32(58), b.U32(62)};
        if (!MasksValid(l.masks, bits))
            Refuse(name, "its colour bit masks are not valid for " + Str(bits) + " bits per pixel");
    } else if (bits == 16) {
        l.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bits == 32) {
        l.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }

    if (l.pixelOffset < paletteStart || l.pixelOffset >= b.Size())
        Refuse(name, "its pixel data offset " + Str(l.pixelOffset) + " lies outside the pixel data area");
    if (paletted) ReadPalette(b, l, paletteStart, core ? 3 : 4, colorsUsed);
    if (l.compression != kRle8 && l.compression != kRle4) {
        const std::uint64_t need = RowBytes(l) * static_cast<std::uint64_t>(l.height);
        if (!b.Has(l.pixelOffset, need))
            Refuse(name, "the file is cut short: its pixels need " + Str(need) + " bytes from offset " +
                             Str(l.pixelOffset) + ", the file has " + Str(b.Size()) + " bytes");
    }
    return l;
}

// Widens an n-bit channel value to 8 bits, rounding to nearest.
struct Channel {
    std::uint32_t mask = 0, shift = 0;
    std::uint64_t max = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    std::uint32_t Get(std::uint32_t v) const {
        if (max == 0) return 0;
        return static_cast<std::uint32_t>((std::uint64_t{(v & mask) >> shift} * 255 + max / 2) / max);
    }
};

class Picture {
public:
    Picture(const Bytes& b, const Layout& l) : b_(b), l_(l) {}

    // Row r as stored in the file, whichever way the file orders its rows.
    COLORREF* FileRow(std::int64_t r) {
        const std::int64_t y = l_.topDown ? r : l_.height - 1 - r;
        return pixels_.data() + static_cast<std::size_t>(y * l_.width);
    }
    COLORREF Index(std::uint32_t i, std::int64_t x, std::int64_t r) const {
        if (i >= l_.paletteCount)
            Refuse(b_.Name(), "the pixel in column " + Str(x) + " of stored row " + Str(r) + " uses colour " + Str(i) +
                                  " of a palette with " + Str(l_.paletteCount) + " colours");
        return l_.palette[i];
    }
    std::vector<COLORREF> Take() { return std::move(pixels_); }

    void DecodeUncompressed() {
        Allocate();
        const std::uint64_t rowBytes = RowBytes(l_);
        const Channel red(l_.masks[0]), green(l_.masks[1]), blue(l_.masks[2]);
        for (std::int64_t r = 0; r < l_.height; ++r) {
            const unsigned char* in = b_.At(l_.pixelOffset + r * rowBytes);
            COLORREF* out = FileRow(r);
            for (std::int64_t x = 0; x < l_.width; ++x) {
                switch (l_.bitCount) {
                case 24: out[x] = in[3 * x + 2] | in[3 * x + 1] << 8 | static_cast<COLORREF>(in[3 * x]) << 16; break;
                case 16:
                case 32: {
                    const std::uint32_t v = l_.bitCount == 16 ? in[2 * x] | in[2 * x + 1] << 8
                                                              : in[4 * x] | in[4 * x + 1] << 8 | in[4 * x + 2] << 16 |
                                                                    static_cast<std::uint32_t>(in[4 * x + 3]) << 24;
                    out[x] = red.Get(v) | green.Get(v) << 8 | blue.Get(v) << 16;
                    break;
                }
                default: {  // 1, 2, 4 or 8 bits, the leftmost pixel in the high bits
                    const std::uint64_t bit = static_cast<std::uint64_t>(x) * l_.bitCount;
                    const std::uint32_t i = (in[bit / 8] >> (8 - l_.bitCount - bit % 8)) & ((1u << l_.bitCount) - 1);
                    out[x] = Index(i, x, r);
                }
                }
            }
        }
    }

    // A short RLE file can claim a large picture: all of its data is checked
    // before the picture is allocated.
    void DecodeRle() {
        WalkRle(false);
        Allocate();
        WalkRle(true);
    }

private:
    void Allocate() { pixels_.assign(static_cast<std::size_t>(l_.width * l_.height), 0); }

    // RLE8 and RLE4: runs, absolute stretches, end of row, end of picture and
    // jumps. Pixels the data jumps over stay black.
    //
    // Writers encode the stored row, padding included: ImageMagick's RLE8 rows run
    // on to the next multiple of 4 pixels. So a row's data may reach the end of its
    // padded stored width (RowBytes), and those extra pixels are dropped; anything
    // longer is refused before it is walked. Every mark then moves on through the
    // picture, so the work is bounded by the picture's size, not the file's.
    void WalkRle(bool write) {
        const bool four = l_.compression == kRle4;
        const std::int64_t rowLimit = static_cast<std::int64_t>(RowBytes(l_) * 8 / l_.bitCount);
        std::int64_t x = 0, r = 0;
        std::size_t p = l_.pixelOffset;
        auto fits = [&](std::uint32_t n) {
            if (r >= l_.height) Refuse(b_.Name(), "its RLE data goes on past the last row");
            if (x + n > rowLimit)
                Refuse(b_.Name(), "its RLE data runs past the end of stored row " + Str(r) + ": " + Str(x + n) +
                                      " pixels where the row holds " + Str(l_.width) + " (" + Str(rowLimit) +
                                      " with its padding)");
        };
        auto put = [&](std::uint32_t i) {
            if (x < l_.width) {
                const COLORREF c = Index(i, x, r);
                if (write) FileRow(r)[x] = c;
            }
            ++x;
        };
        for (;;) {
            if (!b_.Has(p, 2)) Refuse(b_.Name(), "its RLE data ends without an end-of-picture mark");
            const std::uint32_t count = b_.U8(p), value = b_.U8(p + 1);
            p += 2;
            if (count > 0) {
                fits(count);
                for (std::uint32_t k = 0; k < count; ++k) put(four ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
            } else if (value == 0) {  // end of row
                x = 0;
                if (++r > l_.height) Refuse(b_.Name(), "its RLE data goes on past the last row");
            } else if (value == 1) {  // end of picture
                return;
            } else if (value == 2) {  // jump right and up
                if (!b_.Has(p, 2)) Refuse(b_.Name(), "its RLE data ends inside a jump");
                const std::uint32_t right = b_.U8(p), up = b_.U8(p + 1);
                if (right == 0 && up == 0) Refuse(b_.Name(), "its RLE data has a jump that goes nowhere");
                x += right;
                r += up;
                p += 2;
                if (x > l_.width || r > l_.height) Refuse(b_.Name(), "its RLE data jumps outside the picture");
            } else {  // `value` pixels stored as they are, padded to an even byte count
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                if (!b_.Has(p, bytes)) Refuse(b_.Name(), "its RLE data ends inside a run of pixels");
                fits(value);
                for (std::uint32_t k = 0; k < value; ++k)
                    put(four ? (k % 2 == 0 ? b_.U8(p + k / 2) >> 4 : b_.U8(p + k / 2) & 15) : b_.U8(p + k));
                p += bytes + bytes % 2;
            }
        }
    }

    const Bytes& b_;
    const Layout& l_;
    std::vector<COLORREF> pixels_;
};

}  // namespace

void DecodeBitmap(Surface& surface, const unsigned char* data, std::size_t size, const std::string& name) {
    const Bytes bytes(data, size, name);
    const Layout layout = ReadLayout(bytes);
    Picture picture(bytes, layout);
    if (layout.compression == kRle8 || layout.compression == kRle4)
        picture.DecodeRle();
    else
        picture.DecodeUncompressed();
    // Only a picture read whole replaces what the surface held.
    surface.pixels = picture.Take();
    surface.width = static_cast<std::int32_t>(layout.width);
    surface.height = static_cast<std::int32_t>(layout.height);
    ++surface.version;
}

void LoadBitmapFile(Surface& surface, const std::string& path) {
    std::vector<unsigned char> data;
    try {
        // Something that does not start like a bitmap is refused from its first bytes
        // rather than after reading all of it.
        data = ReadWholeFile(path, kMaxFileBytes, [](const std::vector<unsigned char>& sofar) {
            return sofar.size() >= 2 && (sofar[0] != 'B' || sofar[1] != 'M');
        });
    } catch (const FileTooLarge& e) {
        if (e.size != 0)
            Refuse(path, "the file is " + Str(e.size >> 20) + " MiB, larger than " + Str(kMaxFileBytes >> 20) + " MiB");
        Refuse(path, "the file is larger than " + Str(kMaxFileBytes >> 20) + " MiB");
    }
    DecodeBitmap(surface, data.data(), data.size(), path);
}
