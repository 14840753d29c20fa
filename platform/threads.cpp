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
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace platform
