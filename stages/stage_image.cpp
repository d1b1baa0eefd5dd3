// The stage image's column layout: decoding a column into tables, encoding it back,
// the one check of what a stage file may hold, and the game's stage tables.
#include "stages/stage_image.h"

#include "core/grid.h"

namespace {

// The largest value a step keeps through a pixel: bits 0..14.
constexpr std::int32_t kMaxStepValue = 0x7FFF;

}  // namespace

// Index y of the result is pixel row y, so the kWallRow0, kStockRow0 and kHintRow0 offsets apply
// directly. The image must have passed the size check.
StageColumnValues ReadStageColumn(const Surface& image, std::int32_t s) {
    StageColumnValues values{};
    for (std::int32_t y = 0; y < kStageImageHeight; ++y) values[y] = static_cast<std::int32_t>(ReadPixel(image, s, y));
    return values;
}

void WriteStageColumnValues(Surface& image, std::int32_t s, const StageColumnValues& values) {
    for (std::int32_t y = 0; y < kStageImageHeight; ++y) WritePixel(image, s, y, static_cast<COLORREF>(values[y]));
}

// Nothing is checked here: walls and stock come out raw, and steps silently lose bits from 15 up.
// Code that must refuse bad values has to look at the column itself, as StageColumnFault does.
StageTables DecodeStageColumn(const StageColumnValues& values) {
    StageTables tables;
    for (std::int32_t r = 0; r < kFieldRows; ++r) tables.wallRows[r] = values[kWallRow0 + r];
    for (std::int32_t t = 0; t < kPieceCount; ++t) tables.stock[t] = values[kStockRow0 + t];
    for (std::int32_t j = 0; j < kMoveCount; ++j) tables.steps[j] = DecodeHintStep(values[kHintRow0 + j]);
    return tables;
}

// The three loops fill all 71 rows (13 + 19 + 39), including the step entries after the end of the
// list.
StageColumnValues EncodeStageColumn(const StageTables& tables) {
    StageColumnValues values{};
    for (std::int32_t r = 0; r < kFieldRows; ++r) values[kWallRow0 + r] = tables.wallRows[r];
    for (std::int32_t t = 0; t < kPieceCount; ++t) values[kStockRow0 + t] = tables.stock[t];
    for (std::int32_t j = 0; j < kMoveCount; ++j) values[kHintRow0 + j] = EncodeHintStep(tables.steps[j]);
    return values;
}

std::int32_t StepCount(const StageTables& tables) { return HintListLength(tables.steps); }

std::int32_t StockTotal(const StageTables& tables) {
    std::int32_t total = 0;
    for (std::int32_t v : tables.stock) total += v;  // at most 19 values below 2^24: no overflow
    return total;
}

// Steps are stored last move first, so walking down from the end of the list gives play order:
// stored C, B, A returns A, B, C.
std::vector<HintStep> PlayOrder(const StageTables& tables) {
    std::vector<HintStep> order;
    for (std::int32_t j = StepCount(tables) - 1; j >= 0; --j) order.push_back(tables.steps[j]);
    return order;
}

void SetPlayOrder(StageTables& tables, const std::vector<HintStep>& playOrder) {
    const auto n = static_cast<std::int32_t>(playOrder.size());
    // With two moves A, B, steps[0] becomes B and steps[1] becomes A; the other 37 entries are
    // reset so that no older steps remain behind the list.
    for (std::int32_t j = 0; j < kMoveCount; ++j) tables.steps[j] = j < n ? playOrder[n - 1 - j] : HintStep{};
}

// The piece and anchor are tested first, so the encoded value is only computed for a step already
// on the field.
bool StepIsPlayable(const HintStep& step) {
    return step.piece >= 0 && step.piece < kPieceCount && AnchorOnField(step.gx, step.gy) &&
           EncodeHintStep(step) <= kMaxStepValue;
}

