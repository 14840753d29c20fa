#pragma once
// The LDT files of a list searched for and read ahead on worker threads, handed to the route in
// list order. Only the file system is touched ahead: loading the piece, the messages and the
// traces stay on the route's thread, in the order a serial run gives them.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "libs/compiler/route_steps.h"

namespace compiler {

// Worker threads of a lot compile: TORNIX_THREADS when set to a positive number (1 is the
// serial run), else the machine's cores.
int LotThreads();

// One LDT of the list, in the order the route takes them.
struct LdtPrefetchJob {
  std::string listPath, ldtFolder;
  bool besideListFirst = false;
  const lists::QBinListLDT* entry = nullptr;
  std::string series;
  std::string trace;  // told when the job is taken (how the folder was chosen)
};

// The LDTs of a list in the order the routes compile them; `folder` gives the folder to search a
// bar's LDTs in and may keep a trace for the job.
std::vector<LdtPrefetchJob> ListLdtJobs(const std::vector<lists::QBinEdtBar>& entries, bool barList,
                                        const std::string& listPath, bool besideListFirst,
                                        const std::function<std::string(const lists::QBinEdtBar&, std::string&)>& folder);

class LdtPrefetch {
 public:
  LdtPrefetch(std::vector<LdtPrefetchJob> jobs, int threads);
  ~LdtPrefetch();
  LdtPrefetch(const LdtPrefetch&) = delete;
  LdtPrefetch& operator=(const LdtPrefetch&) = delete;

  size_t Size() const { return jobs_.size(); }
  // The job's file found and read as FindEntryLdt does it (on any thread). Where a name was found
  // is kept for the lot: its folders are searched once.
  FoundLdt Find(const LdtPrefetchJob& job);
  // The next job, as LocateEntryLdt would have located it into `load` (whose folders are the
  // job's); waits for the workers when they are behind. Empty on success, else the error text.
  std::string TakeNext(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                       const std::string& owner);
  // The next job taken, read into `piece` and checked, as LoadEntryLdt does.
  std::string LoadNext(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                       const std::string& owner, QBar& piece, ToolArray& tools);

 private:
  void Work();

  std::vector<LdtPrefetchJob> jobs_;
  std::mutex placesMutex_;
  std::unordered_map<std::string, FoundLdt> places_;  // located, without their bytes
  std::vector<std::optional<FoundLdt>> found_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  size_t next_ = 0;   // the next job a worker takes
  size_t taken_ = 0;  // jobs the route has taken
  size_t ahead_ = 0;  // jobs found ahead of the route at most
  bool stop_ = false;
};

}  // namespace compiler
