/*
 * Turns a start, step, count and end into a row of positions and walks along it.
 * FirstRepetitionPnt3d must come first: it computes first, last, step and count, returns the first
 * position and leaves index at 1, or at 0 when there is no further one. NextRepetitionPnt3d then
 * reads those fields, returns one position per call and sets index to 0 after the last, from where
 * it returns null. Row values are distances along the start member's direction, measured from its
 * reference.
 */
#include "multivector.h"

#include <cmath>
#include <cstdio>

#include "cam_param.h"
#include "model_env.h"
#include "model_math.h"
#include "platform/text.h"
#include "points.h"
#include "qbar.h"


MultiVector::MultiVector(QBar* bar_)
    : CyberSpace(bar_), start(bar_), stepV(bar_), countV(bar_), endV(bar_) {
  start.container = stepV.container = countV.container = endV.container = this;
}

Vector& MultiVector::Member(int part) {
  switch (part) {
    case 1: return stepV;
    case 2: return countV;
    case 3: return endV;
    default: return start;
  }
}
const Vector& MultiVector::Member(int part) const {
  return const_cast<MultiVector*>(this)->Member(part);
}

// The mode and the computed row keep their values; index 0 makes NextRepetitionPnt3d return null
// until the row is computed again.
void MultiVector::Reset() {
  index = 0;
  start.Reset();
  stepV.Reset();
  countV.Reset();
  endV.Reset();
  minCount = maxCount = 0;
}

void MultiVector::SetBar(QBar* b) {
  bar = b;
  for (int i = 0; i < 4; ++i) Member(i).SetBar(b);
}

int MultiVector::GetReferenceCount() const {
  int n = 0;
  for (int i = 0; i < 4; ++i) n += Member(i).GetReferenceCount();
  return n;
}

CyberSpace* MultiVector::GetReferenceAt(int i) const {
  for (int k = 0; k < 4; ++k) {
    int c = Member(k).GetReferenceCount();
    if (i < c) return Member(k).GetReferenceAt(i);
    i -= c;
  }
  return nullptr;
}

int MultiVector::RotateInSection(double angleDeg, double cz, double cy, int mirror) {
  start.RotateInSection(angleDeg, cz, cy, mirror);
  endV.RotateInSection(angleDeg, cz, cy, mirror);
  return 1;
}

int MultiVector::GetMode() const {
  switch (mode) {
    case -1: return -1;
    case 0: return 0;
    // 4 and 5 are derived here from the step flags; a stored 4 or 5 reports -1. With both flags
    // the maximum step wins, as in ComputeRow.
    case 1:
      if (stepV.flags & MV_STEP_MAX) return 5;
      if (stepV.flags & MV_STEP_MIN) return 4;
      return 1;
    case 2: return 2;
    case 3: return 3;
    case 6: return 6;
    default: return -1;
  }
}

const char* MultiVector::GetModeText(int m) {
  switch (m) {
    case -1: return "IDS_NON_POSIZIONATO";
    case 0: return "IDS_SINGOLO";
    case 1: return "IDS_INI_STEP_FINE";
    case 4: return "IDS_INI_STEP_MIN_FINE";
    case 5: return "IDS_INI_STEP_MAX_FINE";
    case 2: return "IDS_INI_NUM_FINE";
    case 3: return "IDS_INI_STEP_NUM";
    case 6: return "IDS_PARAM_VALUE_LIST";
    default: return "???";
  }
}

// Gives what must be added to the end value, measured from the end's own reference, to measure it
// from the start's. With references at x = 100 and x = 1000 and direction (1, 0, 0) it is 900, so
// an end value of -50 becomes 850.
double MultiVector::ReferenceCorrection() const {
  const double* d = start.dir;
  if (start.GetReference() && endV.GetReference()) {
    auto ps = start.NewReferencePnt3d(), pe = endV.NewReferencePnt3d();
    return (pe->x - ps->x) * d[0] + (pe->y - ps->y) * d[1] + (pe->z - ps->z) * d[2];
  }
  if (endV.GetReference()) {
    auto pe = endV.NewReferencePnt3d();
    return pe->x * d[0] + pe->y * d[1] + pe->z * d[2];
  }
  return 0;
}

