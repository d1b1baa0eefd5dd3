// kvadrel-art ROOT: draws every art file and writes them under ROOT: the seven
// pictures into ROOT/bmp and the icons into ROOT/share/icons (the window icon at every
// size the desktops, Windows and the page ask for, the page's maskable icon, and the
// 32 x 32 picture as SVG for the scalable icon). The output
// depends only on this code and the font files, so the committed pictures can be
// checked by drawing them again.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/art.h"
#include "draw/bmp_file.h"
#include "tools/art/pictures.h"
#include "tools/art/svg_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvadrel-art ROOT\n  writes ROOT/bmp/*.bmp and ROOT/share/icons/*.bmp\n");
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        std::filesystem::create_directories(root / "bmp");
        std::filesystem::create_directories(root / "share" / "icons");
        auto in = [&](const char* name) { return (root / name).string(); };
        SaveBitmapFile(DrawLayout(), in(art::kLayout));
        SaveBitmapFile(DrawBlockSheet(), in(art::kBlock));
        SaveBitmapFile(DrawEmptyBlockSheet(), in(art::kEmptyBlock));
        SaveBitmapFile(DrawMiscSheet(), in(art::kMisc));
        SaveBitmapFile(DrawDigitSheet(), in(art::kDigits));
        SaveBitmapFile(DrawClearBanner(), in(art::kClear));
        SaveBitmapFile(DrawTitle(), in(art::kTitle));
        const std::string icons = (root / "share" / "icons").string() + "/";
        // Each size drawn at its own cell size, not scaled from another.
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            SaveBitmapFile(DrawIcon(size), icons + "kvadrel-" + std::to_string(size) + ".bmp");
        SaveBitmapFile(DrawMaskableIcon(128), icons + "kvadrel-maskable-128.bmp");
        std::ofstream svg(icons + "kvadrel.svg", std::ios::binary);
        svg << PixelsAsSvg(DrawIcon(32));
        if (!svg.flush()) throw std::runtime_error("cannot write " + icons + "kvadrel.svg");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
