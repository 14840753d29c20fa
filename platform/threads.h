#pragma once
// How many threads the jobs that run per piece or per machining may use.

namespace platform {

// The number of worker threads: the environment variable TORNIX_THREADS when it holds a positive
// number (1 gives the serial path, for the tests that compare), else the cores of the machine.
int WorkerThreads();

}  // namespace platform
