/*
 * Turns a list into jobs in list order and lets a pool of workers locate and read their LDT files
 * while the route consumes them one by one. Workers claim indices through next_ and leave each
 * result in the slot of the same index in found_; the route empties those slots and moves taken_
 * forward, which opens room for further reading. One mutex guards this exchange and a second one
 * the table of located places. With one thread there is no pool, and the route does each search
 * itself when it takes the job.
 */
#include "libs/compiler/ldt_prefetch.h"

#include <algorithm>
#include <utility>

#include "core/app_log.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace compiler {

int LotThreads() { return platform::WorkerThreads(); }

std::vector<LdtPrefetchJob> ListLdtJobs(const std::vector<lists::QBinEdtBar>& entries, bool barList,
                                        const std::string& listPath, bool besideListFirst,
                                        const std::function<std::string(const lists::QBinEdtBar&, std::string&)>& folder) {
  std::vector<LdtPrefetchJob> jobs;
  auto add = [&](const lists::QBinEdtBar& bar, const std::vector<lists::QBinListLDT>& ldts) {
    for (const lists::QBinListLDT& e : ldts) {
      // The job keeps the entry's address, which TakeNext later compares, so the list must outlive
      // the jobs and its vectors must not reallocate.
      LdtPrefetchJob job{listPath, {}, besideListFirst, &e, bar.series, {}};
      job.ldtFolder = folder(bar, job.trace);
      jobs.push_back(std::move(job));
    }
  };
  for (const lists::QBinEdtBar& bar : entries) {
    if (!barList) add(bar, bar.ldts);
    else
      for (const lists::QBinListPieces& p : bar.pieces) add(bar, p.ldts);
  }
  return jobs;
}

LdtPrefetch::LdtPrefetch(std::vector<LdtPrefetchJob> jobs, int threads) : jobs_(std::move(jobs)), found_(jobs_.size()) {
  // One thread is the route's own: it finds each file itself when it takes it.
  const int workers = std::min<int>(threads, static_cast<int>(jobs_.size()));
  if (threads <= 1) return;
  // Files read ahead wait in memory: a few per worker is enough to keep the route fed. Set before
  // the first worker starts: they read it while the others are being made.
  ahead_ = std::max<size_t>(64, 8 * static_cast<size_t>(workers));
  // With 4 workers the window is 64 jobs, with 16 it is 128.
  workers_.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

LdtPrefetch::~LdtPrefetch() {
  {
    // Set under the mutex so that a worker about to wait can't miss the wake-up; one already in
    // Find finishes that file before the join returns.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void LdtPrefetch::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    room_.wait(lock, [&] { return stop_ || next_ >= jobs_.size() || next_ < taken_ + ahead_; });
    if (stop_ || next_ >= jobs_.size()) return;
    const size_t i = next_++;
    lock.unlock();
    // Read without the lock: jobs_ doesn't change once the workers run.
    const LdtPrefetchJob& job = jobs_[i];
    FoundLdt found = Find(job);
    lock.lock();
    found_[i] = std::move(found);
    ready_.notify_all();
  }
}

FoundLdt LdtPrefetch::Find(const LdtPrefetchJob& job) {
  const lists::QBinListLDT& e = *job.entry;
  // The null separators keep neighbouring parts apart, so "ab" with "c" and "a" with "bc" give
  // different keys.
  const std::string key = platform::GetFolder(job.listPath) + '\0' + job.ldtFolder + '\0' +
                          (job.besideListFirst ? "1" : "0") + (e.zud ? "1" : "0") + '\0' +
                          e.name.substr(0, lists::QBinListLDT::kNameWidth) + '\0' + job.series.substr(0, 20);
  FoundLdt found;
  bool known;
  {
    std::lock_guard lock(placesMutex_);
    const auto it = places_.find(key);
    known = it != places_.end();
    if (known) found = it->second;
  }
  if (!known) {
    // Searched outside the lock, so two workers may look for the same key at once; emplace keeps
    // the first result.
    found = LocateLdt(job.listPath, job.ldtFolder, job.besideListFirst, e, job.series);
    // A file not found may still come: only the found ones are kept.
    if (!found.errorKey) {
      std::lock_guard lock(placesMutex_);
      places_.emplace(key, found);
    }
  }
  // Reads after the copy went into places_, so the table doesn't hold file contents.
  ReadLocatedLdt(found);
  return found;
}

std::string LdtPrefetch::TakeNext(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                                  const std::string& owner) {
  // A route that passed over entries takes a later job: the ones between are dropped.
  size_t i = taken_;
  while (i < jobs_.size() && jobs_[i].entry != &entry) ++i;
  // An entry that is not among the remaining jobs is searched for on the spot with the folders
  // already in `load`, and taken_ stays put.
  if (i == jobs_.size()) {
    const FoundLdt found = FindEntryLdt(load.listPath, load.ldtFolder, load.besideListFirst, entry, bar.series);
    return UseFoundLdt(found, load, entry, owner);
  }
  const LdtPrefetchJob& job = jobs_[i];
  FoundLdt found;
  if (workers_.empty()) {
    found = Find(job);
    taken_ = i + 1;
  } else {
    std::unique_lock lock(mutex_);
    for (size_t k = taken_; k < i; ++k) found_[k].reset();
    // Moved before waiting: with a window of 64 and a jump from job 0 to 100, workers would stop
    // at 64 and job 100 would never arrive.
    taken_ = i;
    room_.notify_all();
    ready_.wait(lock, [&] { return found_[i].has_value(); });
    found = std::move(*found_[i]);
    found_[i].reset();
    taken_ = i + 1;
    lock.unlock();
    room_.notify_all();
  }
  if (!job.trace.empty()) DebugTrace(job.trace);
  load.listPath = job.listPath;
  load.ldtFolder = job.ldtFolder;
  load.besideListFirst = job.besideListFirst;
  return UseFoundLdt(std::move(found), load, entry, owner);
}

std::string LdtPrefetch::LoadNext(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                                  const std::string& owner, QBar& piece, ToolArray& tools) {
  std::string error = TakeNext(load, entry, bar, owner);
  if (!error.empty()) return error;
  return ReadAndCheckEntryLdt(load, entry, bar, owner, piece, tools);
}

}  // namespace compiler
