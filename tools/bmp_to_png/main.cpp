// kvadrel-bmp-to-png IN.bmp OUT.png: the icons drawn as BMP, converted at build time
// for the hicolor icon theme.
#include <cstdio>
#include <exception>
#include <string>

#include "draw/bmp_file.h"
#include "tools/bmp_to_png/png_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kvadrel-bmp-to-png IN.bmp OUT.png\n", stderr);
        return 2;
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
    if (std::string error; !SavePngFile(picture, argv[2], error)) {
        std::fprintf(stderr, "kvadrel-bmp-to-png: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
