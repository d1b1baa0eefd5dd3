// kvadrel-stages check FILE.bmp [--stage N]: one line per stage, exit status 1 when a
// stage is out of range, has hints that do not replay, or has not exactly one tiling
// (none, two or more, or a search left undecided).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "author/stage_check.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "tools/kvadrel_stages/commands.h"

int CommandCheck(const Args& args) {
    std::string path;
    std::int32_t only = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--stage" && i + 1 < args.size()) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > kStageCount) {
                std::fprintf(stderr, "kvadrel-stages: --stage needs a number from 1 to 30, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            only = static_cast<std::int32_t>(n);
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            std::fputs("usage: kvadrel-stages check FILE.bmp [--stage N]\n", stderr);
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs("usage: kvadrel-stages check FILE.bmp [--stage N]\n", stderr);
        return 2;
    }

    // The game without art: drawing into the empty surfaces is clipped away.
    ResetGameState();
    CreatePanes();
    try {
        LoadStageFile(path);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }

    int faults = 0;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        if (only != 0 && s + 1 != only) continue;
        const StageCheck check = CheckStage(s);
        if (check.Fault()) ++faults;
        std::printf("%s\n", FormatStageCheck(s, check).c_str());
    }
    std::fflush(stdout);
    if (faults > 0) {
        std::fprintf(stderr, "kvadrel-stages: %s: %d stage%s with faults\n", path.c_str(), faults,
                     faults == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
