// The stage text: round trips, the raw form, refusals that name the line.
#include "author/stage_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stage 1 of the sample: a walled corner, a stock of two O and one I, and three
// hint steps stored last move first.
StageValues Sample() {
    StageValues v{};
    // A wall row keeps its twelve cells in bits 14 down to 3, leftmost cell highest, so 0x7FF8
    // sets all twelve and 0x4008 sets just the first and the last.
    v[0][0] = 0x7FF8;  // top row all walls
    v[0][1] = 0x4008;  // walls at both ends
    v[0][kStockRow0 + 18] = 2;
    v[0][kStockRow0 + 17] = 1;
    // Hint entries run backwards from the text: entry 2 comes out as the first hint line and entry
    // 0 as the third. The three steps use up exactly the stock set above, two of piece 18 and one
    // of piece 17.
    v[0][kHintRow0 + 0] = EncodeHintStep({17, 3, 4});  // played last
    v[0][kHintRow0 + 1] = EncodeHintStep({18, 5, 3});
    v[0][kHintRow0 + 2] = EncodeHintStep({18, 3, 3});  // played first
    // The last stage holds the largest count the readable form takes; 41 already forces a raw
    // line. It also makes the round trip cover both ends of the stage array.
    v[29][kStockRow0 + 5] = 40;
    return v;
}

TEST(StageTextTest, ReadableStagesRoundTripAndReadInPlayOrder) {
    const StageValues values = Sample();
    const std::string text = FormatStageText(values);
    EXPECT_NE(text.find("stage 1\n############\n#..........#\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 2\n"
                        "hint 18 3 3\nhint 18 5 3\nhint 17 3 4\n"),
              std::string::npos)
        << text;
    // This searches the whole text, so it covers stage 30 with its count of 40 as well as stage 1.
    EXPECT_EQ(text.find("raw"), std::string::npos);

    StageValues back{};
    std::string error;
    ASSERT_TRUE(ParseStageText(text, back, error)) << error;
    // Comparing the whole array also proves that the stages left at zero in the sample come back
    // as zero.
    EXPECT_EQ(back, values);
}

