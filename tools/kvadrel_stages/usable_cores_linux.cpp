// The usable cores on Linux: the process's affinity mask, which taskset and containers narrow.
#include <sched.h>

#include <thread>

#include "tools/kvadrel_stages/usable_cores.h"

std::int32_t UsableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return count;
    }
    // A mask too small for the machine's cores, or none: every core.
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? static_cast<std::int32_t>(all) : 1;
}
