// The window icon: four pieces fitted into a square, the game in one picture.
#include "tools/art/blocks.h"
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
