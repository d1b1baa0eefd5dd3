// The stage text: the thirty columns of a stage file written out for people to read,
// edit and compare in a diff, and read back into exactly the same numbers.
//
//   # a comment runs from '#' to the end of the line (not inside a field grid)
//   stage N               opens stage N (1..30); a stage not named is an empty column
//   ..##........          the 13 lines right after "stage N" are the field, top row
//   ...                   first, 12 characters each: '#' a wall, '.' a free cell
//   stock C0 C1 ... C18   the stock: how many of pieces 0..18 the stage gives (0..40)
//   hint P GX GY          one hint step, in the order of play (first line, first piece):
//                         piece 0..18 and its anchor's grid position, gx 2..13, gy 2..14;
//                         at most 39 lines
//
// A column that this form cannot say (anything the game would refuse to open, or
// data after the end of the hint list) is
// written as its 71 pixel values, rows 0..70, instead of the field, stock and hints:
//
//   stage N
//   raw V0 V1 ... V70     each 0..16777215, decimal or 0x hexadecimal
//
// The stored hint list runs last move first; the text runs first move first, and the
// two conversions turn it round.
#pragma once

#include <cstddef>
#include <string>

#include "author/stage_values.h"

// Whether the column can be written as field, stock and hints rather than raw values.
bool ColumnIsReadable(const StageColumnValues& column);

std::string FormatStageText(const StageValues& values);
// The same with a comment line before each "stage N" whose note is not empty (the
// generator says there which figure the stage shows and its grade).
std::string FormatStageText(const StageValues& values, const std::array<std::string, kStageImageWidth>& notes);

// The longest line stage text may hold: a raw line of 71 values in hexadecimal with
// a comment fits many times over.
constexpr std::size_t kMaxLineLength = 4096;
// The most text a stage file can need, comments included, many times over.
constexpr std::size_t kMaxStageTextBytes = 1 << 20;

// Reads stage text into values (a UTF-8 byte order mark at its start is skipped). On failure returns false and leaves
// in `error` a message that names the offending line ("line 12: ...").
bool ParseStageText(const std::string& text, StageValues& values, std::string& error);
