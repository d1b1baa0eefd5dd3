// The generator's default thread count follows the cores a process is narrowed to.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

#include "tools/kvadrel_stages/usable_cores.h"

namespace {

// The cores this thread may run on now.
std::vector<int> AllowedCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &mask)) cores.push_back(c);
    return cores;
}

}  // namespace

// As taskset narrows a process: fifteen threads on two cores only fight over them.
TEST(UsableCoresTest, CountsTheCoresTheProcessIsNarrowedTo) {
    const std::vector<int> cores = AllowedCores();
    ASSERT_FALSE(cores.empty());
    for (const std::size_t narrowed : {std::size_t{1}, std::size_t{2}}) {
        if (narrowed > cores.size()) continue;
        SCOPED_TRACE(narrowed);
        std::int32_t seen = 0;
        // A thread of its own, so that the test program keeps its own cores.
        std::thread([&] {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            for (std::size_t i = 0; i < narrowed; ++i) CPU_SET(cores[i], &mask);
            if (sched_setaffinity(0, sizeof mask, &mask) == 0) seen = UsableCores();
        }).join();
        EXPECT_EQ(seen, static_cast<std::int32_t>(narrowed));
    }
}
