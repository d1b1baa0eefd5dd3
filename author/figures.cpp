// A library figure's picture as the cells it asks to cover.
#include "author/figures.h"

FreeRows FigureCells(const Figure& figure) {
    FreeRows free{};
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if (figure.rows[r][c] == 'X') free[r] = static_cast<std::uint16_t>(free[r] | (1u << c));
    return free;
}
