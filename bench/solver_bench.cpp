// The stage solver on the thirty stages of the committed stage file, each counted to two
// tilings as `kvadrel-stages check` does, against a plain dancing-links solver on the
// same stages in the same run.
#include <string>
#include <vector>

#include "author/solver.h"
#include "bench/bench_support.h"
#include "bench/dlx_baseline.h"
#include "bench/solver_instances.h"
#include "draw/bmp_file.h"

namespace {

// Run from the repository root, as bench/run does.
constexpr const char* kStageFile = "bmp/面データ.bmp";

std::vector<SolverInstance> LoadStages(std::string& error) {
    Surface image;
    StageValues values{};
    try {
        LoadBitmapFile(image, kStageFile);
    } catch (const BitmapError& e) {
        error = e.what();
        return {};
    }
    if (!ReadStageValues(image, values, error)) return {};
    return StageInstances(values);
}

std::int32_t SolverCount(const SolverInstance& in) {
    SolverLimits limits;
    limits.tilings = 2;
    limits.kept = 0;
    return SolveTilings(in.free, in.stock, limits).tilings;
}

void StagesFigure(benchmark::State& state, bool baseline) {
    std::string error;
    const std::vector<SolverInstance> stages = LoadStages(error);
    if (stages.empty()) {
        state.SkipWithError(("no stages in " + std::string(kStageFile) + ": " + error).c_str());
        return;
    }
    // Both must say the same, or the race means nothing.
    for (const SolverInstance& in : stages)
        if (SolverCount(in) != DlxCountTilings(in.free, in.stock, 2).tilings) {
            state.SkipWithError((in.name + ": the solver and the baseline disagree").c_str());
            return;
        }
    for (auto _ : state)
        for (const SolverInstance& in : stages) {
            const std::int32_t n = baseline ? DlxCountTilings(in.free, in.stock, 2).tilings : SolverCount(in);
            benchmark::DoNotOptimize(n);
        }
}

}  // namespace

void RegisterSolverBenchmarks() {
    RegisterFigure("dlx/stages", {}, [](benchmark::State& state) {
        StagesFigure(state, true);
    })->Unit(benchmark::kMillisecond);
    RegisterFigure("solver/stages", {{"stages_check_vs_dlx", "dlx/stages", 1.0}}, [](benchmark::State& state) {
        StagesFigure(state, false);
    })->Unit(benchmark::kMillisecond);
}
