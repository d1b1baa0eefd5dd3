// The nineteen pieces as small text pictures for --help, drawn from the game's own
// catalogue so that the help can never show a piece the game does not have.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/field_bits.h"
#include "core/pieces.h"
#include "tools/kvadrel_stages/commands.h"

namespace {

constexpr const char* kPieceLetters[] = {"J", "J", "J", "J", "L", "L", "L", "L", "T", "T",
                                         "T", "T", "Z", "Z", "S", "S", "I", "I", "O"};
// One line of pictures each: J, L, T, Z and S, I and O.
constexpr int kLineStarts[] = {0, 4, 8, 12, 16, 19};
constexpr int kColumnWidth = 10;

bool Filled(int piece, int x, int y) { return BoxRowHas(pieceRows[piece][y], x); }

// The picture's lines, cut to the piece's own rows and columns: '*' a cell, '@' the
// anchor (box cell (1, 1)), '.' an empty place inside the box around the piece ('#'
// would read as a wall, as it does in the stage text).
std::vector<std::string> Picture(int piece) {
    int left = 4, right = -1, top = 4, bottom = -1;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (Filled(piece, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<std::string> lines;
    for (int y = top; y <= bottom; ++y) {
        std::string line;
        for (int x = left; x <= right; ++x) {
            if (x > left) line += ' ';
            line += !Filled(piece, x, y) ? '.' : (x == 1 && y == 1) ? '@' : '*';
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string PiecePictures() {
    std::string text;
    for (int l = 0; l + 1 < static_cast<int>(std::size(kLineStarts)); ++l) {
        std::vector<std::vector<std::string>> pictures;
        std::string labels = "  ";
        for (int p = kLineStarts[l]; p < kLineStarts[l + 1]; ++p) {
            pictures.push_back(Picture(p));
            std::string label = std::to_string(p) + " " + kPieceLetters[p];
            label.resize(kColumnWidth, ' ');
            labels += label;
        }
        while (!labels.empty() && labels.back() == ' ') labels.pop_back();
        text += labels + "\n";
        for (std::size_t row = 0; row < 4; ++row) {
            std::string line = "  ";
            bool any = false;
            for (const auto& picture : pictures) {
                std::string part = row < picture.size() ? picture[row] : "";
                any = any || !part.empty();
                part.resize(kColumnWidth, ' ');
                line += part;
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (any) text += line + "\n";
        }
    }
    return text;
}
