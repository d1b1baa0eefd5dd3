// The figure library and the sets chosen from it: every figure a well-formed picture,
// and seeds one or two apart never showing the same figure.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>
#include <string>

#include "author/figure_sets.h"

namespace {

std::int32_t Cells(const FreeRows& rows) {
    std::int32_t n = 0;
    for (std::uint16_t row : rows) n += std::popcount(row);
    return n;
}

bool Connected(const FreeRows& cells) {
    FreeRows reached{};
    for (std::int32_t r = 0; r < kFieldRows && Cells(reached) == 0; ++r)
        if (cells[r] != 0) reached[r] = static_cast<std::uint16_t>(cells[r] & -cells[r]);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::int32_t r = 0; r < kFieldRows; ++r) {
            std::uint32_t next = reached[r] | reached[r] << 1 | reached[r] >> 1;
            if (r > 0) next |= reached[r - 1];
            if (r + 1 < kFieldRows) next |= reached[r + 1];
            next &= cells[r];
            if (next != reached[r]) {
                reached[r] = static_cast<std::uint16_t>(next);
                grew = true;
            }
        }
    }
    return reached == cells;
}

// The build checks the text (tests/house/figure_text_refusals.py proves it refuses);
// this looks again at the table the programs use, as the build wrote it.
TEST(FiguresTest, EveryFigureIsOneDistinctPieceOfTheFieldInWholeTetrominoes) {
    EXPECT_GE(kFigures.size(), 120u);
    std::set<std::string> names;
    std::set<FreeRows> shapes;
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.name);
        for (const char* row : figure.rows) {
            ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(kFieldColumns));
            EXPECT_EQ(std::strspn(row, "X."), static_cast<std::size_t>(kFieldColumns)) << row;
        }
        const FreeRows cells = FigureCells(figure);
        EXPECT_GT(Cells(cells), 0);
        EXPECT_EQ(Cells(cells) % 4, 0);
        EXPECT_TRUE(Connected(cells));
        EXPECT_TRUE(names.insert(figure.name).second) << "name used twice";
        EXPECT_TRUE(shapes.insert(cells).second) << "the same picture as another figure";
    }
}

// The check above on small pictures: two halves, a cell meeting others only at
// corners, and the same joined up.
TEST(FiguresTest, ConnectedSeesAGap) {
    Figure figure{"test", {}};
    for (const char*& row : figure.rows) row = "............";
    figure.rows[3] = "XXXX.XXXX...";
    EXPECT_FALSE(Connected(FigureCells(figure)));
    figure.rows[2] = "XXXXXX......";  // a bridge over the gap
    EXPECT_TRUE(Connected(FigureCells(figure)));
    figure.rows[4] = "....X.......";  // under the gap: touches the halves at corners only
    EXPECT_FALSE(Connected(FigureCells(figure)));
    figure.rows[4] = "........X...";
    EXPECT_TRUE(Connected(FigureCells(figure)));
}

TEST(FiguresTest, BandsHoldEveryFigureOnceInRisingSize) {
    std::set<std::int32_t> seen(FiguresBySize().begin(), FiguresBySize().end());
    EXPECT_EQ(seen.size(), kFigures.size());
    EXPECT_EQ(FigureBandStart(0), 0);
    EXPECT_EQ(FigureBandStart(kStageCount), static_cast<std::int32_t>(kFigures.size()));
    for (std::int32_t band = 0; band < kStageCount; ++band)
        EXPECT_GE(FigureBandStart(band + 1) - FigureBandStart(band), 4) << band;
    for (std::size_t i = 1; i < kFigures.size(); ++i)
        EXPECT_LE(Cells(FigureCells(kFigures[FiguresBySize()[i - 1]])),
                  Cells(FigureCells(kFigures[FiguresBySize()[i]])));
}

// Each slot's figure comes from that slot's band, so a set spans the sizes and has
// thirty different figures.
void ExpectOnePerBand(const FigureSet& set) {
    for (std::int32_t band = 0; band < kStageCount; ++band) {
        bool inBand = false;
        for (std::int32_t i = FigureBandStart(band); i < FigureBandStart(band + 1); ++i)
            inBand = inBand || FiguresBySize()[i] == set[band];
        ASSERT_TRUE(inBand) << "slot " << band + 1;
    }
}

std::int32_t Shared(const FigureSet& a, const FigureSet& b) {
    std::int32_t n = 0;
    for (std::int32_t x : a)
        for (std::int32_t y : b) n += x == y ? 1 : 0;
    return n;
}

TEST(FiguresTest, SeedsOneOrTwoApartShareNoFigureThroughoutTheSeedsAndAcrossTheWrap) {
    struct Range {
        std::uint32_t first;
        std::uint32_t count;
    };
    // The low seeds, the top of the range running into 0, and a sweep of spots between.
    std::vector<Range> ranges = {{0, 20000}, {0xFFFFFFFFu - 20000, 20003}};
    for (std::uint32_t spot = 1; spot < 64; ++spot) ranges.push_back({spot * 0x04000000u - 500, 1000});
    for (const Range& range : ranges) {
        FigureSet before2 = SeedFigures(range.first - 2), before1 = SeedFigures(range.first - 1);
        for (std::uint32_t k = 0; k < range.count; ++k) {
            const std::uint32_t seed = range.first + k;  // wraps past 4294967295 to 0
            const FigureSet set = SeedFigures(seed);
            ExpectOnePerBand(set);
            ASSERT_EQ(Shared(set, before1), 0) << "seeds " << seed - 1 << " and " << seed;
            ASSERT_EQ(Shared(set, before2), 0) << "seeds " << seed - 2 << " and " << seed;
            before2 = before1;
            before1 = set;
        }
    }
}

TEST(FiguresTest, SetsAreTheSameForASeedAndReachTheWholeLibrary) {
    EXPECT_EQ(SeedFigures(123456), SeedFigures(123456));
    std::set<std::int32_t> used;
    for (std::uint32_t seed = 0; seed < 64; ++seed)
        for (std::int32_t f : SeedFigures(seed)) used.insert(f);
    EXPECT_EQ(used.size(), kFigures.size());
    // Seeds further apart are not bound to the rule, but do not repeat one set.
    EXPECT_NE(SeedFigures(0), SeedFigures(4));
}

TEST(FiguresTest, TheShippedSetIsTheFirstThirtyInTheirSlots) {
    const FigureSet shipped = ShippedFigures();
    for (std::int32_t s = 0; s < kStageCount; ++s) EXPECT_EQ(shipped[s], s);
    EXPECT_STREQ(kFigures[shipped[0]].name, "table");
    EXPECT_STREQ(kFigures[shipped[kStageCount - 1]].name, "picture frame");
}

}  // namespace
