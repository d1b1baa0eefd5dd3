// The stage generator built for the web page's workers: a set made slot by slot, the
// slots shared out among the workers, then joined into the stage file that
// `kvadrel-stages generate --seed N [--difficulty D] OUT.bmp` writes.
#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "author/figure_sets.h"
#include "author/generate.h"
#include "author/generate_progress.h"
#include "author/new_set.h"
#include "draw/bmp_file.h"

// The worker's script (web/generator_worker.js) passes the progress on to the page.
// clang-format off
EM_JS(void, WorkerProgress, (std::int32_t done, std::int32_t total), { Module.onProgress(done, total); });
// clang-format on

namespace {

// What the entries below return: "" or why not, and a made slot. Each worker runs one
// call at a time.
std::string error;
std::string made;

}  // namespace

// What an attempt at slot `slot` of seed's set is expected to cost, for handing out the
// dearest slots first; the course plays no part in it. -1 for no such slot.
extern "C" EMSCRIPTEN_KEEPALIVE double SlotWork(std::uint32_t seed, std::int32_t slot) {
    if (slot < 0 || slot >= kStageCount) return -1;
    return EstimatedAttemptWork(FigureCells(kFigures[SeedFigures(seed)[slot]]));
}

// Makes slot `slot` of seed's set of the course named ("gentle", "standard", "steep"),
// left in its slot. Returns "" when done, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* MakeSlot(std::uint32_t seed, const char* difficulty, std::int32_t slot) {
    const std::optional<SetDifficulty> course = DifficultyNamed(difficulty);
    if (!course) {
        error = "the difficulty is gentle, standard or steep, not \"" + std::string(difficulty) + "\"";
        return error.c_str();
    }
    if (slot < 0 || slot >= kStageCount) {
        error = "a set has no stage " + std::to_string(slot + 1);
        return error.c_str();
    }
    GenerateOptions options = WholeSetOptions(*course);
    options.seed = seed;
    options.fill = {};
    options.fill[slot] = true;
    options.inGradeOrder = false;
    StageValues values{};
    std::array<GeneratedStage, kStageCount> report{};
    error.clear();
    if (!GenerateStages(options, values, report, error,
                        [](std::int32_t done, std::int32_t total) { WorkerProgress(done, total); }))
        return error.c_str();
    std::ostringstream text;
    text << report[slot].grade.twiceExpected;
    for (const std::int32_t value : values[slot]) text << ' ' << value;
    made = text.str();
    return "";
}

// The slot MakeSlot made last, as JoinSetFile takes it: its grade's doubled expected
// placements, then its column's values, separated by spaces.
extern "C" EMSCRIPTEN_KEEPALIVE const char* MadeSlot() { return made.c_str(); }

// Joins the thirty slots MakeSlot made, one a line in slot order, puts them in grade
// order and saves the set at `path` in the module's file system. Returns "" when done,
// else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* JoinSetFile(const char* slots, const char* path) {
    StageValues values{};
    std::array<GeneratedStage, kStageCount> report{};
    std::istringstream lines(slots);
    std::string line;
    std::int32_t s = 0;
    for (; s < kStageCount && std::getline(lines, line); ++s) {
        std::istringstream numbers(line);
        report[s].made = true;
        numbers >> report[s].grade.twiceExpected;
        for (std::int32_t& value : values[s]) numbers >> value;
        std::string rest;
        if (!numbers || numbers >> rest) {
            error = "stage " + std::to_string(s + 1) + " came back from the generator damaged";
            return error.c_str();
        }
    }
    if (s < kStageCount || std::getline(lines, line)) {
        error = "the generator's workers made " + std::to_string(s) + " stages, not " + std::to_string(kStageCount);
        return error.c_str();
    }
    PutInGradeOrder(values, report);
    // The file system starts with a umask that masks every bit: the file written would
    // have no permissions, and the worker could not read it back.
    ::umask(022);
    try {
        SaveGeneratedStageFile(Surface{}, values, path);
    } catch (const BitmapError& e) {
        error = e.what();
        return error.c_str();
    }
    return "";
}