void MultiVector::ComputeRow(bool correct) {
  index = 1;
  first = start.EvaluateValue(0);
  if (mode == 1) {
    step = std::fabs(stepV.EvaluateValue(0));
    last = endV.EvaluateValue(0) + (correct ? ReferenceCorrection() : 0);
    bool stepBits = (stepV.flags & (MV_STEP_MIN | MV_STEP_MAX)) != 0;
    if (RealEqual(4, first, last) || RealEqual(4, step, 0)) {
      // One position; a count left from an earlier computation would repeat it.
      index = 0;
      count = 1;
    } else {
      if (first > last) step = -step;
      double n = std::fabs((last - first) / step);
      // For 0 to 1000 by 300, n is 3.33. A plain step gives 4 positions up to 900; a maximum step
      // rounds up to 4 gaps of 250, a minimum step down to 3 gaps of 333.33.
      if (stepV.flags & (MV_STEP_MAX | MV_STEP_MIN)) {
        double k = (stepV.flags & MV_STEP_MAX) ? std::ceil(n) : std::floor(n);
        count = TruncToInt32(k + 1);
        if (k == 0)
          index = 0;
        else
          step = (last - first) / k;
      } else {
        count = TruncToInt32(std::floor(n) + 1);
      }
      if (count < 2) index = 0;
    }
    // The limits apply to step-flag rows only, and one below 1 is off. The step is then spread
    // anew: with minCount 6 the 0 to 1000 row gets 5 gaps of 200.
    if (stepBits) {
      if (minCount >= 1 && count < minCount)
        count = minCount;
      else if (maxCount >= 1 && count > maxCount)
        count = maxCount;
      // A count below 2 (also a stale one when start equals end) has no further positions.
      if (count <= 1) {
        index = 0;
      } else {
        index = 1;
        step = (last - first) / (count - 1);
      }
    }
  } else if (mode == 2) {
    // A count beyond the 32-bit range is negative, as the original's conversion made it: the
    // row then has one position.
    count = TruncToInt32(std::floor(std::fabs(countV.EvaluateValue(0))));
    last = endV.EvaluateValue(0) + (correct ? ReferenceCorrection() : 0);
    if (count <= 1)
      index = 0;
    else
      step = (last - first) / (count - 1);
  } else {  // 3
    count = TruncToInt32(std::floor(std::fabs(countV.EvaluateValue(0))));
    // Unlike mode 1 the step keeps its sign: first 100, step -20 and count 3 end at 60.
    step = stepV.EvaluateValue(0);
    if (count >= 2)
      last = first + (count - 1) * step;
    else
      index = 0;
  }
}

void MultiVector::Recompute() { FirstRepetitionPnt3d(); }

std::unique_ptr<Pnt3d> MultiVector::FirstRepetitionPnt3d() {
  if (mode == -1) {
    first = last = step = 0;
    count = index = 0;
    return nullptr;
  }
  if (mode == 6) {
    index = 1;
    return start.NewPnt3d();
  }
  if (mode < 1 || mode > 3) {
    index = 0;
    return start.NewPnt3d();
  }
  ComputeRow(true);
  // A single position goes halfway between the ends, always in mode 2 and otherwise only with
  // MV_SINGLE_AT_MID: 0 to 1000 gives 500.
  bool mid = (mode == 2 && count == 1) || (count == 1 && (stepV.flags & MV_SINGLE_AT_MID));
  if (mid) {
    double m = (first + last) / 2;
    if (stepV.flags & MV_SINGLE_AT_MID) first = m;
    auto p = start.NewReferencePnt3d();
    p->x += m * start.dir[0];
    p->y += m * start.dir[1];
    p->z += m * start.dir[2];
    return p;
  }
  return start.NewPnt3d();
}

std::unique_ptr<Pnt3d> MultiVector::NextRepetitionPnt3d() {
  auto p = start.NewReferencePnt3d();
  double s = 1;
  // In symmetry modes 1 and 5 a reference past the middle runs backwards, in x only: on length
  // 6000 from x = 6000, a value of 100 along x gives 5900.
  if (bar && (bar->symmetryMode == 1 || bar->symmetryMode == 5) && p->x > bar->length * 0.5) s = -1;
  if (mode == -1 || index < 1) {
    index = 0;
    return nullptr;
  }
  const double* d = start.dir;
  if (mode == 6) {
    double e = start.EvaluateValue(index);
    p->x += s * e * d[0];
    p->y += e * d[1];
    p->z += e * d[2];
    ++index;
    // -1 ends the walk after this position when no parameter is found. A list of three values
    // gives 2, so elements 1 and 2 are returned and index then becomes 0.
    int lastElement = -1;
    if (bar && start.IsParameterMode() && CAMParam::CompileParams(bar->params)) {
      if (const auto* prm = CAMParam::FindParameterById(bar->params.Parameters, start.paramId))
        lastElement = prm->ContentType == 1 ? static_cast<int>(prm->Values.size()) - 1 : 0;
    }
    if (index > lastElement) index = 0;
    return p;
  }
  // Computed from index rather than summed up, so rounding errors do not add up along the row.
  double v = first + step * index;
  ++index;
  if (index >= count) index = 0;
  // A value outside the span ends the walk, but this position is still returned.
  if (last > first ? (v < first || v > last) : last < first ? (v < last || v > first) : false)
    index = 0;
  p->x += s * v * d[0];
  p->y += v * d[1];
  p->z += v * d[2];
  return p;
}

