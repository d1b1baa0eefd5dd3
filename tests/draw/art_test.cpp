// Conformance of the committed art with the regions the game copies from it.
#include "app/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/pieces.h"
#include "core/stage_clear.h"
#include "draw/bmp_file.h"

namespace {

Surface Load(const std::string& name) {
    Surface s;
    LoadBitmapFile(s, std::string(KVADREL_SOURCE_DIR) + "/" + name);
    return s;
}

int Channel(COLORREF c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

// The largest change of one channel from a to b.
int MaxChannelChange(COLORREF a, COLORREF b) {
    int most = 0;
    for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(Channel(a, i) - Channel(b, i)));
    return most;
}

int Distance(COLORREF a, COLORREF b) {
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::abs(Channel(a, i) - Channel(b, i));
    return sum;
}

std::vector<COLORREF> Pixels(const Surface& s, Rect r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(ReadPixel(s, x, y));
    return out;
}

int CountBlack(const Surface& s, Rect r) {
    const auto p = Pixels(s, r);
    return static_cast<int>(std::count(p.begin(), p.end(), COLORREF{0}));
}

int Area(Rect r) { return (r.right - r.left) * (r.bottom - r.top); }

Rect Cell(int column, int row, int size = 26) {
    return {size * column, size * row, size * column + size, size * row + size};
}

int SheetPiece(int column, int row) {
    if (column < 0 || row < 0 || column > 9 || row > 9) return -1;
    return pieceSheetCells[row][column];
}

bool PieceHasCell(int k, int column, int row) {
    if (column < 0 || column > 3 || row < 0 || row > 3) return false;
    return (pieceRows[k][row] >> (3 - column)) & 1;
}

int Brightness(COLORREF c) { return Channel(c, 0) + Channel(c, 1) + Channel(c, 2); }

// Connected areas of a picture, counted inside `area`: shapes of lit pixels (joined
// through corners too) and holes, black areas that do not reach the edge of `area`.
struct Areas {
    int shapes = 0, holes = 0;
};

Areas CountAreas(const Surface& s, Rect area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
    auto lit = [&](int x, int y) { return ReadPixel(s, area.left + x, area.top + y) != 0; };
    Areas out;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[y0 * w + x0]) continue;
            const bool on = lit(x0, y0);
            bool reachesEdge = false;
            seen[y0 * w + x0] = 1;
            stack.assign(1, {x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) reachesEdge = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Black joins only edge to edge, so a hole closed at a corner is closed.
                        if (!on && dx != 0 && dy != 0) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || lit(nx, ny) != on) continue;
                        seen[ny * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            if (on)
                ++out.shapes;
            else if (!reachesEdge)
                ++out.holes;
        }
    return out;
}

int ShapeOf(int k) {
    static constexpr int kShape[19] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    return kShape[k];
}

class ArtFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        layout = Load(art::kLayout);
        block = Load(art::kBlock);
        emptyBlock = Load(art::kEmptyBlock);
        misc = Load(art::kMisc);
        digits = Load(art::kDigits);
        clear = Load(art::kClear);
        title = Load(art::kTitle);
    }
    static inline Surface layout, block, emptyBlock, misc, digits, clear, title;
};

TEST_F(ArtFiles, EveryFileHasTheSizeTheGameCopiesFrom) {
    struct Case {
        const char* name;
        const Surface* surface;
        int width, height;
    };
    // All hundred numbers of the digit sheet are drawn, more than the game needs.
    const Case cases[] = {
        {"layout", &layout, 639, 390}, {"block", &block, 260, 260},   {"empty block", &emptyBlock, 260, 260},
        {"misc", &misc, 192, 104},     {"digits", &digits, 300, 300}, {"clear", &clear, 227, 68},
        {"title", &title, 639, 390},
    };
    for (const Case& c : cases) {
        EXPECT_GE(c.surface->width, c.width) << c.name;
        EXPECT_GE(c.surface->height, c.height) << c.name;
    }
    EXPECT_EQ(title.width, 639);
    EXPECT_EQ(title.height, 390);
}

TEST_F(ArtFiles, WindowIconsHaveTheirSizes) {
    for (int size : {32, 128}) {
        const Surface icon = Load("share/icons/kvadrel-" + std::to_string(size) + ".bmp");
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_LT(CountBlack(icon, {0, 0, size, size}), size * size / 4) << size;
    }
}

