// Threads' CPU clocks through POSIX (pthread_getcpuclockid and clock_gettime).
#include <pthread.h>
#include <time.h>

#include "author/thread_clock.h"

namespace {

// Reads a POSIX CPU clock as seconds, or -1 on failure; one caller asks for its own thread's
// clock, the other looks up a clock id once and returns a closure that reads it.
double Seconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double CallingThreadCpuSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

std::function<double()> ThreadCpuSeconds(std::thread& thread) {
    clockid_t clock{};
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0) return [] { return -1.0; };
    return [clock] { return Seconds(clock); };
}
