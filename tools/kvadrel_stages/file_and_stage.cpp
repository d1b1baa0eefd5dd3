// The arguments of the commands that read one stage file, all or one of its stages.
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "tools/kvadrel_stages/commands.h"

bool ParseFileAndStage(const Args& args, const char* usage, std::string& path, std::int32_t& only) {
    path.clear();
    only = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--stage" && i + 1 < args.size()) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > kStageCount) {
                std::fprintf(stderr, "kvadrel-stages: --stage needs a number from 1 to 30, not \"%s\"\n",
                             args[i].c_str());
                return false;
            }
            only = static_cast<std::int32_t>(n);
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            std::fputs(usage, stderr);
            return false;
        }
    }
    if (path.empty()) {
        std::fputs(usage, stderr);
        return false;
    }
    return true;
}