TEST_F(ArtFiles, BlockSheetDrawsEverySpriteCellSolidAndLeavesEmptyCellsBlack) {
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const Rect cell = Cell(column, row);
            if (SheetPiece(column, row) >= 0)
                EXPECT_EQ(CountBlack(block, cell), 0) << "cell " << column << "," << row;
            else
                EXPECT_EQ(CountBlack(block, cell), Area(cell)) << "cell " << column << "," << row;
        }
}

TEST_F(ArtFiles, BlockSheetHasOneColourPerShape) {
    std::array<std::set<COLORREF>, 7> faces;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            if (const int k = SheetPiece(column, row); k >= 0)
                faces[ShapeOf(k)].insert(ReadPixel(block, 26 * column + 13, 26 * row + 13));
    std::set<COLORREF> all;
    for (int shape = 0; shape < 7; ++shape) {
        EXPECT_EQ(faces[shape].size(), 1u) << "shape " << shape;
        all.insert(faces[shape].begin(), faces[shape].end());
    }
    EXPECT_EQ(all.size(), 7u);
}

// A placed piece is its two sprites. Along the piece's own edge they draw a dark rim,
// between two of its cells only a faint seam: so two pieces of one colour side by
// side show a dark double line between them, and never merge into one blob.
TEST_F(ArtFiles, PlacedPiecesShowTheirOwnOutline) {
    for (int k = 0; k < 19; ++k) {
        Surface box = CreateSurface(104, 104);
        FillBox(box, {0, 0, 104, 104}, 0);
        for (int j = 0; j < 2; ++j) CopyRegion(box, pieceSpriteDst[k][j], block, pieceSpriteSrc[k][j]);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                if (!PieceHasCell(k, column, row)) continue;
                const int left = 26 * column, top = 26 * row;
                const int face = Brightness(ReadPixel(box, left + 13, top + 13));
                struct Side {
                    int dx, dy;                // towards the neighbouring cell
                    int x0, y0, stepX, stepY;  // the cell's pixels along that side
                };
                const Side sides[] = {
                    {0, -1, left, top, 1, 0},
                    {0, 1, left, top + 25, 1, 0},
                    {-1, 0, left, top, 0, 1},
                    {1, 0, left + 25, top, 0, 1},
                };
                for (const Side& side : sides) {
                    const bool inner = PieceHasCell(k, column + side.dx, row + side.dy);
                    // Inner seams are looked at away from the corners, where an edge
                    // running across may end.
                    for (int i = inner ? 4 : 0; i < (inner ? 22 : 26); ++i) {
                        const int b = Brightness(ReadPixel(box, side.x0 + i * side.stepX, side.y0 + i * side.stepY));
                        if (inner)
                            ASSERT_GE(b * 4, face * 3) << "piece " << k << " cell " << column << "," << row
                                                       << " seam towards " << side.dx << "," << side.dy;
                        else
                            ASSERT_LE(b * 2, face) << "piece " << k << " cell " << column << "," << row
                                                   << " edge towards " << side.dx << "," << side.dy;
                    }
                }
            }
    }
}

// The panel icon of piece k is drawn mostly in its shape's colour: of the seven block
// colours, the one nearest to most of the icon's pixels is that shape's.
TEST_F(ArtFiles, PanelIconsUseTheColoursOfTheirShapes) {
    std::array<COLORREF, 7> face{};
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            if (const int k = SheetPiece(column, row); k >= 0)
                face[ShapeOf(k)] = ReadPixel(block, 26 * column + 13, 26 * row + 13);
    for (int k = 0; k < 19; ++k) {
        const int left = 380 + 86 * (k / 8), top = 48 * (k % 8);
        std::array<int, 7> votes{};
        for (COLORREF p : Pixels(layout, {left, top, left + 48, top + 48})) {
            int best = -1, bestDistance = 90;
            for (int shape = 0; shape < 7; ++shape)
                if (Distance(p, face[shape]) < bestDistance) {
                    best = shape;
                    bestDistance = Distance(p, face[shape]);
                }
            if (best >= 0) ++votes[best];
        }
        const int winner = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
        EXPECT_EQ(winner, ShapeOf(k)) << "piece " << k;
        EXPECT_GT(votes[ShapeOf(k)], 40) << "piece " << k;
    }
}

