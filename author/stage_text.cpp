// The stage file as readable text, and back.
#include "author/stage_text.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "core/grid.h"

namespace {

// One line of the text, cut into words, with any comment removed.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& word, std::int32_t low, std::int32_t high, std::int32_t& out) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        first += 2;
        base = 16;
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, base);
    if (ec != std::errc() || end != last || first == last || v < low || v > high) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

}  // namespace

bool ColumnIsReadable(const StageColumnValues& column) {
    // Field, stock and hint lines say exactly what the game would play; anything else,
    // steps stored after the end of the list included, needs the raw form.
    if (!StageColumnFault(column).empty()) return false;
    const StageTables stage = DecodeStageColumn(column);
    for (std::int32_t j = StepCount(stage); j < kMoveCount; ++j)
        if (stage.steps[j] != HintStep{}) return false;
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
        for (const HintStep& step : PlayOrder(stage))
            out << "hint " << step.piece << ' ' << step.gx << ' ' << step.gy << '\n';
    }
    return out.str();
}

bool ParseStageText(const std::string& text, StageValues& values, std::string& error) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(StripLineEnd(line));
    }

    StageValues parsed{};
    bool seen[kStageImageWidth] = {};

    // The stage being read, with where its parts were found.
    std::int32_t stage = -1;
    std::size_t stageLine = 0;
    bool hasStock = false, isRaw = false;
    StageTables tables;
    std::vector<HintStep> hints;  // in the order of play

    auto fail = [&](std::size_t lineIndex, const std::string& what) {
        error = "line " + std::to_string(lineIndex + 1) + ": " + what;
        return false;
    };
    // Stores the hints of the stage just read, last move first.
    auto finishStage = [&]() {
        if (stage < 0) return true;
        if (!isRaw && !hasStock) return fail(stageLine, "stage " + std::to_string(stage + 1) + " has no stock line");
        if (!isRaw) {
            SetPlayOrder(tables, hints);
            parsed[stage] = EncodeStageColumn(tables);
        }
        return true;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        if (words.empty()) continue;
        const std::string& key = words[0];

        if (key == "stage") {
            if (!finishStage()) return false;
            std::int32_t number = 0;
            if (words.size() != 2 || !ParseNumber(words[1], 1, kStageImageWidth, number))
                return fail(i, "expected \"stage N\" with N from 1 to 30");
            stage = number - 1;
            if (seen[stage]) return fail(i, "stage " + words[1] + " appears twice");
            seen[stage] = true;
            stageLine = i;
            hasStock = isRaw = false;
            tables = StageTables{};
            hints.clear();

            // A raw stage has its raw line next; anything else opens with the 13 field lines.
            if (i + 1 < lines.size() && lines[i + 1].rfind("raw", 0) == 0) continue;
            for (std::int32_t r = 0; r < kFieldRows; ++r) {
                const std::size_t at = i + 1 + r;
                if (at >= lines.size())
                    return fail(lines.size() - 1,
                                "the field of stage " + words[1] + " ends after " + std::to_string(r) + " of 13 rows");
                const std::string& row = lines[at];
                if (row.size() != static_cast<std::size_t>(kFieldColumns))
                    return fail(at, "a field row needs 12 characters of '#' and '.', found \"" + row + "\"");
                std::int32_t v = 0;
                for (std::int32_t c = 0; c < kFieldColumns; ++c) {
                    if (row[c] == '#')
                        v |= WallBit(c);
                    else if (row[c] != '.')
                        return fail(at, std::string("a field row holds only '#' and '.', found '") + row[c] + "'");
                }
                tables.wallRows[r] = v;
            }
            i += kFieldRows;
            continue;
        }

        if (stage < 0) return fail(i, "\"" + key + "\" before the first \"stage N\" line");

        if (key == "raw") {
            if (isRaw) return fail(i, "a second raw line for stage " + std::to_string(stage + 1));
            if (words.size() != 1 + static_cast<std::size_t>(kStageImageHeight))
                return fail(i, "raw needs 71 values, found " + std::to_string(words.size() - 1));
            for (std::int32_t y = 0; y < kStageImageHeight; ++y)
                if (!ParseNumber(words[1 + y], 0, kMaxPixelValue, parsed[stage][y]))
                    return fail(i, "raw value " + std::to_string(y) + " \"" + words[1 + y] +
                                       "\" is not a number from 0 to 16777215");
            isRaw = true;
        } else if (isRaw) {
            return fail(i, "a raw stage holds nothing but its raw line");
        } else if (key == "stock") {
            if (hasStock) return fail(i, "a second stock line for stage " + std::to_string(stage + 1));
            if (words.size() != 1 + static_cast<std::size_t>(kPieceCount))
                return fail(i, "stock needs 19 counts, found " + std::to_string(words.size() - 1));
            for (std::int32_t t = 0; t < kPieceCount; ++t)
                if (!ParseNumber(words[1 + t], 0, kEditorStock, tables.stock[t]))
                    return fail(i, "the count of piece " + std::to_string(t) + " \"" + words[1 + t] +
                                       "\" is not a number from 0 to " + std::to_string(kEditorStock));
            hasStock = true;
        } else if (key == "hint") {
            HintStep step;
            if (words.size() != 4) return fail(i, "expected \"hint PIECE GX GY\"");
            if (!ParseNumber(words[1], 0, kPieceCount - 1, step.piece)) return fail(i, "the piece must be 0 to 18");
            if (!ParseNumber(words[2], kFieldFirstGx, kFieldLastGx, step.gx)) return fail(i, "gx must be 2 to 13");
            if (!ParseNumber(words[3], kFieldFirstGy, kFieldLastGy, step.gy)) return fail(i, "gy must be 2 to 14");
            if (hints.size() == static_cast<std::size_t>(kMoveCount))
                return fail(i, "a stage holds at most 39 hint steps");
            hints.push_back(step);
        } else {
            return fail(i, "unknown line \"" + key + "\" (expected stage, stock, hint or raw)");
        }
    }
    if (!finishStage()) return false;
    values = parsed;
    return true;
}
