#include "document/piece_shapes.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "core/trace_capture.h"
#include "model/id_counter.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/deferred_ui.h"
#include "platform/thread_ui.h"
#include "platform/threads.h"
#include "profiles/qprofile.h"

namespace document {

namespace {

bool Compile(QCut& cut, MachiningShapes& shapes) {
  try {
    return ::CompileOCC(cut, shapes).status == MachiningBuild::Built;
  } catch (const Standard_Failure&) {
    return false;
  }
}

// The machinings that the positions of a bar's objects are measured from, directly or through
// other objects: their builds feed what those objects read.
std::unordered_set<const CyberSpace*> MeasuredFrom(const QBar& bar) {
  std::unordered_set<const CyberSpace*> cuts, seen;
  std::vector<const CyberSpace*> todo;
  const auto referencesOf = [&](const CyberSpace* o) {
    for (int i = 0, n = o->GetReferenceCount(); i < n; ++i) todo.push_back(o->GetReferenceAt(i));
  };
  for (const QCut* c : bar.cuts) referencesOf(c);
  for (const CyberSpace* o : bar.objects)
    if (o) referencesOf(o);
  while (!todo.empty()) {
    const CyberSpace* o = todo.back();
    todo.pop_back();
    if (!o || !seen.insert(o).second) continue;
    const CyberSpace* top = o->TopContainer();
    if (top->GetType() == OT_QCUT) cuts.insert(top);
    // A member's position is its container's: what the container measures from counts too.
    referencesOf(o);
    if (top != o) referencesOf(top);
  }
  return cuts;
}

bool DrivenByParameter(const MultiVector& v) {
  for (int part = 0; part < 4; ++part)
    if (v.Member(part).IsParameterMode()) return true;
  return false;
}

// Whether the build of `cut` may run beside the others: it reads no other machining (its
// positions come from plain points only, and it is no cutoff or fixed-side blade, which read
// their reference's cut) and no piece parameter (reading one compiles the bar's table in place).
bool BuildsAlone(const QCut& cut) {
  if (cut.IsBlade() && (cut.cutFlags & (CUT_CUTOFF | CUT_BLADE_SIDE_FIXED))) return false;
  if (DrivenByParameter(cut.position) || DrivenByParameter(cut.sectionRepeat) ||
      DrivenByParameter(cut.depthRepeat) || cut.offsetW.IsParameterMode() || cut.offsetH.IsParameterMode())
    return false;
  for (int i = 0, n = cut.GetReferenceCount(); i < n; ++i) {
    const CyberSpace* r = cut.GetReferenceAt(i);
    if (!r) continue;
    const int type = r->GetType();
    if ((type != OT_QPOINT2D && type != OT_QPOINT3D) || r->GetReferenceCount() != 0 ||
        r->TopContainer()->GetType() == OT_QCUT)
      return false;
  }
  return true;
}

// A build ahead: the shapes it starts from and gives, what it told, the ids it took.
struct AheadJob {
  QCut* cut = nullptr;
  MachiningShapes* slot = nullptr;
  MachiningShapes shapes;
  bool built = false;
  bool again = false;  // it asked the user, or threw: built again in its turn
  std::vector<std::function<void()>> later;
  IdCounterEffect ids;
  std::atomic<bool> claimed{false};
  bool done = false;
};

void RunAhead(AheadJob& job) {
  platform::DeferredUi ui(job.later, job.again);
  const platform::ScopedThreadUi threadUi(ui);
  const ScopedTraceCapture capture(&job.later);
  const TrackedThreadIds ids;
  try {
    job.built = Compile(*job.cut, job.shapes);
  } catch (...) {
    job.again = true;
  }
  job.ids = ids.Effect();
}

// Worker threads taking the jobs in order; the caller's thread takes a job none has begun.
class AheadWorkers {
 public:
  AheadWorkers(std::vector<AheadJob>& jobs, int threads) : jobs_(jobs) {
    for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  }
  ~AheadWorkers() {
    next_ = jobs_.size();
    for (std::thread& t : threads_) t.join();
  }
  AheadWorkers(const AheadWorkers&) = delete;
  AheadWorkers& operator=(const AheadWorkers&) = delete;

  // True when a worker built `job` (waited for); false when it is left to the caller.
  bool Take(AheadJob& job) {
    if (!job.claimed.exchange(true)) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return job.done; });
    return true;
  }

 private:
  void Work() {
    for (size_t j = next_++; j < jobs_.size(); j = next_++) {
      AheadJob& job = jobs_[j];
      if (job.claimed.exchange(true)) continue;
      RunAhead(job);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        job.done = true;
      }
      done_.notify_all();
    }
  }

  std::vector<AheadJob>& jobs_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
};

}  // namespace

bool PieceShapes::CompileCut(QCut& cut) { return Compile(cut, cuts_[&cut]); }