std::unique_ptr<Pnt3d> MultiVector::LastRepetitionPnt3d() {
  if (mode == 0) return start.NewPnt3d();
  if (mode == -1) return nullptr;
  if (mode >= 1 && mode <= 3) {
    if (count == 0) return nullptr;
    // Goes back to the first position because it may lie at the middle; this also restarts the
    // walk.
    if (count == 1) return FirstRepetitionPnt3d();
    // Measured like the walk: from the start member's reference.
    auto p = start.NewReferencePnt3d();
    p->x += last * start.dir[0];
    p->y += last * start.dir[1];
    p->z += last * start.dir[2];
    return p;
  }
  return start.NewPnt3d();
}

int MultiVector::GetCurrentRepetitionIndex() const {
  if (mode <= 0) return 0;
  // index already names the next position, and 0 after the last means count: with count 4 the
  // result runs from 0 after the first call to 3 after the last.
  int n = index ? index : count;
  return n - 1 < 0 ? 0 : n - 1;
}

std::string MultiVector::GetVectorText(int part) const {
  switch (part) {
    case 0: return start.GetText(true);
    case 1: return stepV.GetText(true);
    case 2: return countV.GetText(false);
    case 3: return endV.GetText(true);
    default: return {};
  }
}

int MultiVector::SetVectorFromText(int part, const std::string& text) {
  if (part == 4) {
    int r = start.SetFromText(text, false);
    mode = 6;
    return r;
  }
  if (part < 0 || part > 3) return 1;
  Vector& v = Member(part);
  int r = v.SetFromText(text, false);
  if (part > 0) v.flags &= ~VEC_UNPOSITIONED;
  return r;
}

std::string MultiVector::GetDescription() const {
  std::string t;
  if (mode == 0) {
    t = start.GetText(false);
  } else {
    t = ModelMessage("101") + " " + start.GetText(false);
    if (mode != 6) {
      std::string e = endV.GetText(false);
      if (e != "0") t += " " + ModelMessage("104") + " " + e;
    }
    // By the stored mode: a row with a step bit is stored as mode 1 and described as such.
    switch (mode) {
      case 1: t += platform::Format(" %s:%g", ModelMessage("102").c_str(), stepV.offset); break;
      case 2:
        t += platform::Format(" %s%d", ModelMessage("103").c_str(), TruncToInt32(countV.offset));
        break;
      case 3:
        t += platform::Format(" %s:%g x %d", ModelMessage("102").c_str(), stepV.offset,
                              TruncToInt32(countV.offset));
        break;
      case 4: t += platform::Format(" StepMin:%g", stepV.offset); break;
      case 5: t += platform::Format(" StepMax:%g", stepV.offset); break;
      default: break;
    }
  }
  if (t.size() > 256) t.resize(256);
  return t;
}

// The section counterpart of FirstRepetitionPnt3d: the end value is taken without the reference
// correction, first stays unchanged at a middle position, and a value list counts as one position.
std::unique_ptr<QPoint2d> MultiVector::FirstRepetitionQPoint2d() {
  if (mode == -1) {
    first = last = step = 0;
    count = index = 0;
    return nullptr;
  }
  if (mode < 1 || mode > 3) {
    index = 0;
    return start.NewQPoint2d();
  }
  ComputeRow(false);
  bool mid = (mode == 2 && count == 1) || (count == 1 && (stepV.flags & MV_SINGLE_AT_MID));
  if (mid) {
    double m = (first + last) / 2;
    auto p = start.NewReferenceQPoint2d();
    if (!p) return nullptr;
    p->zf.value += m * start.dir[0];
    p->yf.value += m * start.dir[1];
    return p;
  }
  return start.NewQPoint2d();
}

bool MultiVector::IsEqual(const MultiVector& o) const {
  auto s1 = start.NewReferenceQPoint3d(), s2 = o.start.NewReferenceQPoint3d();
  auto e1 = endV.NewReferenceQPoint3d(), e2 = o.endV.NewReferenceQPoint3d();
  auto eq = [](const QPoint3d* a, const QPoint3d* b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    // The two points are new objects of possibly different bars: compare their values.
    return a->x == b->x && a->y == b->y && a->z == b->z && a->flags == b->flags;
  };
  bool ok = bar == o.bar && flags == o.flags;
  ok = start.IsEqual(o.start) && eq(s1.get(), s2.get()) && ok;
  ok = endV.IsEqual(o.endV) && eq(e1.get(), e2.get()) && ok;
  ok = stepV.IsEqual(o.stepV) && countV.IsEqual(o.countV) && ok;
  // The computed row (count, index, first, last, step) is left out, so the progress of a walk does
  // not affect equality.
  ok = minCount == o.minCount && maxCount == o.maxCount && mode == o.mode && ok;
  return ok;
}

void MultiVector::CopyFrom(const MultiVector& o) {
  for (int i = 0; i < 4; ++i) {
    Member(i).CopyFrom(o.Member(i));
    Member(i).flags = o.Member(i).flags;
  }
  // The row and index come along, so the copy goes on walking where the other object stands.
  bar = o.bar;
  mode = o.mode;
  count = o.count;
  index = o.index;
  first = o.first;
  last = o.last;
  step = o.step;
  minCount = o.minCount;
  maxCount = o.maxCount;
}
