// kvadrel-figure-sheet OUT.png: the stage generator's figure library on one page, one
// row per size band (the figures a set chooses among for one slot), each figure drawn
// on its 12 x 13 field with its name below.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "author/figure_sets.h"
#include "core/field_bits.h"
#include "tools/art/canvas.h"
#include "tools/art/font.h"
#include "tools/bmp_to_png/png_file.h"

namespace {

constexpr int kCell = 6;  // pixels per field cell
constexpr int kFieldWidth = kFieldColumns * kCell;
constexpr int kFieldHeight = kFieldRows * kCell;
constexpr int kColumnWidth = 112;
constexpr int kLabelWidth = 36;
constexpr int kRowHeight = kFieldHeight + 30;
constexpr int kMargin = 12;
constexpr int kMostInBand = 5;

constexpr Rgb kPaper{250, 248, 242};
constexpr Rgb kWall{226, 222, 212};
constexpr Rgb kCover{46, 84, 150};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kShipped{176, 64, 40};

Rect Box(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

void DrawFigure(Surface& sheet, const Figure& figure, int x, int y) {
    Fill(sheet, Box(x, y, kFieldWidth, kFieldHeight), kWall);
    const FreeRows cells = FigureCells(figure);
    for (int r = 0; r < kFieldRows; ++r)
        for (int c = 0; c < kFieldColumns; ++c)
            if (IsFree(cells[r], c)) Fill(sheet, Box(x + c * kCell, y + r * kCell, kCell - 1, kCell - 1), kCover);
}

// Centred on x, its baseline on y: names with and without descenders line up.
void DrawText(Surface& sheet, const std::string& text, int x, int y, Rgb colour) {
    const Mask mask = RenderText(fonts::kSymbols, 11, text);
    const Rect ink = InkBounds(mask);
    DrawMask(sheet, mask, x - (ink.left + ink.right) / 2, y - mask.baseline, colour, colour, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kvadrel-figure-sheet OUT.png\n", stderr);
        return 2;
    }
    try {
        Surface sheet = CreateSurface(2 * kMargin + kLabelWidth + kMostInBand * kColumnWidth,
                                      2 * kMargin + kStageCount * kRowHeight);
        Fill(sheet, Box(0, 0, sheet.width, sheet.height), kPaper);
        for (int band = 0; band < kStageCount; ++band) {
            const int top = kMargin + band * kRowHeight;
            DrawText(sheet, std::to_string(band + 1), kMargin + kLabelWidth / 2, top + kFieldHeight / 2 + 4, kInk);
            for (int i = FigureBandStart(band); i < FigureBandStart(band + 1); ++i) {
                if (i - FigureBandStart(band) >= kMostInBand) throw std::runtime_error("a band too wide for the sheet");
                const int figure = FiguresBySize()[i];
                const int left = kMargin + kLabelWidth + (i - FigureBandStart(band)) * kColumnWidth;
                DrawFigure(sheet, kFigures[figure], left + (kColumnWidth - kFieldWidth) / 2, top);
                // The shipped set's figures are named in another colour.
                DrawText(sheet, kFigures[figure].name, left + kColumnWidth / 2, top + kFieldHeight + 14,
                         figure < kShippedFigureCount ? kShipped : kInk);
            }
        }
        std::string error;
        if (!SavePngFile(sheet, argv[1], error)) {
            std::fprintf(stderr, "kvadrel-figure-sheet: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvadrel-figure-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
