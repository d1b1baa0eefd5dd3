// The stage tables decoded from the stage image, and one column written back.
#include "stages/stage_image.h"

#include "core/game_state.h"

namespace {
std::int32_t Value(std::int32_t s, std::int32_t row) {
    return static_cast<std::int32_t>(ReadPixel(GameState.stageImage, s, row));
}
}  // namespace

std::string StageImageFault(const Surface& picture) {
    if (picture.width < kStageImageWidth || picture.height < kStageImageHeight)
        return "its picture is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
               " pixels, and a stage file needs at least 30 x 71";
    bool anyPiece = false;
    for (std::int32_t s = 0; s < kStageImageWidth; ++s) {
        const auto value = [&](std::int32_t row) { return static_cast<std::int32_t>(ReadPixel(picture, s, row)); };
        const std::string stage = "stage " + std::to_string(s + 1);
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            if ((value(kWallRow0 + r) & ~kWallRowMask) != 0)
                return stage + " has wall row " + std::to_string(r + 1) + " = " + std::to_string(value(kWallRow0 + r)) +
                       ", which is no row of walls";
        for (std::int32_t t = 0; t < kPieceCount; ++t) {
            const std::int32_t v = value(kStockRow0 + t);
            if (v > kEditorStock)
                return stage + " gives " + std::to_string(v) + " of piece " + std::to_string(t) +
                       ", and a stage gives at most " + std::to_string(kEditorStock);
            anyPiece = anyPiece || v > 0;
        }
        for (std::int32_t j = 0; j < kMoveCount && HintStepX(value(kHintRow0 + j)) != 0; ++j) {
            const std::int32_t v = value(kHintRow0 + j), gx = HintStepX(v), gy = HintStepY(v);
            if (v > 0x7FFF || HintStepPiece(v) >= kPieceCount || gx < 2 || gx > 13 || gy < 2 || gy > 14)
                return stage + " has hint row " + std::to_string(j + 1) + " = " + std::to_string(v) +
                       ", which is no piece on the field";
        }
    }
    if (!anyPiece) return "none of its thirty stages gives a piece";
    return "";
}

void DecodeStageStock(std::int32_t s) {
    auto& g = GameState;
    g.stageTotal[s] = 0;
    for (std::int32_t t = 0; t < kPieceCount; ++t) {
        const std::int32_t v = Value(s, kStockRow0 + t);
        g.stageStock[s][t] = v;
        g.stageTotal[s] += v;  // at most 19 values below 2^24: no overflow
    }
}

void DecodeHintSteps() {
    auto& g = GameState;
    for (std::int32_t s = 0; s < kStageCount; ++s)
        for (std::int32_t j = 0; j < kMoveCount; ++j) {
            const std::int32_t v = Value(s, kHintRow0 + j);
            g.hintPiece[s][j] = HintStepPiece(v);
            g.hintX[s][j] = HintStepX(v);
            g.hintY[s][j] = HintStepY(v);
        }
}

void WriteStageColumn(std::int32_t s) {
    auto& g = GameState;
    const auto wallRows = g.wallRows();
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        WritePixel(g.stageImage, s, kWallRow0 + r, static_cast<COLORREF>(wallRows[r]));
    g.stageTotal[s] = 0;
    for (std::int32_t t = 0; t < kPieceCount; ++t) {
        const std::int32_t w = kEditorStock - g.savedStock[t];
        WritePixel(g.stageImage, s, kStockRow0 + t, static_cast<COLORREF>(w));
        g.stageStock[s][t] = w;
        g.stageTotal[s] += w;
    }
    const std::int32_t n = g.placedCount;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t j = n - 1 - i;
        g.hintPiece[s][j] = g.movePiece[i];
        g.hintX[s][j] = g.moveX[i];
        g.hintY[s][j] = g.moveY[i];
        WritePixel(g.stageImage, s, kHintRow0 + j,
                   static_cast<COLORREF>(EncodeHintStep(g.movePiece[i], g.moveX[i], g.moveY[i])));
    }
    for (std::int32_t j = n; j < kMoveCount; ++j) {
        WritePixel(g.stageImage, s, kHintRow0 + j, 0);
        g.hintPiece[s][j] = 0;
        g.hintX[s][j] = 0;
        g.hintY[s][j] = 0;
    }
}
