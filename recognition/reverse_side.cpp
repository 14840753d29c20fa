#include "recognition/reverse_side.h"

#include <algorithm>
#include <cmath>

#include "model/model_env.h"
#include "model/qcut.h"
#include "platform/reals.h"
#include "platform/text.h"

namespace recognition {

namespace {

double Opposite(double angle) { return std::fmod(angle + 180, 360); }

bool IsZeroOrHalfTurn(double angle) { return angle == 0 || angle == 180; }

// The LAV's own angle parameter, or null.
LavParam* LavAngle(QCut& cut) {
  if (!cut.Lav.params) return nullptr;
  for (int i = 0; i < cut.Lav.paramCount; ++i)
    if (platform::EqualsNoCase((*cut.Lav.params)[i].name, "ALPHALAV")) return &(*cut.Lav.params)[i];
  return nullptr;
}

void SetLavAngle(QCut& cut, LavParam& p, double value) {
  p.value = value;
  const auto i = static_cast<int>(&p - cut.Lav.params->data());
  if (i < cut.Lav.valueCount) cut.Lav.values[i] = value;
}

void MoveBy(Vector& v, const double d[3]) {
  v.offset += d[0] * v.dir[0] + d[1] * v.dir[1] + d[2] * v.dir[2];
}

// Machines that work the bar from its two long sides keep a tool for each: a machining turned
// to one of them takes that side's tool when it is allowed and fits the machining, else none.
void ChooseSideTool(QCut& cut, const ReverseSettings& engine) {
  const bool operatorSide = platform::RealEqual(4, cut.alpha, 0);
  if (!operatorSide && !platform::RealEqual(4, cut.alpha, 180)) return;
  const std::string& tool = operatorSide ? engine.operatorSideTool : engine.machineSideTool;
  const bool listed = std::any_of(engine.toolList.begin(), engine.toolList.end(),
                                  [&](const std::string& t) { return platform::EqualsNoCase(t, tool); });
  double diameter = 0, length = 0;
  bool holder = false;
  const ModelTools* tools = ModelEnv::Get().tools;
  if (!tool.empty() && listed && tools && tools->FindTool(tool, diameter, length, holder) &&
      platform::RealLessOrEqual(4, diameter, cut.Lav.maxDrill) && cut.SetToolByName(tool) == 1)
    return;
  cut.noToolFlag = 1;
}

}  // namespace

int ReverseCutSide(QCut& cut, const ReverseSettings& engine, int) {
  LavParam* angle = LavAngle(cut);
  if (cut.IsBlade()) {
    if (!IsZeroOrHalfTurn(cut.alpha)) return 0;
    cut.alpha = Opposite(cut.alpha);
    if (angle && IsZeroOrHalfTurn(angle->value)) SetLavAngle(cut, *angle, Opposite(angle->value));
    cut.UpdateAxisDirections(false);
    return 1;
  }
  if (cut.Lav.kind == 0) return 0;  // shape machinings follow the profile
  // The machining now starts where it ended: its point moves along its direction.
  const double* dir = cut.depthRepeat.start.dir;
  const double along = cut.depthRepeat.endV.offset - engine.startDepth;
  const double shift[3] = {dir[0] * along, dir[1] * along, dir[2] * along};
  MoveBy(cut.position.start, shift);
  MoveBy(cut.offsetH, shift);
  MoveBy(cut.offsetW, shift);
  cut.alpha = Opposite(cut.alpha);
  if (angle && cut.Lav.kind >= 2 && cut.Lav.kind <= 5) {
    SetLavAngle(cut, *angle, -angle->value);
  } else if (angle && cut.Lav.kind == 31) {
    const double sweep = cut.Lav.paramCount > 2 ? (*cut.Lav.params)[2].value : 0;
    SetLavAngle(cut, *angle, 180 - angle->value - sweep);
  }
  cut.UpdateAxisDirections(false);
  cut.EvaluateLav(0);
  if (engine.machineType == 4 || engine.machineType == 5 || engine.machineType == 8) ChooseSideTool(cut, engine);
  return 1;
}

}  // namespace recognition