// Outlines are XORed: inside they must be mostly black, and the edge of a piece
// facing a cell of another piece or none must be drawn all along.
TEST_F(ArtFiles, EmptyBlockSheetDrawsClosedOutlinesOnBlack) {
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const Rect cell = Cell(column, row);
            const int k = SheetPiece(column, row);
            if (k < 0) {
                EXPECT_EQ(CountBlack(emptyBlock, cell), Area(cell)) << "cell " << column << "," << row;
                continue;
            }
            EXPECT_GT(CountBlack(emptyBlock, cell), Area(cell) / 3) << "cell " << column << "," << row;
            const bool openUp = SheetPiece(column, row - 1) != k, openDown = SheetPiece(column, row + 1) != k;
            const bool openLeft = SheetPiece(column - 1, row) != k, openRight = SheetPiece(column + 1, row) != k;
            for (int i = 0; i < 26; ++i) {
                EXPECT_TRUE(!openUp || ReadPixel(emptyBlock, cell.left + i, cell.top) != 0) << column << "," << row;
                EXPECT_TRUE(!openDown || ReadPixel(emptyBlock, cell.left + i, cell.bottom - 1) != 0)
                    << column << "," << row;
                EXPECT_TRUE(!openLeft || ReadPixel(emptyBlock, cell.left, cell.top + i) != 0) << column << "," << row;
                EXPECT_TRUE(!openRight || ReadPixel(emptyBlock, cell.right - 1, cell.top + i) != 0)
                    << column << "," << row;
            }
        }
}

// The ghost is XORed over free cells, walls and placed pieces: every drawn ghost pixel
// must change every colour that can lie under it by a clearly visible amount.
TEST_F(ArtFiles, GhostReadsOverEveryFieldColour) {
    std::set<COLORREF> masks;
    for (COLORREF p : Pixels(emptyBlock, {0, 0, 260, 260}))
        if (p != 0) masks.insert(p);
    std::set<COLORREF> under;
    for (COLORREF p : Pixels(layout, {0, 0, 52, 52})) under.insert(p);  // wall tile and a free cell
    for (COLORREF p : Pixels(block, {0, 0, 260, 260}))
        if (p != 0) under.insert(p);
    ASSERT_FALSE(masks.empty());
    for (COLORREF m : masks)
        for (COLORREF u : under) ASSERT_GE(MaxChannelChange(u, u ^ m), 64) << std::hex << m << " over " << u;
}

TEST_F(ArtFiles, LayoutRingIsTheWallTileAndDiffersFromFreeCells) {
    const Rect tile = Cell(0, 0);
    const auto wall = Pixels(layout, tile);
    const auto free = Pixels(layout, Cell(1, 1));
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 14; ++column) {
            const bool ring = row == 0 || column == 0 || row == 14 || column == 13;
            EXPECT_EQ(Pixels(layout, Cell(column, row)), ring ? wall : free) << "cell " << column << "," << row;
        }
    int differing = 0;
    for (std::size_t i = 0; i < wall.size(); ++i) differing += Distance(wall[i], free[i]) > 60;
    EXPECT_GT(differing, static_cast<int>(wall.size()) * 3 / 4);
}

TEST_F(ArtFiles, HighlightsAreVisibleOutlinesThatDifferFromEachOther) {
    const Rect current{0, 0, 52, 56}, pointer{52, 0, 104, 56};
    for (const Rect& r : {current, pointer}) {
        EXPECT_GT(Area(r) - CountBlack(misc, r), 100) << r.left;
        // The middle of the cell stays black so that the thumbnail shows through.
        EXPECT_EQ(CountBlack(misc, {r.left + 8, 8, r.right - 8, 48}), 36 * 40) << r.left;
    }
    EXPECT_NE(Pixels(misc, current), Pixels(misc, pointer));
}

// Over the thumbnail background (what a cell holds after loading), over a black wall
// area (after the editor redraws a cell) and over grey walls, each drawn pixel of a
// highlight changes the picture visibly.
TEST_F(ArtFiles, HighlightsShowOverEveryThumbnail) {
    for (int left : {0, 52})
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 52; ++x) {
                const COLORREF m = ReadPixel(misc, left + x, y);
                if (m == 0) continue;
                std::vector<COLORREF> under{ReadPixel(misc, 104 + x, y)};
                if (x >= 2 && x < 50 && y >= 2 && y < 54) under.insert(under.end(), {0u, 0x646464u});
                for (COLORREF u : under) EXPECT_GE(MaxChannelChange(u, u ^ m), 64) << left << ": " << x << "," << y;
            }
}

TEST_F(ArtFiles, ThumbnailBackgroundSetsOffGreyWalls) {
    for (COLORREF p : Pixels(misc, {106, 2, 154, 54})) ASSERT_GE(Distance(p, 0x646464), 150) << std::hex << p;
}

