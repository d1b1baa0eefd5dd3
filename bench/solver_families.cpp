// The stage solver on hard instances: each family of bench/solver_instances.h, every
// instance counted to two tilings (or proved to have none). The search's families run
// the search alone under a budget of positions (100 million) and print
// `solver_<family>_worst_seconds <s> 1` (CPU seconds of the slowest instance) and
// `solver_<family>_undecided <n> 0`. The two few-kinds families (`few_kinds` and
// `few_kinds_mix`) run as `check` decides a stage (the search, the turned search and
// the SAT solver side by side) within 60 seconds, and print `solver_<family>_decided`,
// `_undecided`, `_slowest_seconds` and `_p95_seconds` (seconds on two free cores, from
// CPU time), with their targets. The
// instances, their verdicts and times go to standard error.
//
//   solver_families [--quick] STAGES.bmp     --quick: without the known hard stocks
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "author/solver.h"
#include "author/solver_portfolio.h"
#include "bench/solver_instances.h"
#include "draw/bmp_file.h"

namespace {

// More than a minute of one core: an instance that needs it has missed its target by far.
constexpr std::int64_t kNodeBudget = 100000000;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const char* VerdictName(SolverVerdict v) {
    return v == SolverVerdict::Found ? "found" : v == SolverVerdict::None ? "none" : "UNDECIDED";
}

void RunFamily(const SolverFamily& family, std::int64_t budget, const char* secondsTarget,
               const char* undecidedTarget) {
    double worst = 0;
    std::string worstName;
    int undecided = 0;
    for (const SolverInstance& in : family.instances) {
        SolverLimits limits;
        limits.tilings = 2;
        limits.nodes = budget;
        limits.kept = 0;
        const double start = CpuSeconds();
        const SolverResult result = SolveTilings(in.free, in.stock, limits);
        const double seconds = CpuSeconds() - start;
        if (result.verdict == SolverVerdict::Undecided) ++undecided;
        if (seconds >= worst) {
            worst = seconds;
            worstName = in.name;
        }
        std::fprintf(stderr, "bench: %s / %s: %s, tilings %d, %lld nodes, %.3f s; stock", family.name.c_str(),
                     in.name.c_str(), VerdictName(result.verdict), result.tilings, static_cast<long long>(result.nodes),
                     seconds);
        for (std::int32_t n : in.stock) std::fprintf(stderr, " %d", n);
        std::fprintf(stderr, "\n");
    }
    std::fprintf(stderr, "bench: %s: %zu instances, slowest %s (%.3f s), %d undecided\n", family.name.c_str(),
                 family.instances.size(), worstName.c_str(), worst, undecided);
    std::printf("solver_%s_worst_seconds %.3f %s\n", family.name.c_str(), worst, secondsTarget);
    std::printf("solver_%s_undecided %d %s\n", family.name.c_str(), undecided, undecidedTarget);
    std::fflush(stdout);
}

// The seconds an instance takes on two free cores, from the CPU time of the racers: they
// share the two cores, so the answer comes no sooner than half their CPU time together,
// and no sooner than the CPU time of the racer that decided. On a shared machine the
// wall clock mostly measures the wait for a core, and the delays before the others
// join count the first search's CPU time, so this does not depend on the load.
double TwoCoreSeconds(const PortfolioResult& decision) {
    return std::max(decision.deciderCpuSeconds, decision.cpuSeconds / 2);
}

// The family as check decides its stages, the same budget of 60 seconds counted on two
// free cores: an instance undecided then is undecided. The wall clock only stops an
// instance the load has slowed beyond all measure. The targets are printed with the
// figures. `printFigures` false: for the log only, within check's own 60 wall seconds.
void RunPortfolioFamily(const SolverFamily& family, bool printFigures) {
    std::vector<double> times;
    std::string slowestName;
    int decided = 0, undecided = 0;
    for (const SolverInstance& in : family.instances) {
        PortfolioLimits limits;
        limits.tilings = 2;
        limits.kept = 0;
        if (printFigures) limits.seconds = 10 * kStageSeconds;
        const auto start = std::chrono::steady_clock::now();
        const PortfolioResult decision = DecideTilings(in.free, in.stock, limits);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double seconds = TwoCoreSeconds(decision);
        const SolverResult& result = decision.result;
        const bool inTime = result.verdict != SolverVerdict::Undecided && seconds < kStageSeconds;
        if (inTime)
            ++decided;
        else
            ++undecided;
        if (times.empty() || seconds >= *std::max_element(times.begin(), times.end())) slowestName = in.name;
        times.push_back(seconds);
        std::fprintf(stderr,
                     "bench: %s / %s: %s by %s, tilings %d, %lld search nodes, %.3f s on two cores (CPU %.3f s, "
                     "the decider's %.3f s; wall %.3f s); stock",
                     family.name.c_str(), in.name.c_str(), VerdictName(result.verdict),
                     decision.decider == Decider::Sat                ? "SAT"
                     : decision.decider == Decider::TurnedSearch     ? "the turned search"
                     : decision.decider == Decider::TransposedSearch ? "the transposed search"
                                                                     : "search",
                     result.tilings, static_cast<long long>(result.nodes), seconds, decision.cpuSeconds,
                     decision.deciderCpuSeconds, wall);
        for (std::int32_t n : in.stock) std::fprintf(stderr, " %d", n);
        std::fprintf(stderr, "%s\n", decision.satRefusedModel ? " (SAT MODEL REFUSED)" : "");
    }
    std::sort(times.begin(), times.end());
    const double slowest = times.empty() ? 0 : times.back();
    // The nearest rank: the time that 95 of 100 instances stay within.
    const double p95 =
        times.empty() ? 0 : times[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(times.size()))) - 1];
    std::fprintf(stderr, "bench: %s: %zu instances, %d decided, %d undecided, slowest %s (%.3f s), p95 %.3f s\n",
                 family.name.c_str(), family.instances.size(), decided, undecided, slowestName.c_str(), slowest, p95);
    if (!printFigures) return;
    // Targets: every instance decided, each within fifteen seconds, and 95 of 100 within
    // half a second, a wait an author hardly notices.
    std::printf("solver_%s_decided %d -\n", family.name.c_str(), decided);
    std::printf("solver_%s_undecided %d 0\n", family.name.c_str(), undecided);
    std::printf("solver_%s_slowest_seconds %.3f 15\n", family.name.c_str(), slowest);
    std::printf("solver_%s_p95_seconds %.3f 0.5\n", family.name.c_str(), p95);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc == 3 && std::strcmp(argv[1], "--quick") == 0;
    if (argc != 2 && !quick) {
        std::fputs("usage: solver_families [--quick] STAGES.bmp\n", stderr);
        return 2;
    }
    if (quick) ++argv;
    Surface image;
    StageValues stages{};
    std::string error;
    try {
        LoadBitmapFile(image, argv[1]);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "solver_families: %s\n", e.what());
        return 1;
    }
    if (!ReadStageValues(image, stages, error)) {
        std::fprintf(stderr, "solver_families: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const SolverFamily& family : MakeSolverFamilies(stages)) RunFamily(family, kNodeBudget, "1", "0");
    RunPortfolioFamily(MakeFewKindsFamily(), true);
    RunPortfolioFamily(MakeFewKindsMixFamily(), true);
    // The slowest stocks known, for the log only: each may take the whole minute.
    if (!quick) RunPortfolioFamily(MakeKnownHardFamily(), false);
    return 0;
}
