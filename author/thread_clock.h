// The CPU time of threads, for the solver portfolio: its racers' work, and the delays
// before helpers join, count CPU seconds, which a busy machine does not stretch.
#pragma once

#include <functional>
#include <thread>

// The calling thread's CPU seconds so far.
double CallingThreadCpuSeconds();

// A reader of another thread's CPU seconds while it runs; it returns a negative number
// where the system cannot tell (the caller then falls back on the wall clock).
std::function<double()> ThreadCpuSeconds(std::thread& thread);
