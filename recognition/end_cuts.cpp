/*
 * Turns the end faces of a bar into machinings: blade cuts in the plane of a face, or slots milled
 * along it. A blade builder takes head angles from the face normal, finds the run's blade, places
 * a new cut, evaluates its macro and stages it through StageUnlessEqual. NewBlade stores the plane
 * normal in the cut, and MarkDuplicateCuts reads it back once cuts are staged. Until staging the
 * builders own their cuts through unique_ptr, so an early return frees them. EndCutAngles is
 * separate: AddFace gathers angles and counters face by face, and Finish must follow the last
 * face.
 */
#include "recognition/end_cuts.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/feature_machinings.h"
#include "recognition/recognition_run.h"
#include "recognition/reverse_side.h"
#include "platform/numbers.h"

namespace recognition {

namespace {

// The four bits of cutFlags that name an open side, 0x10 to 0x80. The builders clear them together
// before at most one is set again.
constexpr uint32_t kOpenSideBits = 0xF0;
constexpr uint32_t kBladeUnderBits = 0x0C;

// Lets a normal's component that is only rounding noise count as zero, so an upright face is not
// taken for a tilted one.
bool Zero4(double v) { return EqualAt(v, 0, 4); }

// Blade thickness and usable radius of a blade tool; a custom radius above 0 replaces the one
// of its sections.
void BladeSizes(const QUtensile& t, double custom, double& thickness, double& usableRadius) {
  // The thickness is the length of the first section when that section cuts, else 3.
  thickness = t.sectionCount > 0 && t.sectionKinds[0] == QUtensile::kCutting ? t.lengths[0] : 3;
  const int n = t.sectionCount;
  // With sections of diameter 500, 120 and 80 the radius is 0.5 * (500 - 120) = 190. A single
  // section gives half its diameter, and no section gives 0.
  usableRadius = n >= 2 ? 0.5 * (t.diameters[0] - t.diameters[n - 2]) : 0.5 * (n > 0 ? t.diameters[0] : 0);
  if (custom > 0) usableRadius = custom;
}

// Places the cut's base point at the solid point p (the piece point (x, z, -y)).
void PlaceAt(QCut& cut, const gp_Pnt& p) {
  // The solid's y runs negative across the width, hence the sign change: the point (10, -20, 30)
  // gives position 10, height 30 and width 20. SolidPointOf must stay the exact inverse.
  cut.position.mode = 0;
  cut.position.start.offset = p.X();
  cut.offsetH.offset = p.Z();
  cut.offsetW.offset = -p.Y();
  cut.sectionRepeat.mode = 0;
}

// The solid point of a cut placed by PlaceAt.
gp_Pnt SolidPointOf(const QCut& cut) {
  return gp_Pnt(cut.position.start.offset, -cut.offsetW.offset, cut.offsetH.offset);
}

// An index beyond the macro's parameters, or a cut without any, is skipped silently, and Param
// reads 0 in the same cases.
void SetParam(QCut& cut, int i, double v) {
  if (cut.Lav.params && i < cut.Lav.paramCount) (*cut.Lav.params)[i].value = v;
}
double Param(const QCut& cut, int i) {
  return cut.Lav.params && i < cut.Lav.paramCount ? (*cut.Lav.params)[i].value : 0;
}

// The head angles a machine of this kind and capability works at.
bool AnglesAccepted(RecognitionRun& run, int machineId, double b, double c) {
  // Machine 1 is judged on B alone: C plays no part, and the capability setting is not consulted.
  if (machineId == 1) return EqualAt(b, 0, 3) || EqualAt(b, 180, 3);
  if (run.options.recog.MachiningDirectionCapability >= 5) return true;
  // These comparisons are exact, unlike the ones for machine 1. Any B passes with C at 0, but with
  // C at 90 or -90 only a B of 0 or 180 does.
  if (c == 0 || (std::fabs(c) == 90 && (b == 0 || b == 180))) return true;
  // Told once per run; the other refused faces go to the log.
  run.WarnOnce("IDS_WORK_ANGLE_NOT_ENABLED");
  run.Trace("BLADE CUT REFUSED: B " + std::to_string(b) + " C " + std::to_string(c));
  return false;
}

// Turns B into the half turn the blade works in; each shift of 180 mirrors P3.
void NormalizeBladeB(double& b, double& p3) {
  // B = -30 with P3 = 0 becomes 150 and 180; B = 200 with P3 = 0 becomes 20 and 180. Each line
  // shifts once, so B has to arrive between -180 and 360.
  if (b < 0) b += 180, p3 = 180 - p3;
  if (b > 180) b -= 180, p3 = 180 - p3;
}

// Stages the cut unless an equal one is already there; 1 in both cases.
int StageUnlessEqual(RecognitionRun& run, std::unique_ptr<QCut> cut) {
  // An equal cut counts as success, and the new one is freed when the pointer goes out of scope.
  if (FindEqualCut(run, *cut)) return 1;
  run.Stage(cut.release(), RecognisedFeature{});
  return 1;
}

// The run's blade with its thickness and usable radius; null (told once) when there is none.
const QUtensile* BladeOfRun(RecognitionRun& run, double& thickness, double& usable) {
  // FirstBladeTool passes over a blade without sections, so callers may read diameters[0] of the
  // result. On null the two sizes are left as they were.
  const QUtensile* blade = FirstBladeTool(run);
  if (!blade) {
    run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    return nullptr;
  }
  BladeSizes(*blade, run.toolLists.usableBladeRadius, thickness, usable);
  return blade;
}

// The cut module turns the blade when its rotation range does not reach C; true when it did.
bool TurnForCutModule(const EndCutSettings& s, double c, double& b) {
  // With the default range of -30 to 210, C = 40 is over, since 40 + 180 = 220, and C = -40 is
  // under. On which side a B of 0 turns to 180 depends on lunestaDx, and the opposite side turns
  // 180 back to 0. The else keeps one call from flipping B twice.
  const bool over = c + 180 > s.maxQ, under = c < s.minQ;
  const double was = b;
  if (s.lunestaDx ? (over && b == 0) : (under && b == 0)) b = 180;
  else if (s.lunestaDx ? (under && b == 180) : (over && b == 180)) b = 0;
  return b != was;
}

// A new blade cut at the head angles with the blade as its tool and the plane's normal kept for
// the test of repeated cuts.
std::unique_ptr<QCut> NewBlade(RecognitionRun& run, const QUtensile& blade, double b, double c, const gp_Dir& n) {
  auto cut = std::make_unique<QCut>(run.bar);
  cut->InitBladeCut(0);
  cut->alpha = b;
  cut->beta = c;
  cut->UpdateAxisDirections(true);
  // The fourth row holds a direction, not a corner. MarkDuplicateCuts rebuilds the cut plane from
  // it and passes over a cut whose row is zero.
  cut->bladeCorners[3][0] = n.X(), cut->bladeCorners[3][1] = n.Y(), cut->bladeCorners[3][2] = n.Z();
  cut->tools[0] = ToolEntry{};
  cut->tools[0].name = blade.name.substr(0, 40);
  cut->tools[0].diameter = blade.diameters[0];
  cut->toolCount = 1;
  cut->noToolFlag = 0;
  return cut;
}

}  // namespace

EndCutSettings EndCutSettings::FromRuntimeData() {
  EndCutSettings s;
  // Without runtime data the defaults of the struct stand, among them machine 2 and the range -30
  // to 210.
  if (!cpdata) return s;
  s.machineId = cpdata->MachineDescription.IdMachine;
  s.features = cpdata->MachineDescription.Features;
  s.lunestaDx = cpdata->MachineDescription.CutModuleIsLunestaDx;
  s.minQ = cpdata->MachineDescription.CutModuleMinQ;
  s.maxQ = cpdata->MachineDescription.CutModuleMaxQ;
  s.bladeExecDirection = cpdata->BladeExecDirection;
  s.percorso = cpdata->Percorso, s.sgrossMid = cpdata->SgrossMid, s.sgrossEnd = cpdata->SgrossEnd;
  s.approach = cpdata->StdDis;
  return s;
}

const QUtensile* FirstBladeTool(const RecognitionRun& run) {
  const QUtensile* blade = FirstBladeTool(run.toolLists);
  return blade && blade->sectionCount > 0 ? blade : nullptr;
}

int BuildBladeCuts(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir& normal, const gp_Pnt* point,
                   const gp_Dir* planeNormal) {
  // A normal without an X component belongs to a face that runs along the bar, so no end cut can
  // lie in it.
  if (!run.bar || Zero4(normal.X())) return 0;
  const EndCutSettings s = EndCutSettings::FromRuntimeData();
  const CadImportSettingsData& o = run.options.recog;
  const int vertical = Zero4(normal.Z()) ? 0 : normal.Z() > 0 ? 1 : -1;
  double b = 0, c = 0;
  GetBladeCutAngles(normal, b, c);
  // A turned blade works from its other side, so the position is corrected by the blade's
  // thickness further down and the cut counts as opened.
  const bool turned = s.machineId == 1 && TurnForCutModule(s, c, b);
  double thickness = 0, usable = 0;
  const QUtensile* blade = BladeOfRun(run, thickness, usable);
  if (!blade) return 0;

  // The cut plane and its reference point just outside the section corner y = 0, z = 0.
  gp_Pnt p0;
  gp_Dir n;
  // A point and normal from the caller replace the face's own plane; without both of them the face
  // must be planar.
  if (point && planeNormal) {
    p0 = *point, n = *planeNormal;
  } else {
    BRepAdaptor_Surface surf(face, Standard_False);
    if (surf.GetType() != GeomAbs_Plane) return 0;
    p0 = surf.Plane().Location();
    n = surf.Plane().Axis().Direction();
  }
  const double a = o.CompleteCutAddDepth;
  gp_Pnt ref;
  if (!Zero4(n.X())) {
    // Solves the plane equation for x at y = a, z = -a. With p0 = (1000, 0, 0), equal X and Y
    // components, no Z component and a = 5, x is 1000 - 5 = 995.
    const double x = p0.X() - (n.Y() * (a - p0.Y()) + n.Z() * (-a - p0.Z())) / n.X();
    ref = gp_Pnt(x, a, -a);
  } else {
    // A plane parallel to the X axis has no single x at that corner, and the division above would
    // be by zero, so a corner of the face's parameter range serves instead.
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    ref = BRepAdaptor_Surface(face).Value(u1, v1);
  }
  if (vertical == -1) ref.Translate(gp_Vec(normal) * thickness);

  std::unique_ptr<QCut> cut = NewBlade(run, *blade, b, c, n);
  PlaceAt(*cut, ref);
  // The shift goes against the X direction of the normal: a normal towards +X lowers the offset by
  // one thickness.
  if (turned) cut->position.start.offset -= thickness * std::copysign(1.0, normal.X());
  cut->forcedSide = Zero4(normal.X()) ? 0 : normal.X() < 0 ? 2 : 1;
  cut->cutFlags = (cut->cutFlags & ~kOpenSideBits) | kBladeUnderBits;
  // Feature bit 4 forces the first pass mode to 0 whatever percorso says; the default features
  // value 7 contains that bit.
  cut->passModes[0] = (s.features & 4) ? 0 : s.percorso;
  cut->passModes[1] = s.sgrossMid;
  cut->passModes[2] = s.sgrossEnd;
  cut->bladeArrowCode = s.bladeExecDirection;
  cut->clearance = s.approach;
  // The angles are tested before NormalizeBladeB, which may move B by 180 and so change the value
  // the machine's rule looks at.
  if (!AnglesAccepted(run, s.machineId, b, c)) return 0;
  double p3 = 0;
  NormalizeBladeB(b, p3);
  cut->alpha = b;
  SetParam(*cut, 2, p3);
  // The parameters stay the cut's own: the shared macro defaults are never rewritten.
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);

