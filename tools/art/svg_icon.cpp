// The scalable icon: the drawn pixels as SVG rectangles.
#include "tools/art/svg_icon.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Block {
    int x, y, width, height;
    COLORREF colour;
};

}  // namespace

std::string PixelsAsSvg(const Surface& picture) {
    // Runs of a row, then each run joined to the block above it when span and colour
    // match: a block stays open while the row above ended it at the same place.
    std::vector<Block> blocks;
    std::map<std::tuple<int, int, COLORREF>, std::size_t> open;  // (x, width, colour) -> block
    for (int y = 0; y < picture.height; ++y) {
        std::map<std::tuple<int, int, COLORREF>, std::size_t> next;
        const COLORREF* row = picture.Row(y);
        for (int x = 0; x < picture.width;) {
            int end = x + 1;
            while (end < picture.width && row[end] == row[x]) ++end;
            const auto key = std::make_tuple(x, end - x, row[x]);
            if (const auto above = open.find(key); above != open.end()) {
                ++blocks[above->second].height;
                next[key] = above->second;
            } else {
                blocks.push_back({x, y, end - x, 1, row[x]});
                next[key] = blocks.size() - 1;
            }
            x = end;
        }
        open = std::move(next);
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" width=\"%d\" height=\"%d\" "
                  "shape-rendering=\"crispEdges\">\n",
                  picture.width, picture.height, picture.width, picture.height);
    std::string svg = line;
    for (const Block& b : blocks) {
        // COLORREF is 0x00BBGGRR.
        std::snprintf(line, sizeof line,
                      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%02x%02x%02x\"/>\n", b.x, b.y,
                      b.width, b.height, static_cast<unsigned>(b.colour & 0xFF),
                      static_cast<unsigned>((b.colour >> 8) & 0xFF), static_cast<unsigned>((b.colour >> 16) & 0xFF));
        svg += line;
    }
    svg += "</svg>\n";
    return svg;
}
