#pragma once
// Ids taken on a worker thread, and what they would have done to the program's counter.
#include <cstdint>

#include "model/cyberspace.h"

// The counter becomes max(counter + added, floor).
struct IdCounterEffect {
  int32_t added = 0;
  int32_t floor = INT32_MIN;
  void ApplyTo(int32_t& counter) const;
};

// A ScopedThreadIds that keeps what its ids would have done to the program's counter: applied
// there in order, the numbering goes on as a serial run leaves it.
class TrackedThreadIds {
 public:
  TrackedThreadIds();
  ~TrackedThreadIds();
  TrackedThreadIds(const TrackedThreadIds&) = delete;
  TrackedThreadIds& operator=(const TrackedThreadIds&) = delete;
  const IdCounterEffect& Effect() const { return effect_; }

 private:
  ScopedThreadIds ids_;
  IdCounterEffect effect_;
  IdCounterEffect* previous_;
  int32_t* previousCounter_;
};

// Raises the counter the thread takes ids from to at least `id`.
void RaiseIdCounter(int32_t id);

// The ids work done on another thread took, taken again on this thread from the counter it takes
// ids from (the program's, or a counter of its own), as if the work had been done here.
void TakeIds(const IdCounterEffect& effect);