  // The sides of the blade's outline decide whether the blade reaches or the cut is opened.
  bool opened = turned;
  // l1 is the length of the first outline side and l2 the gap from its end to the start of the
  // third segment, which is the side between. With fewer than three segments both stay 0 and the
  // open-side decision is skipped.
  double l1 = 0, l2 = 0;
  const auto& seg = cut->segments;
  if (seg.size() >= 3) {
    l1 = std::hypot(seg[0]->ex - seg[0]->sx, seg[0]->ey - seg[0]->sy);
    l2 = std::hypot(seg[2]->sx - seg[0]->ex, seg[2]->sy - seg[0]->ey);
  }
  // For a face looking down the two lengths change places, P3 is set afresh to 0 or 180, and one
  // of the bits 0x40 and 0x20 is set by the X direction. Setting opened makes the open-side step
  // below pick from the other bit of its pair.
  if (vertical == -1) {
    p3 = normal.Y() < 0 && !Zero4(normal.Y()) ? 180 : 0;
    cut->cutFlags &= ~kBladeUnderBits;
    SetParam(*cut, 0, l2);
    SetParam(*cut, 1, l1);
    SetParam(*cut, 2, p3);
    cut->cutFlags |= normal.X() < 0 ? 0x40 : 0x20;
    cut->EvaluateLav(0);
    opened = true;
  }
  const int secondary = o.CompleteCutSecondaryOpenSide, byDefault = o.CompleteCutDefaultOpenSide;
  bool open = false;
  // When the secondary side is 3 and CutDataDontSkipCutCration is 1, the whole test is left out
  // and the cut is staged without an open side.
  if (seg.size() >= 3 && !(secondary == 3 && o.CutDataDontSkipCutCration == 1)) {
    // On machine 1, or with a default open side other than 0, the blade is not counted as reaching
    // whatever its radius, so the cut is opened or refused.
    const bool reaches = s.machineId != 1 && byDefault == 0 && (usable >= l1 || usable <= l2);
    // A cut that would need an open side is not made when the secondary side forbids opening.
    if (!reaches && secondary == 3) return 0;
    open = !reaches;
  }
  if (open) {
    // The mask 0xFC covers both the open-side and the blade-under bits; the two lowest bits are
    // kept. The lengths go back to their first order, undoing the exchange made for a face looking
    // down.
    cut->cutFlags &= ~0xFCu;
    SetParam(*cut, 0, l1);
    SetParam(*cut, 1, l2);
    const bool d = byDefault == 2 || (byDefault == 0 && secondary == 2);
    // Machine 1 picks the side from the Y direction of the normal, the others from the settings.
    const bool first = s.machineId == 1 ? normal.Y() > 0 && !Zero4(normal.Y()) : !d;
    // Components within the tolerance become a plain 0, so noise of either sign takes the same
    // branch in the sign tests below.
    const double x = Zero4(normal.X()) ? 0 : normal.X(), y = Zero4(normal.Y()) ? 0 : normal.Y();
    double change;
    uint32_t bitOpened, bitOther;
    if (first) {
      // For the normal (0.8, 0.6, 0) this branch gives a change of +90 with bits 0x10 and 0x80;
      // the other branch gives -90 with 0x40 and 0x20.
      change = (x >= 0) == (y >= 0) ? 90 : -90;
      bitOpened = x >= 0 ? 0x10 : 0x80;
      bitOther = x >= 0 ? 0x80 : 0x10;
    } else {
      change = (x <= 0) == (y >= 0) ? 90 : -90;
      bitOpened = x <= 0 ? 0x20 : 0x40;
      bitOther = x <= 0 ? 0x40 : 0x20;
    }
    // The quarter turn is added to the P3 already in the cut, so an earlier 180 with a change of
    // -90 ends at 90.
    SetParam(*cut, 2, Param(*cut, 2) + change);
    cut->cutFlags |= opened ? bitOpened : bitOther;
    cut->EvaluateLav(0);
  }
  return StageUnlessEqual(run, std::move(cut));
}