// Returns the first fault found, checking walls, then stock, then hints. The text starts with a
// verb because StageImageFault puts "stage N " in front. Wall and hint rows are counted from 1 in
// it, pieces from 0.
std::string StageColumnFault(const StageColumnValues& values) {
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        if ((values[kWallRow0 + r] & ~kWallRowMask) != 0)
            return "has wall row " + std::to_string(r + 1) + " = " + std::to_string(values[kWallRow0 + r]) +
                   ", which is no row of walls";
    for (std::int32_t t = 0; t < kPieceCount; ++t) {
        const std::int32_t v = values[kStockRow0 + t];
        if (v < 0 || v > kEditorStock)
            return "gives " + std::to_string(v) + " of piece " + std::to_string(t) + ", and a stage gives at most " +
                   std::to_string(kEditorStock);
    }
    // The list ends at the first step whose gx is 0, whatever its other bits hold: 0x7C1F has gx
    // 0, so it and the rows below it are not judged. A full list ends at kMoveCount instead.
    for (std::int32_t j = 0; j < kMoveCount && DecodeHintStep(values[kHintRow0 + j]).gx != 0; ++j) {
        const std::int32_t v = values[kHintRow0 + j];
        // The raw value needs its own limit, since decoding drops the high bits: 0x8000 + 18 + 32
        // * 4 + 1024 * 2 would otherwise pass as piece 18 at 4, 2.
        if (v > kMaxStepValue || !StepIsPlayable(DecodeHintStep(v)))
            return "has hint row " + std::to_string(j + 1) + " = " + std::to_string(v) +
                   ", which is no piece on the field";
    }
    return "";
}

std::string StageImageSizeFault(const Surface& picture) {
    // Larger pictures are accepted; pixels outside the first 30 columns and 71 rows are not read
    // as stages.
    if (picture.width >= kStageImageWidth && picture.height >= kStageImageHeight) return "";
    return "its picture is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
           " pixels, and a stage file needs at least " + std::to_string(kStageImageWidth) + " x " +
           std::to_string(kStageImageHeight);
}

std::string StageImageFault(const Surface& picture) {
    // The size comes first because the loop below reads every row of all thirty columns.
    if (std::string fault = StageImageSizeFault(picture); !fault.empty()) return fault;
    bool anyPiece = false;
    for (std::int32_t s = 0; s < kStageImageWidth; ++s) {
        const StageColumnValues values = ReadStageColumn(picture, s);
        if (const std::string fault = StageColumnFault(values); !fault.empty())
            return "stage " + std::to_string(s + 1) + " " + fault;
        // Once one stage gives a piece the total is no longer computed, but the later columns are
        // still checked for faults.
        anyPiece = anyPiece || StockTotal(DecodeStageColumn(values)) > 0;
    }
    if (!anyPiece) return "none of its thirty stages gives a piece";
    return "";
}

void DecodeStageImage() {
    auto& g = GameState;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        const StageTables tables = DecodeStageColumn(ReadStageColumn(g.stageImage, s));
        // LoadStageFile checks only the size, so stray bits can reach this point and are masked
        // off. Stock and steps are taken over as stored.
        for (std::int32_t r = 0; r < kFieldRows; ++r) g.stageWalls[s][r] = tables.wallRows[r] & kWallRowMask;
        g.stageStock[s] = tables.stock;
        g.stageTotal[s] = StockTotal(tables);
        g.hintSteps[s] = tables.steps;
    }
}

// Updates the image column and the tables of slot s together, so no full decode is needed
// afterwards. It neither redraws the thumbnail nor marks the stage as written.
void WriteStageColumn(std::int32_t s) {
    auto& g = GameState;
    StageTables tables;
    const auto wallRows = g.wallRows();
    for (std::int32_t r = 0; r < kFieldRows; ++r) tables.wallRows[r] = wallRows[r];
    // The stage's stock is what has been taken from the editor's supply: with kEditorStock at 40,
    // a savedStock of 37 stores 3.
    for (std::int32_t t = 0; t < kPieceCount; ++t) tables.stock[t] = kEditorStock - g.savedStock[t];
    std::vector<HintStep> playOrder;
    // Moves are collected in the order they were placed; SetPlayOrder then reverses them for
    // storage.
    for (std::int32_t i = 0; i < g.placedCount; ++i)
        playOrder.push_back(HintStep{g.movePiece[i], g.moveX[i], g.moveY[i]});
    SetPlayOrder(tables, playOrder);

    WriteStageColumnValues(g.stageImage, s, EncodeStageColumn(tables));
    for (std::int32_t r = 0; r < kFieldRows; ++r) g.stageWalls[s][r] = tables.wallRows[r] & kWallRowMask;
    g.stageStock[s] = tables.stock;
    g.stageTotal[s] = StockTotal(tables);
    g.hintSteps[s] = tables.steps;
}
