// The BMP reader on arbitrary bytes: every input is read whole or refused with a
// message, and a refused one leaves the surface as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/bmp_file.h"
#include "tests/fuzz/rle_size.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_bmp_read: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (RlePixelsClaimed(data, size) > (1 << 20)) return 0;
    Surface surface = CreateSurface(3, 2);
    WritePixel(surface, 1, 1, 0x123456);
    const Surface before = surface;
    try {
        DecodeBitmap(surface, data, size, "fuzz.bmp");
    } catch (const BitmapError& e) {
        if (std::strstr(e.what(), "fuzz.bmp") == nullptr) Broken("a refusal does not name the file");
        if (surface.width != before.width || surface.height != before.height || surface.pixels != before.pixels)
            Broken("a refused file changed the surface");
        return 0;
    }
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height))
        Broken("an accepted picture has no pixels or the wrong number of them");
    for (COLORREF c : surface.pixels)
        if (c > 0xFFFFFF) Broken("a pixel has bits above the blue byte");
    return 0;
}
