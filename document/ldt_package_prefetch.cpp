/*
 * Unpacks package members into a folder on several threads, and reads piece files and builds their
 * bars' solids on workers before the loader asks for them. Workers claim job indexes from `next_`
 * under the mutex, read and build without it, then publish each result in its slot. Take sleeps on
 * `done_` until both the job and the job that builds its solids are finished. The destructor only
 * stops new claims, so jobs already begun run to their end before the join returns.
 */
#include "document/ldt_package_prefetch.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>

#include "core/runtime_data.h"
#include "ldt/ldt_format.h"
#include "platform/paths.h"
#include "profiles/solid_cache.h"

namespace document {

namespace {

// The bar values the reader gives a new piece of this header before it builds the profile.
bool HeaderBarValues(const std::string& bytes, profiles::BarShapeValues& v) {
  if (!ldt::HasLdtSignature(bytes) || bytes.size() < 512) return false;
  ldt::LdtHeader h;
  ldt::DecodeHeaderFields(bytes, h);
  if (h.generic) return false;
  v = profiles::BarShapeValues{};
  // Unit 1 is scaled by 25.4, so a length of 10 becomes 254; other units are taken as they are.
  v.length = h.barLength * (h.unit == 1 ? 25.4 : 1);
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (!(v.length > 0)) return false;
  // A zero first angle makes all four 90; otherwise they are hundredths of a degree, 4500 giving
  // 45.
  if (h.angles[0] == 0) {
    v.angleTR = v.angleTL = v.angleBR = v.angleBL = 90;
  } else {
    v.angleTL = h.angles[0] / 100.0;
    v.angleTR = h.angles[1] / 100.0;
    v.angleBL = h.angles[2] / 100.0;
    v.angleBR = h.angles[3] / 100.0;
  }
  return true;
}

std::string Key(const std::string& dxf, const profiles::BarShapeValues& v) {
  std::string key = dxf;
  // The raw bytes of the doubles are appended, so two jobs share a key only when their values are
  // bit for bit the same.
  for (double d : {v.length, v.angleTR, v.angleTL, v.angleBR, v.angleBL})
    key.append(reinterpret_cast<const char*>(&d), sizeof d);
  return key;
}

// Runs `work` for 0..n-1 on up to `threads` threads (here alone for one).
void ForEachIndex(size_t n, int threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next++) < n;) work(i);
  };
  std::vector<std::thread> helpers;
  // The calling thread takes a share too: 4 threads and 3 items start 2 helpers.
  for (int t = 1; t < std::min<int>(threads, static_cast<int>(n)); ++t) helpers.emplace_back(run);
  run();
  for (std::thread& h : helpers) h.join();
}

}  // namespace

bool UnpackMembers(const std::vector<const PackageMember*>& members, const std::filesystem::path& folder, int threads) {
  std::vector<const PackageMember*> last;
  std::set<std::string> seen;
  // Going backwards keeps the last member of each name, and no two threads are then given the same
  // name.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (seen.insert((*it)->name).second) last.push_back(*it);
  std::atomic<bool> ok{true};
  ForEachIndex(last.size(), threads, [&](size_t i) {
    if (!platform::WriteFileAtomic(folder / last[i]->name, last[i]->bytes)) ok = false;
  });
  return ok;
}

PiecePrefetch::PiecePrefetch(std::vector<PiecePrefetchJob> jobs, int threads)
    : jobs_(std::move(jobs)), slots_(jobs_.size()) {
  if (threads <= 1 || !cpdata || cpdata->DebugLevel != 0 || jobs_.empty()) return;
  // Each job starts as its own builder, so one that fails to read is waited for alone. This must
  // be set before the workers start.
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].builder = i;
  const int n = std::min<int>(threads, static_cast<int>(jobs_.size()));
  for (int t = 0; t < n; ++t) workers_.emplace_back([this] { Work(); });
}

PiecePrefetch::~PiecePrefetch() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  for (std::thread& w : workers_) w.join();
}

void PiecePrefetch::Work() {
  for (;;) {
    size_t i;
    {
      std::lock_guard lock(mutex_);
      if (stop_ || next_ >= jobs_.size()) return;
      i = next_++;
    }
    Run(i);
  }
}

void PiecePrefetch::Run(size_t i) {
  const PiecePrefetchJob& job = jobs_[i];
  MergeSource source;
  std::string why;
  const bool ok = !job.ldtPath.empty() && ReadMergeSource(job.ldtPath, source, why);
  profiles::BarShapeValues values;
  bool build = false;
  if (ok && !job.dxfPath.empty() && HeaderBarValues(source.bytes, values)) {
    std::lock_guard lock(mutex_);
    // Pieces of one profile and one bar share the solids: the first job of them builds them.
    const auto [it, first] = builderOf_.emplace(Key(job.dxfPath, values), i);
    // If jobs 2 and 5 have the same key and 2 gets here first, slot 5 names 2 as its builder and
    // builds nothing.
    slots_[i].builder = it->second;
    build = first;
  }
  // Built outside the lock, so other workers can go on claiming and publishing.
  if (build) profiles::BuildSolidsAhead(job.dxfPath, values);
  std::lock_guard lock(mutex_);
  Slot& s = slots_[i];
  s.source = std::move(source);
  s.why = std::move(why);
  s.ok = ok;
  s.done = true;
  done_.notify_all();
}

bool PiecePrefetch::Take(size_t i, const std::string& path, MergeSource& source, std::string& why) {
  if (workers_.empty() || i >= jobs_.size() || jobs_[i].ldtPath.empty() || jobs_[i].ldtPath != path) return false;
  std::unique_lock lock(mutex_);
  // `builder` is final once `done` is set, hence the order of the two tests.
  done_.wait(lock, [&] { return slots_[i].done && slots_[slots_[i].builder].done; });
  Slot& s = slots_[i];
  // The result is moved out, so a job is meant to be taken once.
  source = std::move(s.source);
  why = std::move(s.why);
  return s.ok;
}

}  // namespace document
