// pixels FILE.bmp: the picture's size and the pixel values the game reads from
// columns 0..29 of rows 0..70, one row per line (4294967295 outside the picture).
#include <cstdio>
#include <exception>

#include "draw/bmp_file.h"
#include "tools/kvadrel_stages/commands.h"

int CommandPixels(const Args& args) {
    if (args.size() != 1) {
        PrintUsageError("usage: kvadrel-stages pixels FILE.bmp\n");
        return 2;
    }
    Surface surface;
    try {
        LoadBitmapFile(surface, args[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }
    std::printf("SIZE %d %d\n", surface.width, surface.height);
    for (int y = 0; y < 71; ++y)
        for (int x = 0; x < 30; ++x)
            std::printf("%lu%c", static_cast<unsigned long>(ReadPixel(surface, x, y)), x == 29 ? '\n' : ' ');
    return 0;
}
