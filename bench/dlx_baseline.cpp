// The dancing-links baseline the stage solver is measured against.
#include "bench/dlx_baseline.h"

#include <vector>

#include "core/field_bits.h"
#include "core/pieces.h"

namespace {

// Counts exact covers of the free cells by the stock's pieces, up to a limit. DlxCountTilings
// numbers the cells, links a ring of column headers and adds a four-node row for each placement
// that fits, then calls Search. Search covers the column with the fewest rows, tries its rows in
// turn and recurses; Uncover then restores the links for the next try. Nodes are indices into
// parallel vectors.
struct Links {
    // Node 0 is the root; nodes 1..columns are the column headers; then four per row.
    std::vector<std::int32_t> left, right, up, down, column, kind;
    std::vector<std::int32_t> size;  // per column header
    std::array<std::int32_t, kPieceCount> stock{};
    std::int32_t limit = 1;
    DlxCount count;

    // Appends a node at the bottom of column col. up[col] is the old bottom node, so it is read
    // before being overwritten. The node is a row of one until the caller links it to its
    // neighbours.
    std::int32_t Add(std::int32_t col, std::int32_t k) {
        const auto n = static_cast<std::int32_t>(left.size());
        left.push_back(n);
        right.push_back(n);
        up.push_back(up[col]);
        down.push_back(col);
        down[up[col]] = n;
        up[col] = n;
        column.push_back(col);
        kind.push_back(k);
        ++size[col];
        return n;
    }

    // Nodes taken out keep their own links, which is how Uncover finds where to put them back.
    void Cover(std::int32_t c) {
        right[left[c]] = right[c];
        left[right[c]] = left[c];
        for (std::int32_t i = down[c]; i != c; i = down[i])
            for (std::int32_t j = right[i]; j != i; j = right[j]) {
                down[up[j]] = down[j];
                up[down[j]] = up[j];
                --size[column[j]];
            }
    }

    // Walks up and left where Cover walks down and right. Columns must be uncovered last first,
    // because each call expects the links as its Cover left them.
    void Uncover(std::int32_t c) {
        for (std::int32_t i = up[c]; i != c; i = up[i])
            for (std::int32_t j = left[i]; j != i; j = left[j]) {
                ++size[column[j]];
                down[up[j]] = j;
                up[down[j]] = j;
            }
        right[left[c]] = c;
        left[right[c]] = c;
    }

    // Returns false once the limit is reached, true to go on. Even then the links and stock are
    // restored on the way out.
    bool Search() {
        ++count.nodes;
        // An empty header ring means every cell is covered. With limit 2, the first tiling gives 1
        // < 2 and the search goes on; the second gives 2 < 2 and it stops.
        if (right[0] == 0) return ++count.tilings < limit;
        std::int32_t best = right[0];
        for (std::int32_t c = right[0]; c != 0; c = right[c])
            if (size[c] < size[best]) best = c;
        // No row can fill this cell, so the branch ends, while true lets the callers try their
        // other rows.
        if (size[best] == 0) return true;
        Cover(best);
        bool go = true;
        for (std::int32_t r = down[best]; r != best && go; r = down[r]) {
            // Rows of a used-up piece still count in size, so a column may look open and yet offer
            // nothing here.
            if (stock[kind[r]] == 0) continue;
            --stock[kind[r]];
            for (std::int32_t j = right[r]; j != r; j = right[j]) Cover(column[j]);
            go = Search();
            for (std::int32_t j = left[r]; j != r; j = left[j]) Uncover(column[j]);
            ++stock[kind[r]];
        }
        Uncover(best);
        return go;
    }
};

}  // namespace

DlxCount DlxCountTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int32_t limit) {
    Links d;
    d.stock = stock;
    d.limit = limit < 1 ? 1 : limit;
    std::int32_t total = 0, cells = 0;
    for (std::int32_t n : stock) total += n;
    std::array<std::array<std::int32_t, kFieldColumns>, kFieldRows> id{};
    // Cell numbers start at 1 and double as header indices, leaving 0 for the root and for cells
    // that are not free.
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c) id[r][c] = IsFree(free[r], c) ? ++cells : 0;
    // Five pieces need exactly 20 free cells. Equality also means that a full cover uses up the
    // whole stock, so Search need not check for leftovers.
    if (total * 4 != cells) return d.count;

    // The root and the column headers in a ring.
    for (std::int32_t n = 0; n <= cells; ++n) {
        d.left.push_back(n == 0 ? cells : n - 1);
        d.right.push_back(n == cells ? 0 : n + 1);
        d.up.push_back(n);
        d.down.push_back(n);
        d.column.push_back(n);
        d.kind.push_back(-1);
        d.size.push_back(0);
    }
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        if (stock[k] == 0) continue;
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            for (std::int32_t c = 0; c < kFieldColumns; ++c) {
                std::int32_t cols[4] = {id[r][c], 0, 0, 0};
                bool fits = cols[0] != 0;
                for (int i = 0; i < 3 && fits; ++i) {
                    const std::int32_t x = c + pieceOffsets[k][i].dx, y = r + pieceOffsets[k][i].dy;
                    fits = x >= 0 && x < kFieldColumns && y >= 0 && y < kFieldRows && id[y][x] != 0;
                    if (fits) cols[i + 1] = id[y][x];
                }
                if (!fits) continue;
                std::int32_t first = -1, previous = -1;
                for (std::int32_t col : cols) {
                    const std::int32_t n = d.Add(col, k);
                    if (first < 0) {
                        first = n;
                    } else {
                        d.right[previous] = n;
                        d.left[n] = previous;
                    }
                    previous = n;
                }
                // Closes the four nodes into a ring, so Search can reach the other three from
                // whichever one it starts at.
                d.right[previous] = first;
                d.left[first] = previous;
            }
    }
    d.Search();
    return d.count;
}
