// The stage solver on hard instances: each family of bench/solver_instances.h, every
// instance counted to two tilings (or proved to have none) under a budget of positions
// (100 million; 10 million for the family without targets).
// Prints per family `solver_<family>_worst_seconds <s> <target>` (CPU seconds of the
// slowest instance) and `solver_<family>_undecided <n> <target>`; the instances, their
// verdicts and times go to standard error.
//
//   solver_families STAGES.bmp
#include <cstdio>
#include <ctime>
#include <string>

#include "author/solver.h"
#include "bench/solver_instances.h"
#include "draw/bmp_file.h"

namespace {

// More than a minute of one core: an instance that needs it has missed its target by far.
constexpr std::int64_t kNodeBudget = 100000000;
// For the family without targets: about five seconds.
constexpr std::int64_t kInformativeBudget = 10000000;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: solver_families STAGES.bmp\n", stderr);
        return 2;
    }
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
    RunFamily(MakeFewKindsFamily(), kInformativeBudget, "-", "-");
    return 0;
}
