#include "wizard/wizard_defaults.h"

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace wizard {

DepthDefaults StandardDepth() {
  if (cpdata && (cpdata->StdDa != 0 || cpdata->StdA != 0 || cpdata->StdDis != 0))
    return {cpdata->StdDa, cpdata->StdA, cpdata->StdDis};
  const bool inches = cpdata && cpdata->Units;
  return inches ? DepthDefaults{2.54, -5.08, 10.16} : DepthDefaults{3.0, -5.0, 10.0};
}

namespace {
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
  z.Recompute();
}

void ResetDepth(QCut& cut) {
  cut.depthRepeat.Reset();
  const DepthDefaults d = StandardDepth();
  if (cut.IsBlade()) SetDepthLevels(cut.depthRepeat, 0, 1, 0);
  else SetDepthLevels(cut.depthRepeat, d.start, 2, d.end);
  cut.clearance = d.disengage;
}

void PrepareNewMachining(CCAMDoc& doc, QCut& cut) {
  cut.alpha = doc.m_head.angle1;
  cut.beta = doc.m_head.angle2;
  cut.sideCode = doc.m_currentBar->defaultSide;
  if (cut.depthRepeat.mode == -1) ResetDepth(cut);
  cut.EvaluateLav(0);
  cut.UpdateAxisDirections(false);
}

}  // namespace wizard
