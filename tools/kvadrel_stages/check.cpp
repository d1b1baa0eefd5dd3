// kvadrel-stages check FILE.bmp [--stage N] [--time S]: one line per stage, then one
// line with the verdict; exit status 1 when a stage is out of range, has hints that do not replay, or has not exactly
// one tiling (none, two or more, or undecided within S seconds).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "author/solver_portfolio.h"
#include "author/stage_check.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "tools/kvadrel_stages/commands.h"

int CommandCheck(const Args& args) {
    std::string path;
    std::int32_t only = 0;
    Args rest = args;
    PortfolioLimits limits;
    if (!TakeTimeOption(rest, limits.seconds)) return 2;
    if (!ParseFileAndStage(rest, "usage: kvadrel-stages check FILE.bmp [--stage N] [--time S]\n", path, only)) return 2;

    // The game without art: drawing into the empty surfaces is clipped away.
    ResetGameState();
    CreatePanes();
    // The game's open rule first: a file it would refuse has no stages to check.
    try {
        OpenStageFile(path);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }

    std::int32_t stages = 0;
    std::vector<std::int32_t> faulty;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        if (only != 0 && s + 1 != only) continue;
        const StageCheck check = CheckStage(s, limits);
        stages += check.empty ? 0 : 1;
        if (check.Fault()) faulty.push_back(s + 1);
        std::printf("%s\n", FormatStageCheck(s, check).c_str());
    }
    // One line with the verdict, so that an author need not read them all.
    std::printf("%s\n", FormatCheckSummary(stages, faulty).c_str());
    std::fflush(stdout);
    const auto faults = static_cast<int>(faulty.size());
    if (faults > 0) {
        std::fprintf(stderr, "kvadrel-stages: %s: %d stage%s with faults\n", path.c_str(), faults,
                     faults == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
