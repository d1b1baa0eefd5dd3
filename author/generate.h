// The stage generator: a stage file of new stages cut from the figure library, each
// with exactly one tiling and that tiling recorded as its hints, in rising grade.
//
// Each slot's figure comes from the set the seed picks (author/figure_sets.h), or from
// the set given. For each slot it lays random tilings of the slot's figure (seeded by
// the seed, the slot and the attempt, so a seed always gives the same file), lays
// afresh the small patches that their own pieces tile in more than one way, and while
// the grader finds a second tiling it lays the pieces where the nearest one differs
// afresh. Of the stages with one tiling whose grade is not below the slot before, it
// keeps the one nearest the slot's target: targets rise evenly (on a log scale) from
// the first grade to the last.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "author/figure_sets.h"
#include "author/grade.h"
#include "author/stage_values.h"

struct GenerateOptions {
    std::uint32_t seed = 1;
    // The figure of each slot; none: the set the seed picks (SeedFigures).
    std::optional<FigureSet> figures;
    // Targets, in the grade's expected placements, of slot 1 and slot 30.
    double firstGrade = 3.0;
    double lastGrade = 6000.0;
    // The slots to make; the others keep the stages already in the values.
    std::array<bool, kStageCount> fill{};
    // Threads to make them with (1 to 64); the stages are the same for any number.
    std::int32_t threads = 1;
    // The stages with one tiling a slot chooses the one nearest its target from (1 to
    // 60): more fit the targets a little closer, and take about as much longer.
    std::int32_t candidates = 5;
    // False: each made stage stays in the slot that made it, for PutInGradeOrder to
    // order once the parts of a set made apart (in two workers of the page) are joined.
    bool inGradeOrder = true;
};

struct GeneratedStage {
    bool made = false;             // false: kept from the values given
    const char* figure = nullptr;  // the figure of a made stage
    StageGrade grade;              // of every non-empty stage, kept ones too
};

// Called as each attempt begins and ends, by whichever thread runs it, one call at a
// time, with the share of the run's time gone: `done` out of `total`, which stays the
// same for the whole run. `done` never falls and is `total` at the end and only then;
// elapsed time and it give the time left. Only reported: it plays no part in the
// stages made.
using GenerateProgress = std::function<void(std::int32_t done, std::int32_t total)>;

// Makes the chosen slots of `values`. Returns false, with the reason in `error`, when
// a slot found no stage (its figure has no tiling with one solution, or none at or
// above the grade of the slot before within the attempts).
bool GenerateStages(const GenerateOptions& options, StageValues& values,
                    std::array<GeneratedStage, kStageCount>& report, std::string& error,
                    const GenerateProgress& progress = {});

// Puts the made stages (report[s].made) in rising grade, each slot keeping its place
// among the kept ones; ties keep the order of their slots. A set made in parts, each
// part's slots with inGradeOrder false, and joined slot by slot (values and report)
// comes out as the whole set made at once.
void PutInGradeOrder(StageValues& values, std::array<GeneratedStage, kStageCount>& report);

// The note the stage text carries for a stage: "figure cat, grade 41.5 expected ...".
std::string GeneratedStageNote(const GeneratedStage& stage);
