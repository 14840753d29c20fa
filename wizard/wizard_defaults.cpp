/*
 * Supplies the starting depth and placement of a new machining. PrepareNewMachining copies head
 * angles and side from the document and fills in a depth that is still unset. RememberPlacement
 * keeps a copy of a committed cut in the document, with one switch for each group of values, and
 * ApplyLastPlacement copies those groups into the next cut. The memory holds for one bar and one
 * working side, and a group is taken over only while the bar still has the objects it refers to.
 */
#include "wizard/wizard_defaults.h"

#include <algorithm>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/points.h"
#include "model/qprofile_base.h"

namespace wizard {

DepthDefaults StandardDepth() {
  // One nonzero setting is enough for all three to be used, zeros included; three zeros count as
  // not set.
  if (cpdata && (cpdata->StdDa != 0 || cpdata->StdA != 0 || cpdata->StdDis != 0))
    return {cpdata->StdDa, cpdata->StdA, cpdata->StdDis};
  const bool inches = cpdata && cpdata->Units;
  // The values are millimetres in both cases: 2.54, -5.08 and 10.16 are 0.1, -0.2 and 0.4 inch.
  return inches ? DepthDefaults{2.54, -5.08, 10.16} : DepthDefaults{3.0, -5.0, 10.0};
}

namespace {
// Makes the value absolute: the fraction 0/1 adds nothing, and the vector counts as positioned
// from now on.
void SetLevel(Vector& v, double value) {
  v.offset = value;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~VEC_UNPOSITIONED;
}
}  // namespace

void SetDepthLevels(MultiVector& z, double start, int count, double end) {
  z.mode = 2;
  SetLevel(z.start, start);
  SetLevel(z.countV, count);
  SetLevel(z.endV, end);
  // The positions follow from mode, start, count and end, so they are computed after all four are
  // set.
  z.Recompute();
}

void ResetDepth(QCut& cut) {
  cut.depthRepeat.Reset();
  const DepthDefaults d = StandardDepth();
  // A blade gets a single position at 0, while other tools need two positions, start and end, to
  // make one pass.
  if (cut.IsBlade()) SetDepthLevels(cut.depthRepeat, 0, 1, 0);
  else SetDepthLevels(cut.depthRepeat, d.start, 2, d.end);
  cut.clearance = d.disengage;
}

void PrepareNewMachining(CCAMDoc& doc, QCut& cut) {
  cut.alpha = doc.m_head.angle1;
  cut.beta = doc.m_head.angle2;
  cut.sideCode = doc.m_currentBar->defaultSide;
  // A depth already taken over by ApplyLastPlacement stays; only mode -1 gets the standard one.
  if (cut.depthRepeat.mode == -1) ResetDepth(cut);
  cut.EvaluateLav(0);
  cut.UpdateAxisDirections(false);
}

namespace {

int FirstBarSide(const CCAMDoc& doc) { return doc.m_vBar.empty() ? -1 : doc.m_vBar.front()->defaultSide; }

// A reference the piece still holds: one of its objects or a reference point of its profile
// (the remembered copy may outlive what it referred to).
bool Held(const QBar& bar, const CyberSpace* reference) {
  // No reference at all counts as held, since such a vector depends on nothing that could be gone.
  if (!reference) return true;
  if (std::find(bar.objects.begin(), bar.objects.end(), reference) != bar.objects.end()) return true;
  for (int k = 1; k <= 8 && bar.profile; ++k)
    if (bar.profile->GetReferencePoint(k) == reference) return true;
  return false;
}
// One lost reference among the four members refuses the whole repetition.
bool Held(const QBar& bar, const MultiVector& r) {
  for (int i = 0; i < 4; ++i)
    if (!Held(bar, r.Member(i).reference)) return false;
  return true;
}

void CopyOffset(Vector& to, const Vector& from) {
  to.CopyFrom(from);
  // The flags are assigned on their own so that they match the source whatever CopyFrom does with
  // them.
  to.flags = from.flags;
}

}  // namespace

void RememberPlacement(CCAMDoc& doc, const QCut& cut) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return;
  auto& last = doc.m_lastPlacement;
  // Another bar or side starts the memory afresh, which also clears the x, y, w, h and z switches.
  if (!last.cut || last.bar != bar || last.side != bar->defaultSide) {
    last = CCAMDoc::LastPlacement{};
    last.bar = bar;
    last.side = bar->defaultSide;
    last.cut = std::make_shared<QCut>(bar, cut, CutCopy::Undo);
  }
  QCut& kept = *last.cut;
  // A group that is not positioned in this cut is skipped, so the one remembered from an earlier
  // cut stays valid.
  if (cut.position.mode != -1) kept.position.CopyFrom(cut.position), last.x = true;
  if (cut.sectionRepeat.mode != -1) kept.sectionRepeat.CopyFrom(cut.sectionRepeat), last.y = true;
  CopyOffset(kept.offsetW, cut.offsetW);
  CopyOffset(kept.offsetH, cut.offsetH);
  last.w = last.h = true;
  kept.profilePointIndex = cut.profilePointIndex;
  if (cut.depthRepeat.mode != -1 && !(cut.cutFlags & 0x1) && !cut.IsProbing()) {
    kept.depthRepeat.CopyFrom(cut.depthRepeat);
    kept.clearance = cut.clearance;
    kept.depthLevelCount = cut.depthLevelCount;
    std::copy(std::begin(cut.depthLevels), std::end(cut.depthLevels), std::begin(kept.depthLevels));
    last.z = true;
  }
}

void ApplyLastPlacement(CCAMDoc& doc, QCut& cut) {
  const auto& last = doc.m_lastPlacement;
  const QBar* bar = doc.m_currentBar;
  if (!last.cut || !bar || last.bar != bar || last.side != FirstBarSide(doc)) return;
  const QCut& kept = *last.cut;
  if (last.x && Held(*bar, kept.position)) cut.position.CopyFrom(kept.position);
  if (last.w && Held(*bar, kept.offsetW.reference)) CopyOffset(cut.offsetW, kept.offsetW);
  if (last.h && Held(*bar, kept.offsetH.reference)) CopyOffset(cut.offsetH, kept.offsetH);
  cut.profilePointIndex = kept.profilePointIndex;
  if (last.y && !(cut.cutFlags & CUT_CUTOFF)) {
    // Only how the Y positions repeat; their values are the new machining's.
    cut.sectionRepeat.mode = kept.sectionRepeat.mode;
    cut.sectionRepeat.Reset();
  }
  if (last.z && Held(*bar, kept.depthRepeat)) {
    cut.depthRepeat.CopyFrom(kept.depthRepeat);
    cut.clearance = kept.clearance;
    cut.depthLevelCount = kept.depthLevelCount;
    std::copy(std::begin(kept.depthLevels), std::end(kept.depthLevels), std::begin(cut.depthLevels));
    // Mode 0 is turned into -1, which makes PrepareNewMachining and DepthPage::Load replace the
    // depth with the standard one.
    if (cut.depthRepeat.mode == 0) cut.depthRepeat.mode = -1;
  }
}

}  // namespace wizard
