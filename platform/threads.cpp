#include "platform/threads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/numbers.h"

namespace platform {

int WorkerThreads() {
  if (const char* v = std::getenv("TORNIX_THREADS")) {
    const int n = ParseInt(v);
    if (n > 0) return n;
  }
  // Asked once: the count is read from the system's files each time, and the section builders
  // ask it for every piece.
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

}  // namespace platform
