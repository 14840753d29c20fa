#pragma once
// What a lot entry compiled on a worker thread leaves for the route's thread: the messages and
// traces it told, the settings its loads would change, its ids and its machining counters.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ldt/load_settings.h"
#include "libs/compiler/ldt_prefetch.h"
#include "libs/compiler/lot_workers.h"
#include "libs/compiler/machining_prep.h"
#include "libs/compiler/route_steps.h"
#include "model/id_counter.h"
#include "platform/deferred_ui.h"

namespace compiler {

struct LotJobOutcome {
  bool again = false;  // compiled again on the route's thread: it asked, failed or needs the route
  std::vector<std::function<void()>> later;  // traces and boxes, in order
  std::vector<ldt::LoadEffects> effects;     // of each load
  int orderedMode = -1;                      // the entry's first LDT's, -1 without one
  PrepRun run;                               // counted from 0
  IdCounterEffect ids;
};

// The message boxes of a job (see `platform::DeferredUi`).
class LotJobUi : public platform::DeferredUi {
 public:
  explicit LotJobUi(LotJobOutcome& job) : DeferredUi(job.later, job.again) {}
};

// True when the job can stand for the serial compile of its entry after those before it:
// it compiled, its ordering agrees with the lot's and its loads change no setting in force.
bool LotJobUsable(const LotJobOutcome& job, int lotOrderedMode);

// Takes the job into the lot: tells what it told, counts its ids, numbers its cuts (those of a
// piece list's entry, then those of each piece of a bar, in the order they were made) on from the
// lot's counters and adds its counters to `lot`.
void AdoptLotJob(LotJobOutcome& job, PrepRun& lot, int32_t& idCounter, std::vector<std::vector<LdaCut>>& entries,
                 std::vector<PieceOut>& pieces);

// The entries of a lot after one compiled in turn, compiled ahead on worker threads with the
// settings in force when they started.
class LotAhead {
 public:
  ~LotAhead() { Stop(); }
  bool Running() const { return workers_ != nullptr; }
  // Starts `run(j)` for j in [first, end) unless `first` is `end`; `drop(j)` frees what job j
  // left once it is taken and done with (see `LotWorkers`).
  void Start(size_t first, size_t end, int threads, std::function<void(size_t)> run,
             std::function<void(size_t)> drop = {});
  // Waits for job `j`; false when a job changed the settings while it ran (they would have
  // reached the others out of order): then nothing more may be taken.
  bool Wait(size_t j);
  // The workers stopped and the settings put back as they started.
  void Stop();
  // Job `j` taken by `take` when the workers run; when it cannot be, they stop (`parallel` goes
  // false when a job changed the settings) and `undo` puts the entry back as the job found it.
  bool Take(size_t j, bool& parallel, const std::function<bool()>& take, const std::function<void()>& undo);

 private:
  std::unique_ptr<LotWorkers> workers_;
  ldt::LoadSettingsState settings_;
};

// Runs `compile` on a worker thread with a piece of its own, the job's message boxes and traces
// kept in `job` and its ids tracked; a throw or a false result sends the entry back. The ids the
// piece takes are counted when `pieceCounted`, else left out (it stands for the one piece a
// serial run keeps for the whole lot).
void RunLotJob(LotJobOutcome& job, bool pieceCounted, const std::function<bool(QBar& piece)>& compile);

// A working piece goes without its destructor's traces.
void DropQuietly(std::unique_ptr<QBar>& piece);

// The LDT `job` of a job compiled ahead (null when the prefetch has none for it), found and read
// into `piece` without changing the settings in force; an LDT package sends the entry back.
std::string LoadLdtAhead(LdtPrefetch& prefetch, const LdtPrefetchJob* job, LdtEntryLoad& load,
                         const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar, const std::string& owner,
                         QBar& piece, ToolArray& tools, LotJobOutcome& outcome);

}  // namespace compiler
