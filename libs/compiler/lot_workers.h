#pragma once
// Jobs of a lot run on worker threads ahead of the thread that takes their results in order.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace compiler {

class LotWorkers {
 public:
  // Runs `run(i)` for i in [begin, end) on `threads` threads, at most `ahead` jobs beyond the
  // one waited for last. Before job i a worker calls `drop(i - ahead)` (when not below `begin`):
  // the taker is done with that job, so what it leaves is freed off the taker's thread.
  LotWorkers(size_t begin, size_t end, int threads, size_t ahead, std::function<void(size_t)> run,
             std::function<void(size_t)> drop = {});
  // Jobs not started are left; the running ones finish first.
  ~LotWorkers();
  LotWorkers(const LotWorkers&) = delete;
  LotWorkers& operator=(const LotWorkers&) = delete;

  // Waits until job `i` (in [begin, end), never less than one waited for before) has run; the
  // taker is done with every job before it.
  void Wait(size_t i);

 private:
  void Work();

  std::function<void(size_t)> run_, drop_;
  size_t begin_, end_, ahead_;
  std::vector<char> done_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  size_t next_, waited_;
  size_t waiting_ = static_cast<size_t>(-1);  // the job the taker waits for, none when out of range
  int blocked_ = 0;                            // workers waiting for room
  bool stop_ = false;
};

}  // namespace compiler
