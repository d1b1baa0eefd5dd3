// kvadrel-bmp-to-png IN.bmp OUT.png [SCALE]: the icons drawn as BMP, converted at build
// time for the hicolor icon theme and the web page's app icons; SCALE (1 to 16) makes
// each pixel a square of SCALE x SCALE, for sizes the art has no picture of.
#include <cstdio>
#include <exception>
#include <string>

#include "draw/bmp_file.h"
#include "tools/bmp_to_png/png_file.h"

namespace {

Surface Enlarged(const Surface& picture, int scale) {
    Surface large = CreateSurface(picture.width * scale, picture.height * scale);
    for (std::int32_t y = 0; y < large.height; ++y) {
        const COLORREF* from = picture.Row(y / scale);
        COLORREF* to = large.Row(y);
        for (std::int32_t x = 0; x < large.width; ++x) to[x] = from[x / scale];
    }
    return large;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: kvadrel-bmp-to-png IN.bmp OUT.png [SCALE]\n", stderr);
        return 2;
    }
    int scale = 1;
    if (argc == 4) {
        const std::string text = argv[3];
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
            (scale = std::stoi(text)) < 1 || scale > 16) {
            std::fprintf(stderr, "kvadrel-bmp-to-png: SCALE must be a whole number from 1 to 16, not \"%s\"\n",
                         argv[3]);
            return 2;
        }
    }
    Surface picture;
    try {
        LoadBitmapFile(picture, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel-bmp-to-png: %s\n", e.what());
        return 1;
    }
    if (picture.width <= 0 || picture.height <= 0) {
        std::fprintf(stderr, "kvadrel-bmp-to-png: %s has no pixels\n", argv[1]);
        return 1;
    }
    if (scale > 1) picture = Enlarged(picture, scale);
    if (std::string error; !SavePngFile(picture, argv[2], error)) {
        std::fprintf(stderr, "kvadrel-bmp-to-png: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
