#include "libs/compiler/lot_workers.h"

#include <algorithm>
#include <utility>

#include "platform/ini.h"

namespace compiler {
namespace {
constexpr size_t kWakeRoom = 8;
}  // namespace

LotWorkers::LotWorkers(size_t begin, size_t end, int threads, size_t ahead, std::function<void(size_t)> run,
                       std::function<void(size_t)> drop)
    : run_(std::move(run)), drop_(std::move(drop)), begin_(begin), end_(std::max(begin, end)), ahead_(std::max<size_t>(ahead, 1)),
      done_(end_ - begin_, 0), next_(begin), waited_(begin) {
  const size_t count = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), end_ - begin_);
  for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

LotWorkers::~LotWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void LotWorkers::Work() {
  // A worker reads the settings files as they were when it started: looking for other
  // processes' changes at every read would have the workers wait for each other.
  const platform::IniReadSequence settingsAsTheyWere;
  std::unique_lock lock(mutex_);
  while (true) {
    ++blocked_;
    room_.wait(lock, [&] { return stop_ || next_ >= end_ || next_ < waited_ + ahead_; });
    --blocked_;
    if (stop_ || next_ >= end_) return;
    const size_t i = next_++;
    // The workers wake each other while there is room: the taker wakes only the first.
    if (blocked_ > 0 && next_ < end_ && next_ < waited_ + ahead_) room_.notify_one();
    lock.unlock();
    // Job i starts only once the taker waits for a job past i - ahead.
    if (drop_ && i >= begin_ + ahead_) drop_(i - ahead_);
    run_(i);
    lock.lock();
    done_[i - begin_] = 1;
    // Only the job waited for wakes the taker.
    if (i == waiting_) ready_.notify_one();
  }
}

void LotWorkers::Wait(size_t i) {
  std::unique_lock lock(mutex_);
  waited_ = std::max(waited_, i);
  // Woken once room for a few jobs is free, the workers fill it in a row.
  const size_t room = next_ < waited_ + ahead_ ? waited_ + ahead_ - next_ : 0;
  if (blocked_ > 0 && room >= std::min(kWakeRoom, ahead_)) room_.notify_one();
  waiting_ = i;
  ready_.wait(lock, [&] { return done_[i - begin_] != 0; });
  waiting_ = static_cast<size_t>(-1);
}

}  // namespace compiler