void PieceShapes::CompileCuts(const std::vector<QCut*>& cuts, const std::function<void(size_t)>& before,
                              const std::function<void(size_t, bool)>& after) {
  std::vector<size_t> jobOf(cuts.size(), SIZE_MAX);
  size_t count = 0;
  const int threads = platform::WorkerThreads();
  if (threads > 1 && cuts.size() > 1) {
    std::unordered_set<const QBar*> bars;
    std::unordered_set<const CyberSpace*> measured;
    for (const QCut* c : cuts)
      if (c->bar && bars.insert(c->bar).second) measured.merge(MeasuredFrom(*c->bar));
    std::unordered_set<const QCut*> seen;
    for (size_t i = 0; i < cuts.size(); ++i)
      if (!cuts[i]->IsMuted() && !measured.count(cuts[i]) && seen.insert(cuts[i]).second && BuildsAlone(*cuts[i]))
        jobOf[i] = count++;
  }
  // The map's slots are made here: the workers only fill their own copies.
  std::vector<AheadJob> jobs(count < 2 ? 0 : count);
  if (jobs.empty()) std::fill(jobOf.begin(), jobOf.end(), SIZE_MAX);
  for (size_t i = 0; i < cuts.size(); ++i)
    if (jobOf[i] != SIZE_MAX) {
      AheadJob& job = jobs[jobOf[i]];
      job.cut = cuts[i];
      job.slot = &cuts_[cuts[i]];
      job.shapes = *job.slot;
    }
  std::optional<AheadWorkers> workers;
  if (!jobs.empty()) workers.emplace(jobs, std::min<int>(threads, static_cast<int>(jobs.size())));
  for (size_t i = 0; i < cuts.size(); ++i) {
    before(i);
    bool built;
    AheadJob* job = jobOf[i] == SIZE_MAX ? nullptr : &jobs[jobOf[i]];
    if (job && workers->Take(*job) && !job->again) {
      for (auto& tell : job->later) tell();
      TakeIds(job->ids);
      *job->slot = std::move(job->shapes);
      built = job->built;
    } else {
      built = CompileCut(*cuts[i]);
    }
    after(i, built);
  }
}

void PieceShapes::ResetMachinedSolid(const QBar& bar) {
  const auto* section = dynamic_cast<const profiles::QProfile*>(bar.profile);
  machined_[&bar] = section ? section->Solids().profileSolid : TopoDS_Shape();
}

bool PieceShapes::SubtractCut(const QBar& bar, const QCut& cut) {
  TopoDS_Shape& solid = machined_[&bar];
  const auto shapes = cuts_.find(&cut);
  if (solid.IsNull() || shapes == cuts_.end() || MachiningSolids(shapes->second).empty()) return true;
  TopoDS_Shape cutSolid;
  try {
    cutSolid = BuildMachinedPiece(solid, {&shapes->second});
  } catch (const Standard_Failure&) {
    return false;
  }
  if (cutSolid.IsNull()) return false;
  solid = cutSolid;
  return true;
}

bool PieceShapes::SubtractCuts(const QBar& bar, const std::vector<const QCut*>& cuts) {
  TopoDS_Shape& solid = machined_[&bar];
  if (solid.IsNull()) return true;
  std::vector<const MachiningShapes*> tools;
  for (const QCut* c : cuts) {
    const auto it = cuts_.find(c);
    if (it != cuts_.end() && !MachiningSolids(it->second).empty()) tools.push_back(&it->second);
  }
  if (tools.empty()) return true;
  TopoDS_Shape cutSolid;
  try {
    cutSolid = BuildMachinedPiece(solid, tools);
  } catch (const Standard_Failure&) {
  }
  if (!cutSolid.IsNull()) {
    solid = cutSolid;
    return true;
  }
  solid = BuildMachinedPieceByMachining(solid, tools);
  return false;
}

void PieceShapes::Share(const QCut& from, const QCut& to) {
  const auto it = cuts_.find(&from);
  if (it != cuts_.end()) cuts_[&to] = it->second;
}

void PieceShapes::Share(const QBar& from, const QBar& to) {
  const auto it = machined_.find(&from);
  if (it != machined_.end()) machined_[&to] = it->second;
}

void PieceShapes::Clear() {
  cuts_.clear();
  machined_.clear();
}

const MachiningShapes& PieceShapes::Shapes(const QCut& cut) const {
  static const MachiningShapes none;
  const auto it = cuts_.find(&cut);
  return it == cuts_.end() ? none : it->second;
}

const TopoDS_Shape& PieceShapes::MachinedSolid(const QBar& bar) const {
  static const TopoDS_Shape none;
  const auto it = machined_.find(&bar);
  return it == machined_.end() ? none : it->second;
}

}  // namespace document
