// The field row's three encodings name the same cells, and the conversions between them agree.
#include "core/field_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/pieces.h"

namespace {

// Every piece at every anchor: the box rows placed as occupancy bits mark exactly the
// anchor's cell and its three offsets, so the catalogue's two descriptions of a piece and
// the occupancy row's column numbering agree.
TEST(FieldBitsTest, APiecesBoxRowsLandOnItsCellsInTheOccupancyRow) {
    for (std::int32_t k = 0; k < kPieceCount; ++k)
        for (std::int32_t gx = 1; gx <= 14; ++gx) {
            std::set<std::pair<std::int32_t, std::int32_t>> fromRows, fromOffsets{{gx, 1}};
            for (const Offset& o : pieceOffsets[k]) fromOffsets.insert({gx + o.dx, 1 + o.dy});
            for (std::int32_t i = 0; i < 4; ++i)
                for (std::int32_t x = -1; x <= 16; ++x)
                    if (BoxRowOccupancy(pieceRows[k][i], gx) & OccupancyBit(x)) fromRows.insert({x, i});
            EXPECT_EQ(fromRows, fromOffsets) << "piece " << k << " anchored at grid column " << gx;
        }
}

// Every free-cell row there is: the wall row made from it walls exactly the cells that are
// not free, back again it is the same row, and mirrored it frees column 11 - c for c.
TEST(FieldBitsTest, TheConversionsAgreeOnEveryRow) {
    for (std::uint32_t bits = 0; bits <= kFreeRowMask; ++bits) {
        const auto free = static_cast<std::uint16_t>(bits);
        const std::int32_t wall = WallRowOfFreeRow(free);
        ASSERT_EQ(wall & ~kWallRowMask, 0) << bits;
        ASSERT_EQ(FreeRowOfWallRow(wall), free) << bits;
        ASSERT_EQ(CountFree(free) + std::popcount(static_cast<std::uint32_t>(wall)), kFieldColumns) << bits;
        std::vector<std::int32_t> walled, expected;
        ForEachWallColumn(wall | kFrameBits, [&](std::int32_t c) { walled.push_back(c); });
        const std::uint16_t mirrored = MirroredFreeRow(free);
        for (std::int32_t c = 0; c < kFieldColumns; ++c) {
            if (!IsFree(free, c)) expected.push_back(c);
            ASSERT_EQ(IsFree(mirrored, kFieldColumns - 1 - c), IsFree(free, c)) << bits << " column " << c;
            ASSERT_EQ((wall & WallBit(c)) != 0, (wall & OccupancyBit(c + 2)) != 0);
        }
        ASSERT_EQ(walled, expected) << bits << ": the frame's bits are no walls";
    }
    // A free-cell row may carry bits past the field; they count for nothing.
    EXPECT_EQ(FieldFreeBits(0xF000u | FreeBit(3)), FreeBit(3));
    EXPECT_EQ(CountFree(static_cast<std::uint16_t>(0xF000u | FreeBit(3))), 1);
}

}  // namespace