int BuildBladeCutFromFaceCorners(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir& normal) {
  if (!run.bar) return 0;
  const EndCutSettings s = EndCutSettings::FromRuntimeData();
  const CadImportSettingsData& o = run.options.recog;
  // Z is judged in whole thousandths: 0.0005 gives trunc(0.51) = 0, and -0.002 gives -2. The nudge
  // of 0.01 keeps a thousandth stored slightly too small from dropping to the one below.
  const int zt = static_cast<int>(std::trunc(1000 * normal.Z() + (normal.Z() > 0 ? 0.01 : normal.Z() < 0 ? -0.01 : 0)));
  const int vertical = zt > 0 ? 1 : zt < 0 ? -1 : 0;
  double b = 0, c = 0;
  GetBladeCutAngles(normal, b, c);
  const bool turned = s.machineId < 2 && TurnForCutModule(s, c, b);
  // The corners of the face, ordered as the machine reads them.
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  BRepAdaptor_Surface surf(face);
  // The corners go round the parameter rectangle. The sort then puts first the pair that forms the
  // first side of the cut, and being stable it keeps the order of corners at equal height or
  // depth.
  gp_Pnt k[4] = {surf.Value(u1, v1), surf.Value(u2, v1), surf.Value(u2, v2), surf.Value(u1, v2)};
  if (s.machineId >= 2)
    std::stable_sort(k, k + 4, [](const gp_Pnt& p, const gp_Pnt& q) { return p.Z() < q.Z(); });
  else if (turned && normal.Y() <= 0)
    std::stable_sort(k, k + 4, [](const gp_Pnt& p, const gp_Pnt& q) { return p.Y() < q.Y(); });
  else
    std::stable_sort(k, k + 4, [](const gp_Pnt& p, const gp_Pnt& q) { return p.Y() > q.Y(); });
  gp_Vec d1(k[0], k[1]), d2(k[1], k[2]);
  // Sides that are too short or parallel span no plane, and gp_Dir raises an exception on a zero
  // vector.
  if (d1.Magnitude() < 0.001 || d2.Magnitude() < 0.001 || d1.IsParallel(d2, 1e-9)) return 0;
  gp_Dir n(d1.Crossed(d2));
  const gp_Dir u1d(d1);
  // Squares up a slanted outline. With corners (0,0), (100,0), (110,50) sq is 10 and the second
  // corner moves to (110,0); with (90,50) as the third, sq is -10 and that corner moves to
  // (100,50).
  const double sq = d2.Dot(gp_Vec(u1d));
  if (sq > 0) k[1] = k[0].Translated(gp_Vec(u1d) * (sq + d1.Magnitude()));
  else if (sq < 0) k[2] = k[2].Translated(gp_Vec(u1d) * -sq);
  d1 = gp_Vec(k[0], k[1]);
  const gp_Vec e(k[1], k[2]);
  double thickness = 0, usable = 0;
  const QUtensile* blade = BladeOfRun(run, thickness, usable);
  if (!blade) return 0;
  std::unique_ptr<QCut> cut = NewBlade(run, *blade, b, c, normal);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cut->bladeCorners[i][j] = k[i].Coord(j + 1);
  // The reference point: the middle of the first side, just outside the face.
  gp_Pnt m = k[0].Translated(d1 * 0.5);
  // This product lies in the face, square to the first side and pointing away from the third
  // corner, so the reference point moves off the face.
  const gp_Vec out = d1.Crossed(gp_Vec(n));
  if (out.Magnitude() > 1e-9) m.Translate(out.Normalized() * o.CompleteCutAddDepth);
  if (vertical == -1) {
    // The computed normal must look down before the shift by the thickness, and the tilt below
    // uses the same reversed normal.
    if (n.Z() > 0) n.Reverse();
    m.Translate(gp_Vec(n) * thickness);
  }
  PlaceAt(*cut, m);
  if (turned) cut->position.start.offset -= thickness * std::copysign(1.0, normal.X());
  SetParam(*cut, 0, k[0].Distance(k[1]));
  // The depth also covers the distance by which the reference point was pushed out: a side of 100
  // with 5 added and a distance of 10 gives 115.
  SetParam(*cut, 1, k[1].Distance(k[2]) + o.CompleteCutAddDepth + o.CompleteCutSafeDistance);
  cut->valueTexts[0] = platform::FormatFixed(Param(*cut, 0));
  cut->valueTexts[1] = platform::FormatFixed(Param(*cut, 1));
  cut->cutFlags &= ~kOpenSideBits;
  cut->passModes[0] = (s.features & 4) ? 0 : s.percorso;
  cut->passModes[1] = s.sgrossMid;
  cut->passModes[2] = s.sgrossEnd;
  cut->bladeArrowCode = s.bladeExecDirection;
  cut->clearance = s.approach;
  cut->EvaluateLav(0);
  if (!AnglesAccepted(run, s.machineId, b, c)) return 0;
  // The tilt of the blade: from the face's normal to the X axis turned by C, about the second side.
  const gp_Dir xc = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), c * M_PI / 180);
  // A signed angle of -90 gives a tilt of 0, and an angle of 0 gives -90.
  const double tilt = e.Magnitude() < 1e-9 ? 0 : -(n.AngleWithRef(xc, gp_Dir(e)) * 180 / M_PI + 90);
  // Machine 1 takes only multiples of 90. Both ends of the remainder are tested because 89.99999
  // leaves a remainder near 90, not near 0.
  if (s.machineId == 1 && !EqualAt(std::fmod(std::fabs(tilt), 90.0), 0, 4) &&
      !EqualAt(std::fmod(std::fabs(tilt), 90.0), 90, 4))
    return 0;
  double p3 = RoundTo(tilt, 2);
  NormalizeBladeB(b, p3);
  cut->alpha = b;
  SetParam(*cut, 2, p3);
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);
  return StageUnlessEqual(run, std::move(cut));
}

