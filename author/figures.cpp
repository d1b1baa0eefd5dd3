// A library figure's picture as the cells it asks to cover.
#include "author/figures.h"

#include "core/field_bits.h"

FreeRows FigureCells(const Figure& figure) {
    FreeRows free{};
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if (figure.rows[r][c] == 'X') MarkFree(free[r], c);
    return free;
}
