// Probing links, equality and alignment of machinings, and the small list operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/reals.h"
#include "model_env.h"
#include "qbar.h"
#include "qcut.h"

// Decides which machinings are probings, ties a probing to a measuring axis and to the machinings
// that use it, compares machinings and edits lists of them. A probing carries its link value in
// one of three axis slots, so the sum of the slots reads it back whichever axis holds it. Usage
// and numbering are worked out by walking the cuts of the owning bar, so their answers follow its
// present list. The list functions rearrange or drop pointers and never delete the machinings
// behind them.
static_assert(sizeof(CMGuid) == 16, "a GUID is compared as its 16 bytes");

namespace {

bool IsProbingKind(int kind) { return kind >= 27 && kind <= 29; }
bool Zero4(double v) { return RealEqual(4, v, 0.0); }
bool AnyOf(double v, std::initializer_list<double> values) {
  for (double x : values)
    if (RealEqual(4, v, x)) return true;
  return false;
}

// Exact comparison without tolerance; the block in rest must match byte for byte.
bool SameDepthLevel(const DepthLevel& a, const DepthLevel& b) {
  return a.z == b.z && a.rotationSpeed == b.rotationSpeed && a.advanceSpeed == b.advanceSpeed &&
         a.plungeSpeed == b.plungeSpeed && a.coolingFrequency == b.coolingFrequency &&
         a.coolingSubFlag == b.coolingSubFlag && a.flags == b.flags && a.pauseTime == b.pauseTime &&
         std::memcmp(a.rest, b.rest, sizeof a.rest) == 0;
}

}  // namespace

bool QCut::IsProbing() const { return IsProbingKind(Lav.kind); }

// Puts the link value into the slot of the measured axis and leaves at most one slot non-zero,
// which is what lets the slot sum stand for the link. With useId false the existing link is moved
// to the axis that fits the present geometry. Kinds other than 27 to 29 return with their slots
// untouched.
void QCut::AssignProbeAxis(bool useId) {
  const int kind = Lav.kind;
  if (!IsProbingKind(kind)) return;
  // Must be read before the slots are cleared, or a re-assignment without useId would lose the
  // link.
  const int32_t b = useId ? id : probeSlots[0] + probeSlots[1] + probeSlots[2];
  probeSlots[0] = probeSlots[1] = probeSlots[2] = 0;
  enum { X = 0, W = 1, H = 2, None = -1 };
  int slot = None;
  // Kind 29 has no axis, so it ends with all three slots at zero.
  if (kind == 29) {
    depthRepeat.start.offset = 0;
    return;
  }
  if (kind == 28) {
    depthRepeat.start.offset = 0;
    const double* d = depthRepeat.start.dir;
    // The first non-zero component wins, in the order dir[0], dir[1], dir[2]. Note the crossing:
    // dir[1] selects H and dir[2] selects W.
    slot = !Zero4(d[0]) ? X : !Zero4(d[1]) ? H : !Zero4(d[2]) ? W : None;
  } else {
    const int type = ModelEnv::Get().machineType;
    const double ha = Lav.headAngle;
    // Example for kind 27 with beta 0 and head angle 90: alpha 0 selects H, while alpha 90 selects
    // W. With head angle 0 both select X.
    if (((type == 13 || type == 17) && RealEqual(4, alpha, 90)) || Zero4(beta))
      slot = AnyOf(ha, {0, 180, 360}) ? X : AnyOf(alpha, {0, 180, 360}) ? H : W;
    else
      slot = !AnyOf(ha, {0, 180, 360}) ? H : W;
  }
  if (slot != None) probeSlots[slot] = b;
}

// Without an ordinate mode on the bar, the number is the 1-based place among cuts of the same
// sort, probing or not. For probe, mill, probe the results are 1, 1, 2, so reordering the bar
// renumbers them. Returns -1 without a bar or when this cut is not in its list.
int QCut::GetProbeNumber() const {
  if (!bar) return -1;
  if (bar->lavOrdinateMode != 0) return probeNumber;
  int n = 0;
  for (const QCut* c : bar->cuts) {
    if (c->IsProbing() != IsProbing()) continue;
    ++n;
    if (c == this) return n;
  }
  return -1;
}

