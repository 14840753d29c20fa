/*
 * Moves the caller's writes onto a thread through two buffers. The caller fills `pending_` without
 * a lock, and HandOver swaps it with `writing_` once the previous chunk is out. `busy_` says who
 * owns `writing_`, and a slow disk makes the caller wait in HandOver. Calls must come from one
 * thread.
 */
#include "platform/background_writer.h"

#include <utility>

namespace platform {

BackgroundWriter::BackgroundWriter(std::unique_ptr<BinaryWriter> out, size_t chunk)
    : out_(std::move(out)), chunk_(chunk) {
  pending_.reserve(chunk_);
  writing_.reserve(chunk_);
  thread_ = std::thread([this] { Work(); });
}

BackgroundWriter::~BackgroundWriter() {
  Drained();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::Bytes(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= chunk_) HandOver();
}

void BackgroundWriter::HandOver() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !busy_; });
  if (pending_.empty()) return;
  std::swap(pending_, writing_);
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
}

BinaryWriter& BackgroundWriter::Drained() {
  HandOver();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !busy_; });
  return *out_;
}

void BackgroundWriter::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return busy_ || stop_; });
    if (!busy_) return;
    lock.unlock();
    // Written without the lock, so the caller can keep filling `pending_`; HandOver leaves
    // `writing_` alone until `busy_` falls.
    out_->Bytes(writing_);
    ok_.store(out_->Ok(), std::memory_order_release);
    writing_.clear();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace platform
