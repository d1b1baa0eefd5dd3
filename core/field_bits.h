// A field row as bits: the wall row, the occupancy row and the free-cell row, and the conversions between them.
#pragma once

#include <bit>
#include <cstdint>

// One field row is kept three ways. Field column c runs 0..11 from the left; grid column
// gx is c + 2, and the frame around the field takes grid columns -1..1 and 14..16.
//
//   wall row       bit 14 - c    the twelve field bits 14..3 (kWallRowMask), set for a wall
//   occupancy row  bit 16 - gx   the wall row's bits plus the frame's 17..15 and 2..0
//                                (kFrameBits), set where a wall, a piece or the frame is
//   free-cell row  bit c         bits 11..0 (kFreeRowMask), set for a free cell: the
//                                stage tools' and solver's packing
//
// A piece's box row (core/pieces.h) has box column x at bit 3 - x.

constexpr int kFieldColumns = 12;

// The twelve field bits of a wall row. Wall rows read from a stage image keep only
// these, so the tiles drawn, the thumbnails and the blocked cells agree.
constexpr std::int32_t kWallRowMask = 0x7FF8;
// The bit of field column c in a wall row (and in the occupancy row of that field row).
constexpr std::int32_t WallBit(std::int32_t c) { return 1 << (14 - c); }

// The bit of grid column gx in an occupancy row.
constexpr std::int32_t OccupancyBit(std::int32_t gx) { return 1 << (16 - gx); }
// The frame's bits of an occupancy row that crosses the field, and a row wholly frame
// (above and below the field) or wholly covered.
constexpr std::int32_t kFrameBits = 0x38007;
constexpr std::int32_t kFullOccupancyRow = 0x3FFFF;
// Box column x (0..3) of a piece's box row.
constexpr std::int32_t BoxBit(std::int32_t x) { return 8 >> x; }
constexpr bool BoxRowHas(std::int32_t boxRow, std::int32_t x) { return (boxRow & BoxBit(x)) != 0; }
// A piece's box row as occupancy bits, its box column 1 (the anchor's) at grid column gx.
constexpr std::int32_t BoxRowOccupancy(std::int32_t boxRow, std::int32_t gx) { return (boxRow << 14) >> gx; }

// The free-cell row's bits.
constexpr std::uint16_t kFreeRowMask = 0xFFF;
constexpr std::uint16_t FreeBit(std::int32_t c) { return static_cast<std::uint16_t>(1u << c); }
constexpr bool IsFree(std::uint16_t row, std::int32_t c) { return (row >> c & 1u) != 0; }
constexpr void MarkFree(std::uint16_t& row, std::int32_t c) { row = static_cast<std::uint16_t>(row | FreeBit(c)); }
constexpr void MarkTaken(std::uint16_t& row, std::int32_t c) { row = static_cast<std::uint16_t>(row & ~FreeBit(c)); }
// Only the field's twelve bits of a free-cell row.
constexpr std::uint16_t FieldFreeBits(std::uint32_t row) { return static_cast<std::uint16_t>(row & kFreeRowMask); }
constexpr std::int32_t CountFree(std::uint16_t row) { return std::popcount(FieldFreeBits(row)); }
// The leftmost free column of a row that has one.
constexpr std::int32_t FirstFreeColumn(std::uint16_t row) { return std::countr_zero(static_cast<std::uint32_t>(row)); }
// The cells left and right of a row's cells (one past the field's edge falls on no cell).
constexpr std::uint32_t SidewaysNeighbours(std::uint16_t row) {
    return (static_cast<std::uint32_t>(row) << 1) | (static_cast<std::uint32_t>(row) >> 1);
}
// Bit c for each cell c of the row whose right neighbour c + 1 is in the row too.
constexpr std::uint32_t PairsInRow(std::uint32_t row) { return row & (row >> 1); }
// The row seen from the other side: column c becomes column 11 - c.
constexpr std::uint16_t MirroredFreeRow(std::uint16_t row) {
    std::uint16_t out = 0;
    for (std::int32_t c = 0; c < kFieldColumns; ++c)
        if (IsFree(row, c)) MarkFree(out, kFieldColumns - 1 - c);
    return out;
}

// The conversions: a free cell is a field cell that is no wall.
constexpr std::uint16_t FreeRowOfWallRow(std::int32_t wallRow) {
    std::uint16_t free = 0;
    for (std::int32_t c = 0; c < kFieldColumns; ++c)
        if ((wallRow & WallBit(c)) == 0) MarkFree(free, c);
    return free;
}
constexpr std::int32_t WallRowOfFreeRow(std::uint16_t freeRow) {
    std::int32_t wall = 0;
    for (std::int32_t c = 0; c < kFieldColumns; ++c)
        if (!IsFree(freeRow, c)) wall |= WallBit(c);
    return wall;
}
// Calls f(c) for every field column c (0..11, left first) that the wall row marks as a wall.
template <typename F>
constexpr void ForEachWallColumn(std::int32_t wallRow, F f) {
    for (std::int32_t c = 0; c < kFieldColumns; ++c)
        if ((wallRow & WallBit(c)) != 0) f(c);
}

static_assert(WallBit(0) == OccupancyBit(2) && WallBit(11) == OccupancyBit(13));
static_assert((kWallRowMask & kFrameBits) == 0 && (kWallRowMask | kFrameBits) == kFullOccupancyRow);
static_assert(FreeRowOfWallRow(0) == kFreeRowMask && WallRowOfFreeRow(0) == kWallRowMask);
static_assert(WallRowOfFreeRow(FreeRowOfWallRow(WallBit(0) | WallBit(7))) == (WallBit(0) | WallBit(7)));
static_assert(BoxRowOccupancy(BoxBit(1), 5) == OccupancyBit(5));