// Columns the readable form cannot say go out as raw values and still come back exact.
TEST(StageTextTest, ColumnsBeyondTheReadableFormRoundTripAsRaw) {
    // Each case overwrites a single entry of stage 1 in the sample. The sample's list fills hint
    // entries 0 to 2, so entry 3 is the zero that ends it and entry 10 lies beyond that end, where
    // a plain list of hint lines could not show the gap.
    struct Case {
        const char* name;
        std::int32_t row, value;
    } cases[] = {
        {"wall bit 15", 0, 0x8000},
        {"wall bit 0", 5, 0x0001},
        {"wall row at the pixel maximum", 12, kMaxPixelValue},
        {"stock of 41", kStockRow0 + 3, 41},
        {"hint step with a bit above 14", kHintRow0, EncodeHintStep({3, 4, 5}) | 0x8000},
        {"hint piece 19", kHintRow0, EncodeHintStep({19, 4, 5})},
        {"hint gx 1", kHintRow0, EncodeHintStep({3, 1, 5})},
        {"hint gx 14", kHintRow0, EncodeHintStep({3, 14, 5})},
        {"hint gy 1", kHintRow0, EncodeHintStep({3, 4, 1})},
        {"hint gy 15", kHintRow0, EncodeHintStep({3, 4, 15})},
        {"data in the entry that ends the list", kHintRow0 + 3, 5},
        {"a step after the end of the list", kHintRow0 + 10, EncodeHintStep({3, 4, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageValues values = Sample();
        values[0][c.row] = c.value;
        EXPECT_FALSE(ColumnIsReadable(values[0]));
        const std::string text = FormatStageText(values);
        // The newline after the 1 keeps this from matching stages 10 to 19.
        EXPECT_NE(text.find("stage 1\nraw "), std::string::npos);
        EXPECT_EQ(text.find("stage 30\nraw"), std::string::npos);  // only the odd column goes raw
        StageValues back{};
        std::string error;
        ASSERT_TRUE(ParseStageText(text, back, error)) << error;
        EXPECT_EQ(back, values);
    }
}

TEST(StageTextTest, AFullHintListRoundTrips) {
    StageValues values{};
    values[3][kStockRow0 + 17] = 39;
    // All 39 hint entries are used, so no zero entry is left to end the list and the reader must
    // stop at the column's end. The anchors are distinct: j = 0 gives gx 3, gy 2, and j = 38 gives
    // gx 11, gy 14, the largest gy that is still readable.
    for (std::int32_t j = 0; j < 39; ++j) values[3][kHintRow0 + j] = EncodeHintStep({17, 3 + 4 * (j % 3), 2 + j / 3});
    EXPECT_TRUE(ColumnIsReadable(values[3]));
    StageValues back{};
    std::string error;
    ASSERT_TRUE(ParseStageText(FormatStageText(values), back, error)) << error;
    EXPECT_EQ(back, values);
}

// Covers what the formatter's own output need not contain: blank lines, comments on their own or
// after data, a CRLF line end, hexadecimal values, and gaps between stage numbers.
TEST(StageTextTest, HandWrittenTextWithCommentsAndMissingStages) {
    std::string text =
        "# my stages\n"
        "\n"
        "stage 2   # a little room\n";
    for (int r = 0; r < 13; ++r) text += r == 12 ? "#.#.#.#.#.#.\n" : "............\n";
    text +=
        "stock 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0   # one J\n"
        "hint 0 3 3\r\n"
        "stage 5\n"
        "raw 0x10";
    // With the 0x10 already written, these 70 zeros make up the 71 values a raw line must have: 13
    // wall rows, 19 stock counts and 39 hint entries.
    for (int y = 1; y < 71; ++y) text += " 0";
    text += "\n";
    StageValues values{};
    std::string error;
    ASSERT_TRUE(ParseStageText(text, values, error)) << error;
    // The walls stand in columns 0, 2, 4, 6, 8 and 10 of the last row, which map to bits 14, 12,
    // 10, 8, 6 and 4.
    EXPECT_EQ(values[1][12], 0x4000 | 0x1000 | 0x0400 | 0x0100 | 0x0040 | 0x0010);
    EXPECT_EQ(values[1][kStockRow0], 1);
    EXPECT_EQ(values[1][kHintRow0], EncodeHintStep({0, 3, 3}));
    EXPECT_EQ(values[1][kHintRow0 + 1], 0);
    EXPECT_EQ(values[4][0], 0x10);
    EXPECT_EQ(values[0], StageColumnValues{});  // a stage not named stays empty
}

TEST(StageTextTest, RefusesTextItCannotEncodeNamingTheLine) {
    auto fieldLines = [](const char* lastRow) {
        std::string s;
        for (int r = 0; r < 12; ++r) s += "............\n";
        return s + lastRow + "\n";
    };
    const std::string stock = "stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n";
    std::string longHints;
    for (int i = 0; i < 40; ++i) longHints += "hint 18 3 3\n";
    std::string shortRaw = "stage 1\nraw";
    // Seventy values, numbered from 0, so a case that appends one more supplies value 70 and
    // completes the count. Cases that need the raw line without its stage line cut the first 8
    // characters, "stage 1" and its newline.
    for (int y = 0; y < 70; ++y) shortRaw += " 0";

    struct Case {
        std::string text;
        // A fault in one line is reported at that line, but a missing stock line is reported at
        // the stage's own line. The length limit counts the bytes as read, before comments are
        // dropped: 5000 spaces and "# long" make 5006.
        const char* expected;  // the start of the message
    } cases[] = {
        {"stock 1\n", "line 1: \"stock\" before the first"},
        {"stage 0\n", "line 1: expected \"stage N\""},
        {"stage 31\n", "line 1: expected \"stage N\""},
        {"stage one\n", "line 1: expected \"stage N\""},
        {"stage 1\n" + fieldLines("....x.......") + stock, "line 14: a field row holds only"},
        {"stage 1\n" + fieldLines("...........") + stock, "line 14: a field row needs 12"},
        {"stage 1\n............\n", "line 2: the field of stage 1 ends after 1 of 13"},
        {"stage 1\n" + fieldLines("............"), "line 1: stage 1 has no stock line"},
        {"stage 1\n" + fieldLines("............") + "stock 1 2 3\n", "line 15: stock needs 19 counts"},
        {"stage 1\n" + fieldLines("............") + "stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 41\n",
         "line 15: the count of piece 18"},
        {"stage 1\n" + fieldLines("............") + stock + stock, "line 16: a second stock line"},
        {"stage 1\n" + fieldLines("............") + stock + "hint 19 3 3\n", "line 16: the piece must be"},
        {"stage 1\n" + fieldLines("............") + stock + "hint 18 1 3\n", "line 16: gx must be"},
        {"stage 1\n" + fieldLines("............") + stock + "hint 18 3 15\n", "line 16: gy must be"},
        {"stage 1\n" + fieldLines("............") + stock + "hint 18 3\n", "line 16: expected \"hint"},
        {"stage 1\n" + fieldLines("............") + stock + longHints, "line 55: a stage holds at most 39"},
        {"stage 1\n" + fieldLines("............") + stock + "walls\n", "line 16: unknown line \"walls\""},
        {"stage 1\n" + fieldLines("............") + stock + "stage 1\n", "line 16: stage 1 appears twice"},
        {shortRaw + "\n", "line 2: raw needs 71 values, found 70"},
        {shortRaw + " 16777216\n", "line 2: raw value 70 \"16777216\""},
        {shortRaw + " -1\n", "line 2: raw value 70 \"-1\""},
        {shortRaw + " 0\n" + stock, "line 3: a raw stage holds nothing but"},
        // A raw line cannot quietly replace a field, stock and hints read before it.
        {"stage 1\n" + fieldLines("............") + stock + "hint 18 2 2\n" + shortRaw.substr(8) + " 0\n",
         "line 17: stage 1 has its field already: a raw line stands alone"},
        {"stage 1\n" + fieldLines("............") + shortRaw.substr(8) + " 0\n",
         "line 15: stage 1 has its field already"},
        {"stage 1\n" + fieldLines("............") + stock + std::string(5000, ' ') + "# long\n",
         "line 16: the line is 5006 bytes long; a line of stage text holds at most 4096"},
    };
    for (const Case& c : cases) {
        // The target starts with data in it, so the final comparison catches a parser that clears
        // the stages before failing as well as one that stores part of them.
        StageValues values = Sample();
        const StageValues before = values;
        std::string error;
        EXPECT_FALSE(ParseStageText(c.text, values, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message may change freely.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nfor:\n" << c.text;
        EXPECT_EQ(values, before);  // nothing written on failure
    }
}

// What a message echoes of the text is short and printable, whatever the text holds.
TEST(StageTextTest, MessagesShowTheTextShortAndPrintable) {
    std::string field;
    for (int r = 0; r < 12; ++r) field += "............\n";
    const std::string stock = "stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n";
    // The row of 4000 dots stays under the 4096-byte line limit, so it reaches the check of the
    // row's width. The text with a NUL is built with an explicit length of 7, since a string made
    // from the bare literal would end at the NUL.
    struct Case {
        const char* name;
        std::string text;
        const char* shown;  // what the message must hold
    } cases[] = {
        {"a long bad field row", "stage 1\n" + field + std::string(4000, '.') + "\n", "... (4000 bytes)"},
        {"a NUL byte in a keyword", "stage 1\n" + field + "............\n" + stock + std::string("wa\0lls\n", 7),
         "unknown line \"wa\\x00lls\""},
        {"an escape sequence", std::string("\x1b[2Jstock\n"), "\"\\x1B[2Jstock\" before the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageValues values{};
        std::string error;
        ASSERT_FALSE(ParseStageText(c.text, values, error));
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
        // The bound holds for the whole message, so the 4000-byte row must be cut short and its
        // size given instead.
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_EQ(error.find('\0'), std::string::npos);
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
    }
}

// Text saved by editors that begin UTF-8 files with a byte order mark reads as any other.
TEST(StageTextTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const StageValues values = Sample();
    StageValues back{};
    std::string error;
    // The mark is the three bytes EF BB BF. If they were left in place, the first line would not
    // begin with its keyword and would be refused.
    ASSERT_TRUE(ParseStageText("\xEF\xBB\xBF" + FormatStageText(values), back, error)) << error;
    EXPECT_EQ(back, values);
}

}  // namespace