int CreateCompleteCuts(const gp_Dir& normal, RecognitionRun& run, const TopoDS_Face& face) {
  if (!run.bar || !run.tools) return 0;
  const CadImportSettingsData& o = run.options.recog;
  const QUtensile* tool =
      o.SlotEndMillingToolName.empty() ? nullptr : FindToolByName(*run.tools, o.SlotEndMillingToolName);
  if (!tool || tool->sectionCount == 0) return 0;
  const bool ny = !Zero4(normal.Y()), nz = !Zero4(normal.Z());
  // The face must lean in exactly one of Y and Z. A square end, which leans in neither, and a
  // compound tilt are both refused.
  if (Zero4(normal.X()) || ny == nz) return 0;
  const double d = tool->diameters[0];
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  BRepAdaptor_Surface surf(face);
  gp_Pnt pc = surf.Value(0.5 * (u1 + u2), 0.5 * (v1 + v2));
  const gp_Pnt s00 = surf.Value(u1, v1), s10 = surf.Value(u2, v1), s01 = surf.Value(u1, v2);
  const double lu = s00.Distance(s10), lv = s00.Distance(s01);
  const double dY = std::fabs(s00.Y() - s10.Y()), dZ = std::fabs(s00.Z() - s10.Z());
  const double h = run.bar->H(), w = run.bar->W();
  double angle, g, b, length, half;
  if (ny) {
    pc.SetZ(h);
    angle = GetCAngle(normal, 0);
    g = h + o.AutoHoleAddDepth;
    b = 90;
    // Takes the side of the face that does not climb in Z and adds the mill's diameter: a side of
    // 120 with a mill of 10 gives 130.
    length = (!Zero4(dZ) ? lv : lu) + d;
    half = h / 2;
  } else {
    pc.SetY(-w);
    angle = GetBAngle(normal) - 90;
    // The angle is mirrored for a face towards +X, so 30 becomes 150.
    if (normal.X() > 0) angle = 180 - angle;
    g = w + o.AutoHoleAddDepth;
    b = 0;
    length = (!Zero4(dY) ? lv : lu) + d;
    half = w / 2;
  }
  // Moves the centre line out by the mill's radius, so the edge of the mill and not its axis runs
  // along the face.
  pc.Translate(gp_Vec(normal) * (d / 2));
  const std::string path = run.options.workFolder + "F03.LAV";
  auto cut = std::make_unique<QCut>(run.bar, path);
  if (!cut->Lav.params || cut->Lav.paramCount < 3) {
    run.WarnOnce("IDS_FILE_NOT_FOUND");
    return 0;
  }
  PlaceAt(*cut, pc);
  cut->alpha = CutAlphaOfB(b);
  cut->beta = 0;
  // With H = 200, 5 added and a limit of 150, the depth 205 is too great: this cut goes to -(100 +
  // 5) = -105 and a second one is made for the other half.
  const bool split = g > o.SlotEndMillingMaxDepthXSide;
  const double end = split ? -(half + o.AutoHoleAddDepth) : -g;
  cut->depthRepeat.mode = 2;
  cut->depthRepeat.start.offset = o.AutoHoleStartDepth;
  cut->depthRepeat.endV.offset = end;
  cut->depthRepeat.countV.offset =
      o.AutoHoleMaxStepDepth > 0 ? std::ceil(std::fabs(end) / o.AutoHoleMaxStepDepth) : 1;
  cut->clearance = o.AutoHoleSafeDistance;
  cut->forcedSide = 0;
  SetParam(*cut, 0, angle);
  SetParam(*cut, 1, length);
  SetParam(*cut, 2, d);
  cut->tools[0] = ToolEntry{};
  cut->tools[0].name = tool->name.substr(0, 40);
  cut->tools[0].diameter = d;
  cut->toolCount = 1;
  cut->noToolFlag = 0;
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);
  // Discharged is asked while the cut is still owned here, so a discharged cut is freed on return.
  // The result is 1 because the face did qualify.
  if (run.Discharged(kSlot, cut.get())) return 1;
  std::unique_ptr<QCut> second;
  if (split) {
    // The other half from the opposite side of the piece.
    second = std::make_unique<QCut>(run.bar, *cut);
    (ny ? second->offsetH.offset : second->offsetW.offset) -= half;
    ReverseSettings r;
    r.machineType = run.options.machineId;
    r.startDepth = o.AutoHoleStartDepth;
    if (!ReverseCutSide(*second, r, 0)) second.reset();
  }
  run.Stage(cut.release(), RecognisedFeature{});
  if (second) run.Stage(second.release(), RecognisedFeature{});
  return 1;
}

