// The number of cores this process may run on: what the generator's threads default to.
#pragma once

#include <cstdint>

// At least 1. Where the system can say, the cores the process is allowed (a taskset or
// a container's set of cores), else every core the machine has.
std::int32_t UsableCores();
