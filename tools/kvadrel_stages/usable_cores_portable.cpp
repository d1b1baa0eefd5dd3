// The usable cores where the system gives no affinity through the standard library: every core.
#include <thread>

#include "tools/kvadrel_stages/usable_cores.h"

std::int32_t UsableCores() {
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? static_cast<std::int32_t>(all) : 1;
}