// Marked cuts are left out both as plane and as candidate, so a group of equal cuts keeps a
// member. For four equal cuts A to D, A marks B, C marks A, D marks C, and D remains.
int MarkDuplicateCuts(RecognitionRun& run) {
  auto& st = run.staged;
  for (size_t i = 0; i < st.size(); ++i) {
    QCut* p = st[i].cut;
    if (!p->IsBlade() || st[i].duplicate) continue;
    const gp_Vec nv(p->bladeCorners[3][0], p->bladeCorners[3][1], p->bladeCorners[3][2]);
    if (nv.Magnitude() < 1e-9) continue;
    const gp_Pln plane(SolidPointOf(*p), gp_Dir(nv));
    for (size_t j = 0; j < st.size(); ++j) {
      QCut* q = st[j].cut;
      if (j == i || !q->IsBlade() || st[j].duplicate) continue;
      // Angles are compared as stored, without folding full turns; the third parameter is the
      // blade's P3.
      if (std::fabs(q->alpha - p->alpha) >= 0.1 || std::fabs(q->beta - p->beta) >= 0.1 ||
          std::fabs(Param(*q, 2) - Param(*p, 2)) >= 0.1)
        continue;
      // Only the distance from the plane counts, so two cuts whose base points lie apart within
      // the same plane still repeat each other.
      if (plane.Distance(SolidPointOf(*q)) >= 1e-7) continue;
      st[j].duplicate = true;
      break;
    }
  }
  return 1;
}

