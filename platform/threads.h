#pragma once
// How many threads the jobs that run per piece or per machining may use.
#include <cstddef>
#include <functional>

namespace platform {

// The number of worker threads: the environment variable TORNIX_THREADS when it holds a positive
// number (1 gives the serial path, for the tests that compare), else the cores of the machine.
int WorkerThreads();

// Calls `job(i)` for every i in [0, count) on up to WorkerThreads() threads and returns when all
// have ended; with one thread (or one job), in order on the calling thread. `job` must not throw.
void ParallelFor(size_t count, const std::function<void(size_t)>& job);

}  // namespace platform
