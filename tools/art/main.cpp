// kvadrel-art ROOT: draws every art file and writes them under ROOT: the seven
// pictures into ROOT/bmp and the window icons into ROOT/share/icons. The output
// depends only on this code and the font files, so the committed pictures can be
// checked by drawing them again.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "app/art.h"
#include "draw/bmp_file.h"
#include "tools/art/pictures.h"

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
        SaveBitmapFile(DrawIcon(32), icons + "kvadrel-32.bmp");
        SaveBitmapFile(DrawIcon(128), icons + "kvadrel-128.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
