/*
 * Keeps one process-wide pair of unpacking limits, copied under a mutex so that no reader sees
 * half an update.
 */
#include "platform/zip_limits.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
ZipLimits g_limits;

}  // namespace

ZipLimits CurrentZipLimits() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_limits;
}

void SetZipLimits(const ZipLimits& limits) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_limits = limits;
}

}  // namespace platform
