// The benchmark program: every in-process figure with its memcpy beside it.
#include <benchmark/benchmark.h>

void RegisterSurfaceCopyBenchmarks();
void RegisterHandlerBenchmarks();
void RegisterDibFrameBenchmarks();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RegisterSurfaceCopyBenchmarks();
    RegisterHandlerBenchmarks();
    RegisterDibFrameBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
