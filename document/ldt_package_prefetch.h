#pragma once
// The piece files of a list read ahead on worker threads, with the solids of their bars built
// ahead into the kept solids, handed to the loader in list order. Loading the pieces, their
// messages and their numbering stay on the loader's thread, in the order a serial run gives.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/ldt_merge.h"

namespace document {

// Writes the members into `folder`, on up to `threads` threads; a name given twice gets the
// later member, as writing them in their order gives. False when any could not be written.
bool UnpackMembers(const std::vector<const PackageMember*>& members, const std::filesystem::path& folder, int threads);

// One piece of the list: its file (empty: nothing to read ahead) and the profile drawing the
// list names for it.
struct PiecePrefetchJob {
  std::string ldtPath, dxfPath;
};

class PiecePrefetch {
 public:
  // No threads at all when `threads` is 1 or tracing is on (traces keep their order).
  PiecePrefetch(std::vector<PiecePrefetchJob> jobs, int threads);
  ~PiecePrefetch();
  PiecePrefetch(const PiecePrefetch&) = delete;
  PiecePrefetch& operator=(const PiecePrefetch&) = delete;

  // The source of job `i` read from `path` as ReadMergeSource reads it, once its bar's solids
  // are kept; false (and nothing waited for) when the job was not read ahead from that path.
  bool Take(size_t i, const std::string& path, MergeSource& source, std::string& why);

 private:
  struct Slot {
    MergeSource source;
    std::string why;
    bool ok = false, done = false;
    size_t builder = 0;  // the job that builds the solids this one needs
  };
  void Work();
  void Run(size_t i);

  std::vector<PiecePrefetchJob> jobs_;
  std::vector<Slot> slots_;
  std::map<std::string, size_t> builderOf_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable done_;
  size_t next_ = 0;
  bool stop_ = false;
};

}  // namespace document