TEST_F(ArtFiles, EditorButtonsAreDrawnAndDistinct) {
    std::set<std::vector<COLORREF>> seen;
    for (int i = 0; i < 4; ++i) {
        const Rect r{48 * i, 56, 48 * i + 48, 104};
        const auto p = Pixels(misc, r);
        EXPECT_GT(std::set<COLORREF>(p.begin(), p.end()).size(), 20u) << "button " << i;
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ArtFiles, HundredDigitCellsAreAllDifferent) {
    std::set<std::vector<COLORREF>> cells;
    for (int n = 0; n < 100; ++n) cells.insert(Pixels(digits, Cell(n / 10, n % 10, 30)));
    EXPECT_EQ(cells.size(), 100u);
}

// ORed onto the field: the banner's edge is black so that no box shows around it.
TEST_F(ArtFiles, ClearBannerStandsOnBlack) {
    const Rect banner{0, 0, 227, 68};
    int edgeLit = 0;
    for (int x = 0; x < 227; ++x) edgeLit += ReadPixel(clear, x, 0) != 0 || ReadPixel(clear, x, 67) != 0;
    for (int y = 0; y < 68; ++y) edgeLit += ReadPixel(clear, 0, y) != 0 || ReadPixel(clear, 226, y) != 0;
    EXPECT_EQ(edgeLit, 0);
    const int lit = Area(banner) - CountBlack(clear, banner);
    EXPECT_GT(lit, Area(banner) / 5);
    EXPECT_LT(lit, Area(banner) * 3 / 4);
}

// The last frame of the clear animation ORs four copies of the banner a few pixels
// around the one stamped at home, over whatever the field shows. Drawn so onto black,
// the word must keep every letter apart and every counter open, and the overlaps
// must bring no colour the banner does not have.
TEST_F(ArtFiles, ClearBannerStaysReadableWhenTheLastFrameLaysItOverItself) {
    const Rect banner{0, 0, 227, 68}, home{69, 161, 296, 229};
    Surface alone = CreateSurface(364, 390), last = CreateSurface(364, 390);
    for (Surface* s : {&alone, &last}) {
        FillBox(*s, {0, 0, 364, 390}, 0);
        SetCopyMode(*s, SRCPAINT);
        CopyRegion(*s, home, clear, banner);
    }
    for (const Rect& r : ClearBannerRects(49)) CopyRegion(last, r, clear, banner);

    const Rect around{home.left - 10, home.top - 10, home.right + 10, home.bottom + 10};
    const Areas word = CountAreas(alone, around);
    const Areas smeared = CountAreas(last, around);
    EXPECT_GE(word.shapes, 4) << "the banner should be letters, not one plate";
    EXPECT_EQ(smeared.shapes, word.shapes) << "letters run together";
    EXPECT_EQ(smeared.holes, word.holes) << "counters close up";

    const auto ink = Pixels(clear, banner);
    const std::set<COLORREF> colours(ink.begin(), ink.end());
    for (COLORREF p : Pixels(last, around)) ASSERT_TRUE(colours.count(p)) << std::hex << p;
}

TEST_F(ArtFiles, TitleItemsStartNormalAndChangeWhenHighlighted) {
    for (int i = 1; i <= 5; ++i) {
        const int top = 133 + 33 * i, bottom = 158 + 33 * i;
        const auto menu = Pixels(title, {277, top, 359, bottom});
        EXPECT_EQ(menu, Pixels(title, {167, top, 249, bottom})) << "item " << i;
        EXPECT_NE(menu, Pixels(title, {387, top, 469, bottom})) << "item " << i;
        EXPECT_LT(CountBlack(title, {277, top, 359, bottom}), 82 * 25 - 400) << "item " << i;
    }
}

// The game blacks out (167, 169, 249, 323) and (387, 169, 469, 323) after every copy
// of the title; the art around those boxes, and rows 166..168 above them, are black,
// so the blackout leaves no edge.
TEST_F(ArtFiles, TitleBlackoutLeavesNoEdge) {
    for (int left : {167, 387}) {
        EXPECT_EQ(CountBlack(title, {left, 166, left + 82, 169}), 82 * 3) << left;
        EXPECT_EQ(CountBlack(title, {left - 1, 166, left, 324}), 158) << left;
        EXPECT_EQ(CountBlack(title, {left + 82, 166, left + 83, 324}), 158) << left;
        EXPECT_EQ(CountBlack(title, {left, 323, left + 82, 324}), 82) << left;
    }
}

}  // namespace
