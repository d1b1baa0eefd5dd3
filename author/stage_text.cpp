// The stage file as readable text, and back.
#include "author/stage_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/grid.h"

namespace {

// One line of the text, cut into words, with any comment removed.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    // Without a '#', find gives npos and substr keeps the whole line. Field rows must not come
    // through here, because their walls are '#' too and would be cut off as a comment.
    line = line.substr(0, line.find('#'));
    for (std::size_t at = 0; at < line.size();) {
        at = line.find_first_not_of(" \t\r\f\v", at);
        if (at == std::string_view::npos) break;
        // The last word has no blank after it; min turns the npos into the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t\r\f\v", at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// What the text holds, as a message may echo it: at most a few dozen bytes, and every
// byte that is not printable ASCII as \xNN, so a NUL or a control byte cannot cut the
// message short or move the terminal's cursor.
std::string Shown(std::string_view text) {
    constexpr std::size_t kShownBytes = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
        // Through unsigned char, bytes from 0x80 up stay positive; as a negative char they would
        // be sign-extended and print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    // The limit counts bytes of the input, not of the output, where an escaped byte takes four
    // characters. A word of 100 bytes shows its first 40 and then "... (100 bytes)".
    if (text.size() > kShownBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// The text's lines one at a time, without their line ends or trailing blanks; a UTF-8
// byte order mark before the first line is skipped.
class LineReader {
public:
    // Only a view is held, and the lines handed out are views into the same text, so the text must
    // outlive the reader and its lines.
    explicit LineReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }
    bool Next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        line = Stripped(text_.substr(at_, end - at_));
        // Steps over the line end. After a last line without one, at_ is one past the size, which
        // is why the end test is >=. A text that ends in a newline gives no extra empty line.
        at_ = end + 1;
        ++number_;
        return true;
    }
    // The next line without taking it ("" at the end).
    std::string_view Peek() const {
        if (at_ >= text_.size()) return {};
        return Stripped(text_.substr(at_, std::min(text_.find('\n', at_), text_.size()) - at_));
    }
    // 1-based number of the line Next gave last.
    std::size_t LineNumber() const { return number_; }

private:
    // Dropping '\r' lets files with CRLF line ends read like the others. Leading blanks stay, so
    // an indented field row fails the length test.
    static std::string_view Stripped(std::string_view line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return line;
    }
    std::string_view text_;
    std::size_t at_ = 0;
    // Unchanged when Next finds no more lines, so an error about a text that ends too early names
    // the last line there was.
    std::size_t number_ = 0;
};

// Reads a whole word as a decimal or 0x number from low to high, both included; `out` is written
// only on success. "0x1F" gives 31, while a bare "0x" is too short for the prefix test, is read as
// a decimal 0 and fails on the "x" left over.
bool ParseNumber(std::string_view word, std::int32_t low, std::int32_t high, std::int32_t& out) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        first += 2;
        base = 16;
    }
    // Parsed in 64 bits so that a value too big for 32 is rejected by the range test and not
    // narrowed; one too big even for 64 sets ec.
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, base);
    if (ec != std::errc() || end != last || first == last || v < low || v > high) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

bool ColumnIsReadable(const StageColumnValues& column) {
    // Field, stock and hint lines say exactly what the game would play; anything else,
    // steps stored after the end of the list included, needs the raw form.
    if (!StageColumnFault(column).empty()) return false;
    // Decoded only once the values are known to be in range.
    const StageTables stage = DecodeStageColumn(column);
    for (std::int32_t j = StepCount(stage); j < kMoveCount; ++j)
        if (stage.steps[j] != HintStep{}) return false;
    // The round trip is the final proof: if decoding and encoding again does not give the same
    // values, the text lines would lose something and the raw form is used.
    return EncodeStageColumn(stage) == column;
}

std::string FormatStageText(const StageValues& values) { return FormatStageText(values, {}); }