// A probing counts as used when a non-probing cut of the bar holds its link value, or when such a
// cut's angularGroup equals this probing's groupLink.
bool QCut::IsProbeUsed() const {
  if (!IsProbing() || !bar) return false;
  const int32_t d = probeSlots[0] + probeSlots[1] + probeSlots[2];
  for (const QCut* c : bar->cuts) {
    if (c == this || c->IsProbing()) continue;
    // Zero means no link; without this test an unlinked probing would match any empty entry in
    // probeLinks.
    if (d != 0)
      for (int32_t link : c->probeLinks)
        if (link == d) return true;
    if (groupLink != 0 && static_cast<int>(groupLink) == c->angularGroup) return true;
  }
  return false;
}

// Applies only to kind 1 with at least one tool and to the four sub-kinds listed; anything else
// reports no difference. reason is written only when the result is true, so the caller must not
// read it otherwise.
bool QCut::ToolKindDiffers(int toolKind, int* reason) const {
  if (Lav.kind != 1 || toolCount < 1) return false;
  int need;
  switch (subKind) {
    case 1: need = 1; break;
    case 2: need = 0; break;
    case 10: need = 2; break;
    case 11: need = 4; break;
    default: return false;
  }
  if (toolKind == need) return false;
  if (reason) *reason = 0;
  return true;
}

// Numbers are compared exactly, so values differing by rounding make two machinings different. The
// id is not compared here, which lets a copy with its own id still match.
bool QCut::IsSameMachining(const QCut& o) const {
  if (alpha != o.alpha || beta != o.beta) return false;
  if (!position.IsEqual(o.position) || !sectionRepeat.IsEqual(o.sectionRepeat) ||
      !depthRepeat.IsEqual(o.depthRepeat) || !offsetW.IsEqual(o.offsetW) || !offsetH.IsEqual(o.offsetH))
    return false;
  if (profilePointIndex != o.profilePointIndex || cutFlags != o.cutFlags || flags != o.flags) return false;
  if (clearance != o.clearance || noteText != o.noteText || !Lav.IsEqual(o.Lav)) return false;
  if (noToolFlag != o.noToolFlag || toolCount != o.toolCount) return false;
  // toolCount is already known to be equal, so one bound serves both arrays; the 8 caps the index.
  for (int i = 0; i < toolCount && i < 8; ++i) {
    const ToolEntry &a = tools[i], &b = o.tools[i];
    if (a.name != b.name || a.index != b.index || a.onHolder != b.onHolder || a.diameter != b.diameter ||
        a.length != b.length)
      return false;
  }
  if (groupLink != o.groupLink || probeNumber != o.probeNumber) return false;
  if (speedAsp != o.speedAsp || speedRot != o.speedRot || speedSfond != o.speedSfond ||
      freqRefr != o.freqRefr || forcedSide != o.forcedSide)
    return false;
  if (!std::equal(probeSlots, probeSlots + 3, o.probeSlots)) return false;
  // Every one of the six links: machinings measured by other probes are different machinings.
  if (!std::equal(probeLinks, probeLinks + 6, o.probeLinks)) return false;
  // Only the first 32 characters count; texts that differ later are equal here.
  for (int i = 0; i < 3; ++i)
    if (valueTexts[i].substr(0, 32) != o.valueTexts[i].substr(0, 32)) return false;
  if (bladeArrowCode != o.bladeArrowCode || depthLevelCount != o.depthLevelCount) return false;
  // The path and pass modes make another machine path of the same machining.
  if (!std::equal(passModes, passModes + 3, o.passModes)) return false;
  // All ten levels are compared whatever depthLevelCount says, so differing values in levels
  // beyond the count also make the machinings different.
  for (int i = 0; i < 10; ++i)
    if (!SameDepthLevel(depthLevels[i], o.depthLevels[i])) return false;
  if (std::memcmp(depthLevelsExtra, o.depthLevelsExtra, sizeof depthLevelsExtra) != 0) return false;
  return muted == o.muted;
}

