// The grade of a stage: how hard it is for a person, measured by solving it the way a
// person does. Forced placements come first, by the easiest rule that finds one:
//
//   fit     a free cell that only one placement of a piece still in stock can cover;
//   region  the same, once placements that would cut off a region whose size is not a
//           multiple of four are ruled out;
//   count   a piece with exactly as many possible places left as the stock holds.
//
// When no rule applies the solver is stuck and guesses: it picks the free cell with
// the fewest possible placements and tries them; a wrong guess is played out (more
// deductions, more guesses) until it ends in a contradiction, then taken back. A
// contradiction is a free cell that nothing can cover or a piece with fewer places
// than its stock. Guesses are tried in random order, which gives the expected number
// of placements a player lays, wrong ones included, before the field is full.
// docs/grade.md explains the measure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "author/solver.h"
#include "author/stage_values.h"

enum class Deduction : std::int32_t { None = 0, Fit = 1, Region = 2, Count = 3 };

const char* DeductionName(Deduction d);

struct StageGrade {
    bool decided = true;                  // false when the work budget ran out first
    std::int32_t tilings = 0;             // 0, 1 or 2 (two or more); the figures below need 1
    Deduction hardest = Deduction::None;  // the hardest rule on the way to the solution
    std::int32_t guesses = 0;             // times the solver is stuck on the way to the solution
    // Wrong guesses at those points that a contradiction does not end at once: the
    // player lays more pieces before finding out.
    std::int32_t traps = 0;
    std::int64_t deepestTrap = 0;  // the most placements one of them costs to refute
    // Expected placements until the field is full, times two (an exact whole number:
    // each wrong guess is tried before the right one half of the time).
    std::int64_t twiceExpected = 0;
    std::int64_t work = 0;  // placements laid by the whole search, every guess played out
    // The tilings found (at most two). With one tiling: its pieces in the order the
    // solver laid them, deductions and right guesses, the natural order for hints.
    std::vector<std::vector<SolverPlacement>> found;

    double Expected() const { return static_cast<double>(twiceExpected) / 2.0; }
};

// Far more than any stage of the game needs; a budget only ends searches on big open
// fields with many tilings.
constexpr std::int64_t kGradeWorkBudget = 20000000;

// Grades the stage of these free cells and this stock; stops at two tilings, or
// undecided when `workBudget` placements have been laid or `seconds` have passed
// (0: no such limit).
StageGrade GradeStage(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                      std::int64_t workBudget = kGradeWorkBudget, double seconds = 0);

// "expected 41.5 placements, hardest region, 2 guesses, 1 trap (deepest 6)", or why
// there is no grade.
std::string FormatStageGrade(const StageGrade& grade);

// A word for how hard a stage with a grade is, from its expected placements, which
// the generator orders stages by: below 12 "easy", below 40 "medium", below 200
// "hard", below 1000 "very hard", else "fiendish" (the shipped thirty fall five to
// seven in each). Thresholds in twice the expected placements, as the grade holds it.
struct DifficultyStep {
    std::int64_t twiceExpectedBelow;
    const char* word;
};
constexpr std::array<DifficultyStep, 4> kDifficultySteps = {
    {{24, "easy"}, {80, "medium"}, {400, "hard"}, {2000, "very hard"}}};
constexpr const char* kHardestDifficulty = "fiendish";
const char* DifficultyWord(const StageGrade& grade);

// The grade in a line a player reads without the docs: "hard       (85.5 pieces laid
// on average, stuck 5 times)", or "no grade   (two or more tilings)"; the word padded
// so that lines of several stages line up.
std::string FormatPlainGrade(const StageGrade& grade);
// A line of that form for a stage the grader did not reach: "no grade   (why)".
std::string PlainGradeLine(const std::string& word, const std::string& figures);

// The same search with only the cheap rules, to tell one tiling from two quickly:
// fills in decided, tilings, work and found, and leaves the grade's figures at 0.
StageGrade CountTilingsQuickly(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                               std::int64_t workBudget);

// How long `kvadrel-stages grade` spends on one stage at most, and how much of it the
// solver may take first to refute a stage without a tiling.
constexpr double kGradeSecondsPerStage = 30;
constexpr double kRefutationSeconds = 5;

// The grade of a stage of a stage file (walls and stock; the hints play no part): no
// tiling at once where the solver refutes it, else the grade, undecided after
// `seconds` or kGradeWorkBudget placements.
StageGrade GradeColumn(const StageTables& stage, double seconds = kGradeSecondsPerStage);
