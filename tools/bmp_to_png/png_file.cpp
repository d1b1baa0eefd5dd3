// PNG files through libpng's simplified writing interface.
#include "tools/bmp_to_png/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

bool SavePngFile(const Surface& surface, const std::string& path, std::string& error) {
    // COLORREF is 0x00BBGGRR: red in the low byte, as PNG wants it first.
    std::vector<png_byte> rgb;
    rgb.reserve(surface.pixels.size() * 3);
    for (const COLORREF c : surface.pixels) {
        rgb.push_back(static_cast<png_byte>(c & 0xFF));
        rgb.push_back(static_cast<png_byte>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<png_byte>((c >> 16) & 0xFF));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width);
    image.height = static_cast<png_uint_32>(surface.height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return true;
    error = image.message;
    png_image_free(&image);
    return false;
}
