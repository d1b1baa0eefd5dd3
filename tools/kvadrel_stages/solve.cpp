// kvadrel-stages solve FILE.bmp --record OUT.bmp [--time S]: a copy of the stage file in
// which every stage without hints gets the solver's tiling as its hints.
#include <cstdio>
#include <string>

#include "author/solver.h"
#include "author/solver_portfolio.h"
#include "author/stage_check.h"
#include "author/stage_values.h"
#include "draw/bmp_file.h"
#include "tools/kvadrel_stages/commands.h"

// Returns 2 for bad arguments, and 1 when loading or saving fails or a stage stays unsolved. In
// that last case OUT.bmp is still written, with the hints that were found.
int CommandSolve(const Args& given) {
    Args args = given;
    PortfolioLimits limits;
    // One tiling is enough to record, so the solver is not asked for a second: success here does
    // not show that the tiling is unique. It must be kept, as found[0] is read below.
    limits.tilings = 1;
    limits.kept = 1;
    if (!TakeTimeOption(args, limits.seconds)) return 2;
    if (args.size() != 3 || args[1] != "--record") {
        PrintUsageError("usage: kvadrel-stages solve FILE.bmp --record OUT.bmp [--time S]\n");
        return 2;
    }
    Surface image;
    StageValues values{};
    if (!LoadStageValues(args[0], image, values)) return 1;

    int unsolved = 0;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        StageTables stage = DecodeStageColumn(values[s]);
        // Stages that have hints already, and empty slots, keep their values exactly as loaded.
        if (StepCount(stage) > 0 || StockTotal(stage) == 0) continue;
        const SolverResult result = DecideTilings(FreeRowsFromWalls(stage.wallRows.data()), stage.stock, limits).result;
        if (result.tilings == 0) {
            std::fprintf(stderr, "kvadrel-stages: stage %d: %s, left without hints\n", s + 1,
                         result.verdict == SolverVerdict::None ? "no tiling uses its stock"
                                                               : "undecided within the solver's budget");
            ++unsolved;
            continue;
        }
        // Hints are stored in order of play, so the tiling is put in order before the whole column
        // is encoded again.
        SetPlayOrder(stage, NaturalOrder(result.found[0]));
        values[s] = EncodeStageColumn(stage);
        std::printf("stage %d: recorded %zu hint steps\n", s + 1, result.found[0].size());
    }

    WriteStageValues(image, values);
    try {
        SaveBitmapFile(image, args[2]);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }
    return unsolved > 0 ? 1 : 0;
}
