/*
 * Supplies simplified holder shapes and heights for the head, tells whether several selected
 * machinings may change tool together, and writes a chosen tool into a machining. The selection
 * check gathers the reference angles, the blade family and the smallest permitted diameter, and
 * gives a refusal as a message key. Both forms of assignment overwrite the first tool slot and the
 * speeds, and leave the machining with one tool.
 */
#include "machine/tool_choice.h"

#include <cmath>
#include <numbers>

#include "ldt/qutensile.h"
#include "model/qcut.h"

namespace machine {

namespace {

// The corners lie on radius r, so the middle of each flat is only about 0.924 r from the axis. A
// flat is two triangles sharing a diagonal, and the ends at z0 and z1 stay open.
void AddOctagonalSide(CollisionObject& m, double r, double z0, double z1) {
  for (int a = 0; a < 360; a += 45) {
    const double t0 = a * std::numbers::pi / 180, t1 = (a + 45) * std::numbers::pi / 180;
    const auto x0 = static_cast<float>(r * std::cos(t0)), y0 = static_cast<float>(r * std::sin(t0));
    const auto x1 = static_cast<float>(r * std::cos(t1)), y1 = static_cast<float>(r * std::sin(t1));
    const auto Z0 = static_cast<float>(z0), Z1 = static_cast<float>(z1);
    m.AddTriangle(x0, y0, Z0, x1, y1, Z0, x1, y1, Z1);
    m.AddTriangle(x0, y0, Z0, x1, y1, Z1, x0, y0, Z1);
  }
}

void SetSection(QCut& cut, const QUtensile& tool, int section, const ToolTechnology& t) {
  ToolEntry& e = cut.tools[0];
  e.name = tool.name.substr(0, 40);
  e.index = static_cast<int16_t>(section);
  cut.toolCount = 1;
  cut.noToolFlag = 0;
  cut.speedRot = t.spindleSpeed;
  cut.speedAsp = t.feed;
  cut.speedSfond = t.plungeFeed;
  cut.freqRefr = t.coolingFrequency;
  cut.freqRefrFlag = t.frequencyFlag;
}

}  // namespace

std::unique_ptr<CollisionObject> BuildHolderModel(const QUtensile& tool) {
  if (tool.sectionCount < 1) return nullptr;
  std::unique_ptr<CollisionObject> m(CreateCollisionObject(false));
  if (!m) return nullptr;
  const int h = tool.sectionCount - 1;
  const double dh = tool.diameters[h] + 0.5, lh = tool.lengths[h];
  const double d2 = tool.holder2Diameter + 0.5, l2 = tool.holder2Length;
  AddOctagonalSide(*m, dh / 2, 0, lh);
  if (tool.holder2Diameter > 0 && l2 > 0) AddOctagonalSide(*m, d2 / 2, lh, lh + l2);
  m->Finalize();
  return m;
}

// The last section's length counts here, as in the holder model. Lengths 40 and 30 with a lift of
// 5 give 75; without a tool, type 3 and the same lift give 25.
double HolderHeight(const QUtensile* tool, int type, double lift) {
  if (tool && tool->sectionCount >= 1) {
    const int h = tool->sectionCount - 1;
    return tool->lengths[h] + lift + tool->holder2Length;
  }
  switch (type) {
    case 2: return lift + 10;
    case 3: return lift + 20;
    case 4: return lift + 26;
    case 5: return lift + 15;
    case 6: return lift + 26;
    default: return lift + 16;
  }
}

double SpindleNoseHeight(int type) {
  switch (type) {
    case 1: return 16;
    case 3: return 20;
    case 4:
    case 6: return 26;
    default: return 0;
  }
}

ToolChangeSelection CheckToolChangeSelection(const std::vector<CyberSpace*>& selection,
                                             int numHeads, int idMachine) {
  ToolChangeSelection r;
  bool all = !selection.empty();
  for (CyberSpace* o : selection) {
    if (!o || o->GetType() != OT_QCUT) {
      all = false;
      break;
    }
    const auto* c = static_cast<const QCut*>(o);
    // Angles are compared with the first machining, not the previous one: alphas 0, 0.08 and 0.16
    // make the third differ.
    if (r.direction < 0) {
      r.angle1 = c->alpha;
      r.angle2 = c->beta;
      r.direction = 0;
    } else if (std::fabs(c->alpha - r.angle1) > 0.1 || std::fabs(c->beta - r.angle2) > 0.1) {
      r.direction = 1;
    }
    if (r.family == 0 && (c->Lav.kind == 6 || c->Lav.kind == 7)) r.family = 3;
    if (c->IsBlade() != (r.family == 3)) {
      all = false;
      break;
    }
    if (c->Lav.maxDrill < r.minDiameter) r.minDiameter = c->Lav.maxDrill;
  }
  // The direction message wins when both reasons apply.
  if (numHeads > 0 && idMachine != 7 && idMachine != 16 && r.direction != 0)
    r.errorKey = "IDS_CAMBIOUT_MULT_NONPOSS_DIR_DIVERSE";
  else if (!all)
    r.errorKey = "IDS_CAMBIOUT_MULT_NONPOSS_LAV_SELEZIONATE";
  return r;
}

void AssignTool(QCut& cut, QUtensile& tool, int section, const ToolTechnology& t) {
  SetSection(cut, tool, section, t);
  ToolEntry& e = cut.tools[0];
  e.length = tool.totalLength;
  // A section outside the array gives diameter 0, while the entry keeps the index itself.
  e.diameter = section >= 0 && section < QUtensile::kMaxSections ? tool.diameters[section] : 0;
  e.onHolder = tool.angleHead != "None" ? 1 : 0;
  ++tool.useCount;
}

void AssignToolPartial(QCut& cut, const QUtensile& tool, int section, const ToolTechnology& t) {
  SetSection(cut, tool, section, t);
}

}  // namespace machine