std::string FormatStageText(const StageValues& values, const std::array<std::string, kStageImageWidth>& notes) {
    std::ostringstream out;
    out << "# Kvadrel stages: '#' wall, '.' free; stock counts pieces 0..18;\n"
           "# hint PIECE GX GY in the order of play. See kvadrel-stages --help.\n";
    for (std::int32_t s = 0; s < kStageImageWidth; ++s) {
        const StageColumnValues& column = values[s];
        out << '\n';
        if (!notes[s].empty()) out << "# " << notes[s] << '\n';
        out << "stage " << s + 1 << '\n';
        // The raw form lists the column's values in index order, the order ParseStageText stores
        // them in, so even a column with values out of range can be written out.
        if (!ColumnIsReadable(column)) {
            out << "raw";
            for (std::int32_t v : column) out << ' ' << v;
            out << '\n';
            continue;
        }
        const StageTables stage = DecodeStageColumn(column);
        for (std::int32_t r = 0; r < kFieldRows; ++r) {
            for (std::int32_t c = 0; c < kFieldColumns; ++c) out << ((stage.wallRows[r] & WallBit(c)) ? '#' : '.');
            out << '\n';
        }
        out << "stock";
        for (std::int32_t count : stage.stock) out << ' ' << count;
        out << '\n';
        // Hints are written first move first, the reverse of how they are stored; SetPlayOrder
        // turns them back when the text is read.
        for (const HintStep& step : PlayOrder(stage))
            out << "hint " << step.piece << ' ' << step.gx << ' ' << step.gy << '\n';
    }
    return out.str();
}

