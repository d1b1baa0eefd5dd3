// The families of solver instances the benchmarks decide: whole fields with balanced
// stocks and with stocks heavy in S, Z and T, stocks one piece away from those, 12 x h
// rectangles, and one-piece swaps of a stage file's stages. Every family is made from a
// fixed seed, so each run measures the same instances.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "author/solver.h"
#include "author/stage_values.h"

struct SolverInstance {
    std::string name;
    FreeRows free{};
    std::array<std::int32_t, kPieceCount> stock{};
};

struct SolverFamily {
    std::string name;
    std::vector<SolverInstance> instances;
};

// The families above; the stage swaps come from `stages` (empty slots are skipped).
std::vector<SolverFamily> MakeSolverFamilies(const StageValues& stages);

// The few-kinds family: whole open 12 x 13 fields with 39 pieces of four to six
// random kinds (a third each) in random numbers, kept when they pass every root check
// of the solver (regions, colourings, row and column sums), so that only a search or
// the SAT solver can decide them.
constexpr std::int32_t kFewKindsCount = 48;
SolverFamily MakeFewKindsFamily();

// A second family of whole open fields made from another seed, so that a figure is not
// tuned to the first: stocks of two to five kinds from random tilings (these tile),
// the same stocks with one piece moved to another of their kinds (these mostly do not),
// and random counts of two or three kinds, some with one kind of only one to three
// pieces. Like the few-kinds family, only stocks that pass every root check.
constexpr std::size_t kFewKindsMixTiling = 16;
constexpr std::int32_t kFewKindsMixRandom = 16;
SolverFamily MakeFewKindsMixFamily();

// The slowest stocks of that kind a wider search found, named by their stock.
SolverFamily MakeKnownHardFamily();

// The thirty stages of a stage file as instances (empty slots skipped).
std::vector<SolverInstance> StageInstances(const StageValues& stages);
