// SaveBitmapFile and WriteBitmapOutput: a surface encoded as a 24-bit uncompressed BMP,
// handed to the files layer to replace the file atomically or to write an output.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/bmp_file.h"
#include "files/files.h"

namespace {

// Put16 and Put32 store the low byte first whatever the machine's own byte order, as BMP requires:
// 2835 (0x0B13) becomes 13 0B 00 00 in Put32. Neither checks bounds, so b must already be large
// enough.
void Put16(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw BitmapError("Cannot save \"" + path + "\": " + what);
}

std::vector<unsigned char> Encode(const Surface& s) {
    // Stored rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and 15 + 3
    // with its two low bits cleared is 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(s.height);
    // The zero fill supplies the row padding and the header fields not set below, such as
    // compression 0 for uncompressed.
    std::vector<unsigned char> b(54 + imageBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    Put32(b, 22, static_cast<std::uint32_t>(s.height));  // positive: bottom-up rows
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, static_cast<std::uint32_t>(imageBytes));
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    for (std::int32_t y = 0; y < s.height; ++y) {
        // The surface's top row goes last: with a height of 3, y = 0 is written as stored row 2.
        unsigned char* out = b.data() + 54 + rowBytes * static_cast<std::size_t>(s.height - 1 - y);
        const COLORREF* in = s.Row(y);
        for (std::int32_t x = 0; x < s.width; ++x) {
            const COLORREF v = in[x];
            out[3 * x] = static_cast<unsigned char>(v >> 16);     // blue
            out[3 * x + 1] = static_cast<unsigned char>(v >> 8);  // green
            out[3 * x + 2] = static_cast<unsigned char>(v);       // red
        }
    }
    return b;
}

}  // namespace

void SaveBitmapFile(const Surface& surface, const std::string& given) {
    if (given.empty()) Fail(given, "no file name");
    // A picture without pixels would make a file no reader accepts.
    if (surface.width <= 0 || surface.height <= 0) Fail(given, "the picture is empty");
    // Worked out in 64 bits with the same padding as Encode, because the header holds the file
    // size in 32 bits, 54 header bytes included. The sides must be known to be positive by now,
    // since a negative one would turn into a huge unsigned number.
    if ((static_cast<std::uint64_t>(surface.width) * 3 + 3) / 4 * 4 * static_cast<std::uint64_t>(surface.height) >
        0xFFFFFFFFull - 54)
        Fail(given, "the picture is too large for a bitmap file");
    ReplaceFile(given, Encode(surface));
}

void WriteBitmapOutput(const Surface& surface, const std::string& path) {
    if (path.empty()) Fail(path, "no file name");
    if (surface.width <= 0 || surface.height <= 0) Fail(path, "the picture is empty");
    WriteOutputFile(path, Encode(surface));
}