// Each machining gives a segment from its absolute to its current view point. The two are aligned
// when the end points fall on one line and the depth directions agree.
bool QCut::IsAlignedWith(const QCut& o, bool signedDirections) const {
  double A1[3], C1[3], A2[3], C2[3];
  GetAbsoluteViewPoint(A1);
  GetCurrentViewPoint(C1);
  o.GetAbsoluteViewPoint(A2);
  o.GetCurrentViewPoint(C2);
  auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  };
  // u and v parallel within 0.001 (the sine of their angle times the shorter length).
  auto parallel = [](const double* p, const double* q, const double* r, const double* s) {
    double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v[3] = {s[0] - r[0], s[1] - r[1], s[2] - r[2]};
    double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2], cz = u[0] * v[1] - u[1] * v[0];
    double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (nu == 0 || nv == 0) return false;
    // Dividing by both lengths leaves the plain sine, so the limit does not depend on distance.
    // For (100,0,0) and (50,0.04,0) the cross product is 4 and 4/5000 = 0.0008 passes. Opposite
    // vectors pass too.
    return std::sqrt(cx * cx + cy * cy + cz * cz) / (nu * nv) < 0.001;
  };
  if (!(dist(A1, C1) > 0) || !(dist(A2, C2) > 0)) return false;
  // Tests that C1 lies on the line through A1 and C2. Points closer than 0.001 are left out, since
  // so short a vector gives no dependable direction.
  if (dist(A1, C2) > 0.001 && dist(A1, C1) > 0.001 && dist(C1, C2) > 0.001 && !parallel(C1, C2, A1, C2))
    return false;
  if (dist(A1, C2) > 0.001 && dist(A1, A2) > 0.001 && dist(A2, C2) > 0.001 && !parallel(A2, C2, A1, C2))
    return false;
  for (int i = 0; i < 3; ++i) {
    double a = depthRepeat.start.dir[i], b = o.depthRepeat.start.dir[i];
    // Unsigned comparison lets machinings working from opposite sides match, such as (0,0,1) and
    // (0,0,-1).
    if (!signedDirections) a = std::fabs(a), b = std::fabs(b);
    if (!RealEqual(4, a, b)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- lists of machinings

int AppendObArray(CCutArray& target, const CCutArray& source) {
  target.insert(target.end(), source.begin(), source.end());
  return static_cast<int>(source.size());
}

// Bubble sort with the x values fetched once and swapped along with their cuts. For x of 30, 10,
// 20 the first pass gives 10, 20, 30 and the second finds nothing to swap and stops. The base
// point of every cut must exist.
void SortCutsByX(CCutArray& cuts) {
  std::vector<double> x;
  for (QCut* c : cuts) x.push_back(c->NewBasePnt3d()->x);
  for (size_t pass = 0; pass + 1 < cuts.size(); ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < cuts.size() - pass; ++i)
      if (x[i] > x[i + 1]) {
        std::swap(x[i], x[i + 1]);
        std::swap(cuts[i], cuts[i + 1]);
        swapped = true;
      }
    if (!swapped) break;
  }
}

// target is emptied first, so it must not be the same array as source.
void FilterCutsByProbing(CCutArray& target, const CCutArray& source, bool probing) {
  target.clear();
  for (QCut* c : source)
    if (c->IsProbing() == probing) target.push_back(c);
}

// Each entry of values removes one occurrence: taking [a] from [a,b,a] leaves [b,a]. Values not
// found are ignored.
void RemoveValuesFromList(CCutArray& cuts, const CCutArray& values) {
  for (QCut* v : values) {
    auto it = std::find(cuts.begin(), cuts.end(), v);
    if (it != cuts.end()) cuts.erase(it);
  }
}

// Keeps the order and any duplicates of the entries that remain; an empty values list empties the
// list.
void RetainCutsInList(std::vector<int32_t>& list, const std::vector<int32_t>& values) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](int32_t v) { return std::find(values.begin(), values.end(), v) == values.end(); }),
             list.end());
}

void RetainCutsInArray(CCutArray& cuts, const CCutArray& other) {
  cuts.erase(std::remove_if(cuts.begin(), cuts.end(),
                            [&](QCut* c) { return std::find(other.begin(), other.end(), c) == other.end(); }),
             cuts.end());
}

int IndexOfValue(const std::vector<int32_t>& values, int32_t value) {
  auto it = std::find(values.begin(), values.end(), value);
  return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

// Returns the first object whose guid1 has the same 16 bytes in memory, skipping null entries, or
// null when none matches.
CyberSpace* FindByGuid(const std::vector<CyberSpace*>& objects, const uint8_t guid[16]) {
  for (CyberSpace* o : objects)
    if (o && std::memcmp(&o->guid1, guid, 16) == 0) return o;
  return nullptr;
}
