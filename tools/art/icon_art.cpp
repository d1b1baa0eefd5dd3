// The window icon: four pieces fitted into a square, the game in one picture.
#include "tools/art/blocks.h"
#include "tools/art/canvas.h"
#include "tools/art/pictures.h"

Surface DrawIcon(int size) {
    Surface s = CreateSurface(size, size);
    // Which shape fills each cell of the 4 x 4 square: I on top, then L, J and S.
    static constexpr int kShapes[4][4] = {
        {5, 5, 5, 5},
        {1, 1, 1, 0},
        {1, 4, 4, 0},
        {4, 4, 0, 0},
    };
    const int cell = size / 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) DrawBlockCell(s, c * cell, r * cell, cell, ShapeColour(kShapes[r][c]));
    return s;
}

Surface DrawMaskableIcon(int size) {
    // The web page's background colour (manifest.webmanifest), so the margin a
    // launcher's mask may show reads as the page's own.
    constexpr Rgb kPageBackground{0x1b, 0x21, 0x33};
    // Launchers keep only a circle of 80% of the width around the middle: the picture
    // takes half the width, so its corners too lie inside that circle (at 35%); a
    // multiple of four keeps its cells whole.
    const int inner = size / 2 / 4 * 4;
    const int margin = (size - inner) / 2;
    Surface s = CreateSurface(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) Put(s, x, y, kPageBackground);
    const Surface icon = DrawIcon(inner);
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) s.Row(margin + y)[margin + x] = icon.Row(y)[x];
    return s;
}
