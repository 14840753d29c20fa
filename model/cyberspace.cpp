/*
 * Numbers the model objects, gives their base class its default answers, finds positions through
 * references and detects loops among them. An id comes from the program's counter, or from the
 * thread's own counter while a ScopedThreadIds lives; a TrackedThreadIds records what was drawn
 * there so that it can be replayed on another counter. Position requests that follow references
 * pass through a depth guard and end at the origin when the chain fails.
 */
#include "cyberspace.h"

#include <algorithm>
#include <unordered_set>

#include "model/id_counter.h"
#include "model_env.h"
#include "points.h"
#include "qcut.h"

int32_t cyberSpaceCount = 0;

namespace {
thread_local int32_t* threadIds = nullptr;
// The effect a TrackedThreadIds keeps, and the counter it belongs to (not a nested one's).
thread_local IdCounterEffect* threadEffect = nullptr;
thread_local int32_t* effectCounter = nullptr;
// Null without a counter of the thread's own, and also inside a nested ScopedThreadIds, whose ids
// must not be booked on the outer effect.
IdCounterEffect* TrackedEffect() { return threadIds && threadIds == effectCounter ? threadEffect : nullptr; }

int32_t NextId() {
  if (!threadIds) return ++cyberSpaceCount;
  if (IdCounterEffect* e = TrackedEffect()) {
    ++e->added;
    // A floor moves up with the ids drawn after it: raising to 20 and then drawing two leaves
    // added 2 and floor 22, so a counter at 10 ends at 22 and one at 30 ends at 32.
    if (e->floor != INT32_MIN) ++e->floor;
  }
  return ++*threadIds;
}
}  // namespace

void IdCounterEffect::ApplyTo(int32_t& counter) const { counter = std::max(counter + added, floor); }

TrackedThreadIds::TrackedThreadIds() : previous_(threadEffect), previousCounter_(effectCounter) {
  threadEffect = &effect_;
  effectCounter = threadIds;
}
// Brings back the outer tracking, so trackers on one thread must end in reverse order of their
// start.
TrackedThreadIds::~TrackedThreadIds() {
  threadEffect = previous_;
  effectCounter = previousCounter_;
}

void RaiseIdCounter(int32_t id) {
  int32_t& counter = threadIds ? *threadIds : cyberSpaceCount;
  counter = std::max(counter, id);
  if (IdCounterEffect* e = TrackedEffect()) e->floor = std::max(e->floor, id);
}

void TakeIds(const IdCounterEffect& effect) {
  // Drawn one by one through NextId so that an effect tracked here records them as well.
  for (int32_t i = 0; i < effect.added; ++i) NextId();
  if (effect.floor != INT32_MIN) RaiseIdCounter(effect.floor);
}

ScopedThreadIds::ScopedThreadIds() : previous_(threadIds) { threadIds = &own_; }
ScopedThreadIds::~ScopedThreadIds() { threadIds = previous_; }

CyberSpace::CyberSpace(QBar* bar_)
    : bar(bar_), placed(0), id(NextId()), guid1(CMGuid::New()), guid2(CMGuid::New()) {}

int CyberSpace::MoveInSection(double, double) { return 0; }
int CyberSpace::RotateInSection(double, double, double, int) { return 0; }

CyberSpace* CyberSpace::Mark() {
  flags |= CS_MARKED;
  return this;
}

int CyberSpace::GetReferenceCount() const { return GetReference() ? 1 : 0; }

CyberSpace* CyberSpace::GetReferenceAt(int index) const {
  return index == 0 ? GetReference() : nullptr;
}

std::string CyberSpace::GetCaption(int) const { return {}; }
int CyberSpace::GetInfoLineCount(int) const { return 0; }
std::string CyberSpace::GetInfoLine(int, int) const { return {}; }
int CyberSpace::GetInfoLineImage(int) const { return 0; }
void CyberSpace::DrawGL(GLDrawContext*, int) {}
void CyberSpace::DrawGLTransparent(GLDrawContext*, int) {}
std::unique_ptr<QPoint3d> CyberSpace::NewQPoint3d() const { return nullptr; }
std::unique_ptr<Pnt3d> CyberSpace::NewPnt3d() const { return nullptr; }

std::unique_ptr<Pnt3d> CyberSpace::NewReferencePnt3d() const {
  const CyberSpace* ref = GetReference();
  if (ref) {
    // The guard counts nested calls on this thread; too deep a chain, an exception or a null point
    // all lead to the origin below.
    ReferenceDepthGuard guard;
    if (!guard.Exceeded()) {
      try {
        if (auto p = ref->NewPnt3d()) return p;
      } catch (...) {
      }
    }
  }
  return std::make_unique<Pnt3d>(0, 0, 0);
}

std::unique_ptr<QPoint3d> CyberSpace::NewReferenceQPoint3d() const {
  const CyberSpace* ref = GetReference();
  if (ref) {
    ReferenceDepthGuard guard;
    if (!guard.Exceeded()) {
      try {
        std::unique_ptr<QPoint3d> p;
        if (ref->GetType() == OT_QCUT)
          p = static_cast<const QCut*>(ref)->NewBaseQPoint3d();
        else
          p = ref->NewQPoint3d();
        if (p) return p;
      } catch (...) {
      }
    }
  }
  return std::make_unique<QPoint3d>(bar, 0, 0, 0);
}

const CyberSpace* CyberSpace::TopContainer() const {
  const CyberSpace* top = this;
  while (top->container) top = top->container;
  return top;
}

bool WouldCreateReferenceCycle(const CyberSpace* member, const CyberSpace* candidate) {
  if (!member || !candidate) return false;
  const CyberSpace* top = member->TopContainer();
  std::unordered_set<const CyberSpace*> seen;
  std::vector<const CyberSpace*> todo{candidate};
  while (!todo.empty()) {
    const CyberSpace* o = todo.back();
    todo.pop_back();
    if (!o) continue;
    const CyberSpace* t = o->TopContainer();
    if (t == top || o == member) return true;
    // Visiting a container once ends the walk even when a loop already exists.
    if (!seen.insert(t).second) continue;
    int n = t->GetReferenceCount();
    for (int i = 0; i < n; ++i) todo.push_back(t->GetReferenceAt(i));
    // A member's own reference may not be reported by its container (a lone Vector).
    if (o != t) todo.push_back(o->GetReference());
  }
  return false;
}

namespace {
thread_local int referenceDepth = 0;
thread_local bool cycleReported = false;
}  // namespace

ReferenceDepthGuard::ReferenceDepthGuard() {
  // The count rises even past the limit, as the destructor lowers it in either case; the 65th
  // nested guard is the first one exceeded.
  if (++referenceDepth > kMaxDepth) {
    exceeded_ = true;
    if (!cycleReported) {
      cycleReported = true;
      ModelTrace("Reference cycle: position computed from the origin");
    }
  }
}

ReferenceDepthGuard::~ReferenceDepthGuard() {
  // Back at depth 0 a loop may be traced again; until then one message stands for the whole chain.
  if (--referenceDepth == 0) cycleReported = false;
}
