// The --time S option of the commands that decide stages: the solver's budget per stage.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/kvadrel_stages/commands.h"

bool TakeTimeOption(Args& args, double& seconds) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--time") continue;
        const std::string value = i + 1 < args.size() ? args[i + 1] : "";
        char* end = nullptr;
        const double s = std::strtod(value.c_str(), &end);
        // A day is far beyond any stage; a bound keeps the deadline arithmetic finite.
        if (value.empty() || *end != '\0' || !std::isfinite(s) || s <= 0 || s > 86400) {
            std::fprintf(stderr, "kvadrel-stages: --time needs seconds above 0 (at most 86400), not \"%s\"\n",
                         value.c_str());
            return false;
        }
        seconds = s;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}
