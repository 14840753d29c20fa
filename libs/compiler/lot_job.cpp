/*
 * Carries the result of a lot entry compiled on a worker thread back to the route's thread.
 * `RunLotJob` fills a `LotJobOutcome` on the worker, with `LoadLdtAhead` reading the LDT.
 * `LotAhead` then hands the jobs over in order, `LotJobUsable` judges an outcome and `AdoptLotJob`
 * merges it into the lot. Adoption has to follow list order, because cut numbers continue from the
 * counters the lot has reached.
 */
#include "libs/compiler/lot_job.h"

#include <algorithm>

#include "core/app_log.h"
#include "core/trace_capture.h"
#include "model/cyberspace.h"
#include "model/qbar.h"
#include "platform/thread_ui.h"

namespace compiler {

bool LotJobUsable(const LotJobOutcome& job, int lotOrderedMode) {
  if (job.again) return false;
  // A mode of -1 on either side is unknown and agrees with both orderings; only 0 against 1 is
  // refused.
  if (job.orderedMode >= 0 && lotOrderedMode >= 0 && job.orderedMode != lotOrderedMode) return false;
  for (const ldt::LoadEffects& e : job.effects)
    if (!ldt::LoadEffectsInForce(e)) return false;
  return true;
}

void AdoptLotJob(LotJobOutcome& job, PrepRun& lot, int32_t& idCounter, std::vector<std::vector<LdaCut>>& entries,
                 std::vector<PieceOut>& pieces) {
  for (auto& step : job.later) step();
  job.ids.ApplyTo(idCounter);
  // Ordered machinings are numbered by their order, not by the run's counters.
  if (job.orderedMode != 1) {
    // `k` runs on across `entries` and then `pieces`, since `probingCuts` holds one flag per cut
    // in that same order.
    size_t k = 0;
    auto renumber = [&](std::vector<std::vector<LdaCut>>& made) {
      for (std::vector<LdaCut>& cuts : made)
        for (LdaCut& c : cuts) {
          const bool probing = k < job.run.probingCuts.size() && job.run.probingCuts[k];
          ++k;
          // With `lot.otherCount` at 12, the job's third non-probing cut goes from 3 to 15. The
          // lot's counters must still exclude this job here, so they are raised only afterwards.
          c.codCut = static_cast<int16_t>(c.codCut + (probing ? lot.probingCount : lot.otherCount));
        }
    };
    renumber(entries);
    for (PieceOut& p : pieces) renumber(p.entries);
  }
  lot.probingCount += job.run.probingCount;
  lot.otherCount += job.run.otherCount;
  lot.slicing = lot.slicing || job.run.slicing;
  lot.outOfPiece.insert(lot.outOfPiece.end(), job.run.outOfPiece.begin(), job.run.outOfPiece.end());
  lot.probingCuts.insert(lot.probingCuts.end(), job.run.probingCuts.begin(), job.run.probingCuts.end());
}

void LotAhead::Start(size_t first, size_t end, int threads, std::function<void(size_t)> run,
                     std::function<void(size_t)> drop) {
  if (first >= end) return;
  // Taken before the first worker exists, so that no job can have altered what `Wait` compares
  // with and `Stop` restores.
  settings_ = ldt::LoadSettingsState::Current();
  // 4 threads give 64 jobs ahead, 16 give 128.
  const size_t ahead = std::max<size_t>(64, 8 * static_cast<size_t>(threads));
  workers_ = std::make_unique<LotWorkers>(first, end, threads, ahead, std::move(run), std::move(drop));
}

bool LotAhead::Wait(size_t j) {
  workers_->Wait(j);
  return ldt::LoadSettingsState::Current() == settings_;
}

void LotAhead::Stop() {
  if (!workers_) return;
  // Destroying the workers joins them, so no running job can change the settings after the
  // restore.
  workers_.reset();
  settings_.Restore();
}

bool LotAhead::Take(size_t j, bool& parallel, const std::function<bool()>& take, const std::function<void()>& undo) {
  if (!Running()) return false;
  if (Wait(j)) {
    if (take()) return true;
  } else {
    // A refusal by `take` leaves `parallel` as it was; only changed settings clear it.
    parallel = false;
  }
  Stop();
  undo();
  return false;
}

void DropQuietly(std::unique_ptr<QBar>& piece) {
  const ScopedTraceCapture quiet(nullptr);
  piece.reset();
}

void RunLotJob(LotJobOutcome& job, bool pieceCounted, const std::function<bool(QBar& piece)>& compile) {
  LotJobUi ui(job);
  const platform::ScopedThreadUi ownUi(ui);
  std::unique_ptr<QBar> piece;
  // A piece standing for the route's one piece of the lot: its own ids and traces go uncounted.
  auto apart = [&](bool make) {
    const ScopedThreadIds ids;
    const ScopedTraceCapture quiet(nullptr);
    if (make) piece = std::make_unique<QBar>(nullptr);
    else piece.reset();
  };
  if (!pieceCounted) apart(true);
  {
    const TrackedThreadIds ids;
    try {
      const ScopedTraceCapture capture(&job.later);
      if (!piece) piece = std::make_unique<QBar>(nullptr);
      if (!compile(*piece)) job.again = true;
    } catch (...) {
      job.again = true;
    }
    // A counted piece is destroyed before `Effect` is read, so ids used by its destructor are
    // still tracked.
    if (pieceCounted) DropQuietly(piece);
    job.ids = ids.Effect();
  }
  apart(false);
}

std::string LoadLdtAhead(LdtPrefetch& prefetch, const LdtPrefetchJob* job, LdtEntryLoad& load,
                         const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar, const std::string& owner,
                         QBar& piece, ToolArray& tools, LotJobOutcome& outcome) {
  if (!job) {
    outcome.again = true;
    // Non-empty, so it reads as an error to the caller, while `again` marks the outcome unusable.
    return "-";
  }
  FoundLdt found = prefetch.Find(*job);
  // A package is extracted into the one temporary folder: on the route's thread.
  if (found.packed) {
    outcome.again = true;
    return "-";
  }
  if (!job->trace.empty()) DebugTrace(job->trace);
  load.listPath = job->listPath;
  load.ldtFolder = job->ldtFolder;
  load.besideListFirst = job->besideListFirst;
  std::string error = UseFoundLdt(std::move(found), load, entry, owner);
  if (!error.empty()) return error;
  // The settings the load changes are changed in list order, by the route.
  error = ReadAndCheckEntryLdt(load, entry, bar, owner, piece, tools, false);
  // Recorded even when the check failed, as the file's effects still decide whether the job is
  // usable.
  outcome.effects.push_back(load.info.effects);
  return error;
}

}  // namespace compiler