void EndCutAngles::AddFace(const gp_Dir& d, int rotation, int machineId, bool scan, int side) {
  double a = 0, b = 0;
  GetBladeCutAngles(d, a, b);
  const double product = a * b;
  // The sign of the product sorts the face into one of two groups. A zero product has no sign and
  // goes to the positive group only in the scan form with side -1.
  const bool positive = EqualAt(product, 0, 4) ? (scan && side == -1) : product > 0;
  const double toX = d.Angle(gp_Dir(1, 0, 0));
  const bool parallel = toX <= 0.001 || toX >= M_PI - 0.001;
  (parallel ? (positive ? parallelPositive : parallelNotPositive) : (positive ? obliquePositive : obliqueNotPositive))++;
  const bool ahead = d.X() >= 0;
  auto eq = [](double x, double y) { return EqualAt(x, y, 4); };
  // At 0 and 180 the angle comes from B, at 90 and 270 from C. With B = 135, C = -90 and a face
  // ahead, rotation 0 gives tdx = 45 and rotation 180 gives 135. Other rotations leave the angles
  // alone.
  switch (rotation) {
    case 0:
      if (eq(b, -90) && ahead) tdx = a - 90;
      else if (eq(b, 90) && !ahead) tsx = a - 90;
      break;
    case 180:
      if (eq(b, -90) && ahead) tdx = 270 - a;
      else if (eq(b, 90) && !ahead) tsx = 270 - a;
      break;
    case 90:
      if (eq(a, 0) || eq(a, 180)) (ahead ? tdx : tsx) = ahead ? b : -b;
      break;
    case 270:
      if (eq(a, 0)) (ahead ? tdx : tsx) = -b;
      else if (eq(a, 180)) (ahead ? tdx : tsx) = ahead ? -b : b;
      break;
    default: break;
  }
  // One shift brings an angle into 0 to 180: -45 becomes 135.
  for (double* v : {&tsx, &tdx}) {
    if (*v < 0) *v += 180;
    else if (*v > 180) *v -= 180;
  }
  if (!scan && (rotation == 90 || rotation == 270) && machineId < 2) {
    // 90 stands for a square end. Moving only other values keeps a later face from overwriting bsx
    // or bdx with 90.
    if (tsx != 90) bsx = tsx, tsx = 90;
    if (tdx != 90) bdx = tdx, tdx = 90;
  }
}

void EndCutAngles::Finish(int rotation, bool scan) {
  // The totals must be complete here: one face parallel to the end, or more than one oblique face
  // in a group, resets that side to square. The scan form moves its angles afterwards, so a reset
  // angle does not reach bsx or bdx.
  if (parallelPositive > 0 || obliquePositive > 1) tsx = 90;
  if (parallelNotPositive > 0 || obliqueNotPositive > 1) tdx = 90;
  if (scan && (rotation == 90 || rotation == 270)) {
    if (tsx != 90) bsx = tsx, tsx = 90;
    if (tdx != 90) bdx = tdx, tdx = 90;
  }
}

}  // namespace recognition