// Reads into a local copy and hands it over only at the end, so on failure `values` is untouched
// and `error` holds the first problem. Stages the text does not mention come out as all zeros, and
// stages may come in any order.
bool ParseStageText(const std::string& text, StageValues& values, std::string& error) {
    LineReader reader(text);
    StageValues parsed{};
    bool seen[kStageImageWidth] = {};

    // The stage being read, with where its parts were found.
    std::int32_t stage = -1;
    std::size_t stageLine = 0;
    bool hasField = false, hasStock = false, isRaw = false;
    // Collects the field and stock of a stage in text form; nothing reaches `parsed` from here
    // until finishStage encodes it.
    StageTables tables;
    std::vector<HintStep> hints;  // in the order of play

    auto fail = [&](std::size_t lineNumber, const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    // Stores the hints of the stage just read, last move first.
    auto finishStage = [&]() {
        // True at the first "stage" line, when there is no earlier stage to close.
        if (stage < 0) return true;
        // A missing line has no number of its own, so the message points at the "stage N" line.
        if (!isRaw && !hasStock) return fail(stageLine, "stage " + std::to_string(stage + 1) + " has no stock line");
        // A raw stage has already put its values in `parsed`; encoding the blank tables here would
        // overwrite them.
        if (!isRaw) {
            SetPlayOrder(tables, hints);
            parsed[stage] = EncodeStageColumn(tables);
        }
        return true;
    };

    std::string_view line;
    while (reader.Next(line)) {
        const std::size_t number = reader.LineNumber();
        // Checked before the line is cut into words, so an overlong line costs no copies. Field
        // rows are read further down and have their own exact length test.
        if (line.size() > kMaxLineLength)
            return fail(number, "the line is " + std::to_string(line.size()) +
                                    " bytes long; a line of stage text holds at most " +
                                    std::to_string(kMaxLineLength));
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string& key = words[0];

        if (key == "stage") {
            // The next "stage" line is what ends the one before, so that stage must be stored
            // before its parts are reset below.
            if (!finishStage()) return false;
            std::int32_t n = 0;
            if (words.size() != 2 || !ParseNumber(words[1], 1, kStageImageWidth, n))
                return fail(number, "expected \"stage N\" with N from 1 to 30");
            stage = n - 1;
            if (seen[stage]) return fail(number, "stage " + words[1] + " appears twice");
            seen[stage] = true;
            stageLine = number;
            // Everything gathered for the previous stage is cleared, or its stock and hints would
            // carry over into this one.
            hasField = hasStock = isRaw = false;
            tables = StageTables{};
            hints.clear();

            // A raw stage has its raw line next; anything else opens with the 13 field lines.
            if (reader.Peek().substr(0, 3) == "raw") continue;
            for (std::int32_t r = 0; r < kFieldRows; ++r) {
                // Rows are taken straight from the reader, not cut into words, as '#' means a wall
                // here. No comment or blank line can therefore stand inside a field.
                std::string_view row;
                if (!reader.Next(row))
                    return fail(reader.LineNumber(),
                                "the field of stage " + words[1] + " ends after " + std::to_string(r) + " of 13 rows");
                const std::size_t at = reader.LineNumber();
                if (row.size() != static_cast<std::size_t>(kFieldColumns))
                    return fail(at, "a field row needs 12 characters of '#' and '.', found \"" + Shown(row) + "\"");
                std::int32_t v = 0;
                for (std::int32_t c = 0; c < kFieldColumns; ++c) {
                    if (row[c] == '#')
                        v |= WallBit(c);
                    else if (row[c] != '.')
                        return fail(at, "a field row holds only '#' and '.', found '" + Shown(row.substr(c, 1)) + "'");
                }
                tables.wallRows[r] = v;
            }
            hasField = true;
            continue;
        }

        if (stage < 0) return fail(number, "\"" + Shown(key) + "\" before the first \"stage N\" line");

        if (key == "raw") {
            if (isRaw) return fail(number, "a second raw line for stage " + std::to_string(stage + 1));
            // The raw line says the whole column: it cannot stand beside a field, stock or hints.
            if (hasField)
                return fail(number, "stage " + std::to_string(stage + 1) +
                                        " has its field already: a raw line stands alone, right after \"stage N\"");
            if (words.size() != 1 + static_cast<std::size_t>(kStageImageHeight))
                return fail(number, "raw needs 71 values, found " + std::to_string(words.size() - 1));
            // Values go straight into `parsed`; a bad one halfway leaves a partly filled column,
            // which is harmless because a failed parse discards the whole copy.
            for (std::int32_t y = 0; y < kStageImageHeight; ++y)
                if (!ParseNumber(words[1 + y], 0, kMaxPixelValue, parsed[stage][y]))
                    return fail(number, "raw value " + std::to_string(y) + " \"" + Shown(words[1 + y]) +
                                            "\" is not a number from 0 to 16777215");
            isRaw = true;
        } else if (isRaw) {
            return fail(number, "a raw stage holds nothing but its raw line");
        } else if (key == "stock") {
            if (hasStock) return fail(number, "a second stock line for stage " + std::to_string(stage + 1));
            if (words.size() != 1 + static_cast<std::size_t>(kPieceCount))
                return fail(number, "stock needs 19 counts, found " + std::to_string(words.size() - 1));
            for (std::int32_t t = 0; t < kPieceCount; ++t)
                if (!ParseNumber(words[1 + t], 0, kEditorStock, tables.stock[t]))
                    return fail(number, "the count of piece " + std::to_string(t) + " \"" + Shown(words[1 + t]) +
                                            "\" is not a number from 0 to " + std::to_string(kEditorStock));
            // Stock and hint lines may come in either order; only the stock is required.
            hasStock = true;
        } else if (key == "hint") {
            HintStep step;
            if (words.size() != 4) return fail(number, "expected \"hint PIECE GX GY\"");
            if (!ParseNumber(words[1], 0, kPieceCount - 1, step.piece))
                return fail(number, "the piece must be 0 to 18");
            // These ranges are for the anchor alone: 2 to 13 gives 12 columns and 2 to 14 gives 13
            // rows. Whether the piece fits there is not tested while reading.
            if (!ParseNumber(words[2], kFieldFirstGx, kFieldLastGx, step.gx)) return fail(number, "gx must be 2 to 13");
            if (!ParseNumber(words[3], kFieldFirstGy, kFieldLastGy, step.gy)) return fail(number, "gy must be 2 to 14");
            // Tested before adding, so the 39th step is still accepted and the 40th fails.
            if (hints.size() == static_cast<std::size_t>(kMoveCount))
                return fail(number, "a stage holds at most 39 hint steps");
            hints.push_back(step);
        } else {
            return fail(number, "unknown line \"" + Shown(key) + "\" (expected stage, stock, hint or raw)");
        }
    }
    // No "stage" line follows the last stage, so it is closed here; without this call it would be
    // lost.
    if (!finishStage()) return false;
    values = parsed;
    return true;
}
