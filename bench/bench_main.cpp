// The benchmark program: every in-process figure with its baseline beside it.
#include <benchmark/benchmark.h>

void RegisterSurfaceCopyBenchmarks();
void RegisterHandlerBenchmarks();
void RegisterDibFrameBenchmarks();
void RegisterSolverBenchmarks();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RegisterSurfaceCopyBenchmarks();
    RegisterHandlerBenchmarks();
    RegisterDibFrameBenchmarks();
    RegisterSolverBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
