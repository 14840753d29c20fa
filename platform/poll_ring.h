#pragma once
// Readiness of one descriptor, learnt with a load from memory instead of a system call.
#include <cstddef>
#include <memory>

namespace platform {

// A multishot poll of one descriptor through a ring of the kernel's asynchronous interface. The
// kernel marks the ring's shared flags in the very call that makes the descriptor ready (another
// process's call included), before that call returns, and the mark stays until the thread that
// opened the ring takes it: only that thread may use the ring.
class PollRing {
 public:
  // Null where the kernel offers no such ring (an older kernel, a sandbox that refuses it).
  static std::unique_ptr<PollRing> Open(int fd);
  ~PollRing();
  PollRing(const PollRing&) = delete;
  PollRing& operator=(const PollRing&) = delete;

  // True while nothing made the descriptor ready since the last Refresh (or Open).
  bool Quiet() const;
  // Takes the marks and polls on. Call it before reading the descriptor, so that whatever comes
  // after the read marks the ring anew. False when the ring failed: it must be dropped.
  bool Refresh();

 private:
  PollRing() = default;
  bool Arm();

  int ring_ = -1, fd_ = -1;
  void* map_ = nullptr;
  size_t mapSize_ = 0;
  void* sqes_ = nullptr;
  size_t sqesSize_ = 0;
  unsigned *sqFlags_ = nullptr, *sqTail_ = nullptr, *sqMask_ = nullptr, *sqArray_ = nullptr;
  unsigned *cqHead_ = nullptr, *cqTail_ = nullptr, *cqMask_ = nullptr;
  void* cqes_ = nullptr;
  bool armed_ = false;
};

}  // namespace platform
