#pragma once
// A file writer whose bytes a thread of its own writes, in the order given: the caller goes on
// while the kernel copies them. Failures show as with the writer itself, a little later.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/binary.h"

namespace platform {

class BackgroundWriter {
 public:
  // `out` is written from the thread between `Bytes` and `Drained`; `chunk` bytes at a time.
  explicit BackgroundWriter(std::unique_ptr<BinaryWriter> out, size_t chunk = size_t{1} << 18);
  // Writes what is kept and stops the thread; the writer is left open.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void Bytes(std::string_view bytes);
  // False once a write failed (those handed to the thread so far).
  bool Ok() const { return ok_.load(std::memory_order_acquire); }
  // Every byte given written: the writer itself, to seek, write on or close.
  BinaryWriter& Drained();

 private:
  void HandOver();
  void Work();

  std::unique_ptr<BinaryWriter> out_;
  size_t chunk_;
  std::string pending_;  // the caller's
  std::string writing_;  // the thread's while `busy_`
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false, stop_ = false;
  std::atomic<bool> ok_{true};
  std::thread thread_;
};

}  // namespace platform
