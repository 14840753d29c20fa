/*
 * Computes a location, visibility and colour for each head part by chaining rigid transforms.
 * UpdatePosition first applies the machine-type rules to the stored angles, then builds tool, cone
 * or tool head, spindle and structure from the same base move and turns. PlaceForSimulation uses
 * the same chain with angles given by the move and without those rules. Both finish by passing the
 * structure's translation to PlaceMachineParts, so the structure must be placed first. In a
 * product of transforms the rightmost acts first.
 */
#include "machine/head_placement.h"

#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "core/runtime_data.h"
#include "platform/reals.h"

namespace machine {

namespace {

using platform::kPi;

gp_Trsf Move(double x, double y, double z) {
  gp_Trsf t;
  t.SetTranslation(gp_Vec(x, y, z));
  return t;
}
gp_Trsf Turn(const gp_Dir& axis, double degrees) {
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), degrees * kPi / 180);
  return t;
}
gp_Trsf TurnX(double d) { return Turn(gp::DX(), d); }
gp_Trsf TurnZ(double d) { return Turn(gp::DZ(), d); }

void Set(PartPlacement& p, const gp_Trsf& at) {
  p.placed = true;
  p.location = at;
}

// The machine parts that follow the structure's translation P.
void PlaceMachineParts(HeadPlacement& out, const HeadMachine& m, const gp_XYZ& p, double s, const gp_Trsf& rr,
                       bool moveBase) {
  // Each carriage follows only the directions it travels in: this one takes x, y and z of the
  // structure, the next x and y, the portal x alone, and the base none. s mirrors the y and z
  // offsets for a turned profile, matching the turn in rr.
  Set(out.parts[kHeadAxisZ], Move(m.axisZ[0] + p.X(), s * m.axisZ[1] + p.Y(), s * m.axisZ[2] + p.Z()) * rr);
  Set(out.parts[kHeadAxisY], Move(m.axisY[0] + p.X(), m.axisY[1] + p.Y(), m.axisY[2]));
  Set(out.parts[kHeadPortal], Move(m.portal[0] + p.X(), s * m.portal[1], s * m.portal[2]) * rr);
  if (moveBase) Set(out.parts[kHeadBase], Move(m.base[0], s * m.base[1], s * m.base[2]) * rr);
}

}  // namespace

HeadMachine HeadMachine::FromRuntimeData() {
  HeadMachine m;
  if (!cpdata) return m;
  const MachineDescriptionData& d = cpdata->MachineDescription;
  m.type = d.IdMachine;
  m.features = d.Features;
  m.holderKind = d.IdToolHolder;
  m.spinC = d.EnableSpinC != 0;
  m.autoC = d.CAutoKestrax != 0;
  m.forceC = d.EnableForceCAxis != 0;
  m.spindleMinB = d.SpindleMinB;
  m.spindleMaxB = d.SpindleMaxB;
  // Both limits at zero count as no limits given and open the default range of 0 to 180.
  if (m.spindleMinB == 0 && m.spindleMaxB == 0) m.spindleMaxB = 180;
  m.headY = d.HeadStepOffsetY[0];
  m.headZ = d.HeadStepOffsetZ[0];
  for (int i = 0; i < 3; ++i) {
    m.structure[i] = d.SpindleStructOffset[i];
    m.axisZ[i] = d.AxisZOffset[i];
    m.axisY[i] = d.AxisYOffset[i];
    m.portal[i] = d.StpPortalStructOffset[i];
    m.base[i] = d.StpBaseOffset[i];
  }
  return m;
}

double ConeLength(int holderKind) {
  switch (holderKind) {
    case 1: return 16;
    case 2: return 10;
    case 3: return 20;
    case 4: return 26;
    case 5: return 15;
    default: return 26;
  }
}

// Adds one turn at most: -30 becomes 330, but -400 becomes -40. UpdatePosition normalises fully on
// its own.
double StoredFirstAngle(double angle1) { return angle1 < 0 ? angle1 + 360 : angle1; }

HeadPlacement UpdatePosition(const HeadMachine& m, const HeadPose& pose, int profileRotation, bool showMachine,
                             bool bladeEdit, const HeadCollisions& hits) {
  HeadPlacement out;
  const double R = profileRotation;
  double A = std::fmod(pose.angle1, 360.0);
  if (A < 0) A += 360;
  double rel = A - R;
  while (rel > 360) rel -= 360;
  while (rel < 0) rel += 360;
  const double b0 = pose.angle2;
  double B = b0;
  const int T = m.type;
  if ((T == 7 || T == 8 || T == 16) && rel == 270 && pose.reversed) A = 180 - A, B = B + 180;
  // Separate angles for the tool head and for the offsets behind it. They are copied before the
  // forced turn below, so a B changed there doesn't reach bt.
  double as = A, at = A, bt = B;
  if ((T == 2 || T == 7 || T == 16) && rel == 90) {
    if (B == 0) {
      // At rel 90 a second angle of 0 is replaced by a quarter turn: with R = 0, B becomes -90
      // with autoC and 90 without.
      out.forcedC = true;
      B = m.autoC ? R - 90 : R + 90;
    }
    if (!m.forceC) out.forcedC = true;
  }
  const bool outside = rel < 90 || rel > 270;
  if (T != 13 && T != 17 && (m.spinC || m.features == 7) && outside) {
    as = 180 - A;
    // With spin C everything flips: A = 30 and B = 0 become 150 and 180. Without it A and B stay,
    // and only the tool head's angles and at change, at to 210.
    bt = B + 180;
    if (m.spinC) {
      at = 180 - A;
      A = 180 - A;
      B = B + 180;
    } else {
      at = A + 180;
    }
  }
  // Tests the stored second angle b0, not B, so a turn added by the rules above can't by itself
  // put the head out of reach.
  out.outOfReach = rel < m.spindleMinB || rel > m.spindleMaxB || (!m.spinC && b0 != 0 && b0 != 180) ||
                   (T == 1 && bladeEdit);
  out.a = A, out.b = B, out.rel = rel;
  const double L = ConeLength(m.holderKind);
  const double lambda = pose.toolLength;
  const bool h = pose.toolHead;
  // Piece coordinates become view coordinates here: (100, 20, 30) moves to (100, -30, 20).
  const gp_Trsf t0 = Move(pose.x, -pose.z, pose.y);
  const gp_Trsf rb = TurnZ(B), rt = TurnZ(bt), ra = TurnX(90 - A);
  const gp_Trsf rs = h ? TurnX(180 - at) : ra, rst = TurnX(90 - as), rr = TurnX(R);
  // The cone starts its own length before the end of the tool: length 100 with holder kind 1 puts
  // it at 84.
  const gp_Trsf tc = Move(0, 0, lambda - L), tl = Move(0, 0, lambda);
  const gp_Trsf rbInv = rb.Inverted();

  PartPlacement& tool = out.parts[kHeadTool];
  Set(tool, t0 * rb * ra);
  tool.colour = hits.toolBody || hits.toolHolder ? kColourCollision : kColourUnset;
  PartPlacement& cone = out.parts[kHeadCone];
  cone.visible = pose.hasToolShapes ? 0 : 1;
  gp_Trsf d;  // the head offset
  PartPlacement& head = out.parts[kHeadToolHead];
  if (!h) {
    head.visible = 0;
    Set(cone, t0 * rb * ra * tc);
  } else {
    head.visible = 1;
    head.colour = hits.toolHead ? kColourCollision : kColourCone;
    Set(head, t0 * rt * rst * tl);
    // Without spin C the head can't turn round, so its sideways offset changes sign instead. The
    // structure's offset does the same below, and the two must agree.
    const double y = !m.spinC && outside ? -m.headY - lambda : m.headY + lambda;
    d = Move(0, y, m.headZ - lambda);
  }
  const bool hide = (out.outOfReach && !h) || (h && pose.orientable);
  PartPlacement& spindle = out.parts[kHeadSpindle];
  gp_Trsf s = t0 * rb * rs * tl * d;
  // Turns the part back about its own origin, which leaves its position as it is but takes the
  // second angle out of its orientation.
  if (!m.spinC) s = s * rbInv;
  Set(spindle, s);
  if (showMachine) {
    spindle.visible = hide ? 0 : 1;
    if (!hide) spindle.colour = hits.spindle ? kColourCollision : kColourSpindle;
  }
  const double hv = h ? 1 : 0;
  // With a tool head the tool length cancels out of z and counts in y. For length 100, headY 50
  // and headZ 30 the added offset is (150, 30) in y and z; without a tool head it is (0, 100).
  gp_Vec v(m.structure[0], hv * (lambda + m.headY) + m.structure[1], hv * (m.headZ - lambda) + lambda + m.structure[2]);
  if (!m.spinC && outside) v.SetY(m.structure[1] - hv * (lambda + m.headY));
  // Only the offset is tilted; the structure itself takes the second angle and the profile's turn
  // but not the first angle.
  v.Transform(rs);
  gp_Trsf n = t0 * rb * Move(v.X(), v.Y(), v.Z()) * rr;
  if (!m.spinC) n = n * rbInv;
  PartPlacement& structure = out.parts[kHeadStructure];
  Set(structure, n);
  if (showMachine) {
    structure.visible = hide ? 0 : 1;
    // A collision outranks the forced-C colour, and a hidden structure gets its plain colour back.
    structure.colour = hide ? kColourStructure
                            : (hits.structure ? kColourCollision : (out.forcedC ? kColourForcedC : kColourStructure));
  }
  PlaceMachineParts(out, m, n.TranslationPart(), R != 0 ? -1 : 1, rr, true);
  return out;
}

HeadPlacement PlaceForSimulation(const HeadMachine& m, const HeadPose& pose, bool showCone, double x, double y,
                                 double z, double axis1, double axis2, bool showMachine) {
  HeadPlacement out;
  double b = axis2;
  if (b < 0) b += 360;
  if (b > 360) b -= 360;
  // One correction brings ordinary angles into range before the quarter turn: -90 becomes 270 and
  // then 360, which is no turn at all. Likewise a first angle of 90 gives 360 and an upright tool.
  b += 90;
  const double a = axis1 + 270;
  out.a = a, out.b = b;
  const double L = ConeLength(m.holderKind);
  const double lambda = pose.toolLength;
  const double hv = pose.toolHead ? 1 : 0;
  const gp_Trsf t0 = Move(x, -z, y), rb = TurnZ(b), ra = TurnX(a);
  const gp_Trsf tc = Move(0, 0, lambda - L), tl = Move(0, 0, lambda);
  const gp_Trsf rbInv = rb.Inverted();
  Set(out.parts[kHeadTool], t0 * rb * ra);
  out.parts[kHeadToolHead].visible = 0;
  out.parts[kHeadCone].visible = showCone ? 1 : 0;
  Set(out.parts[kHeadCone], t0 * rb * ra * tc);
  gp_Trsf s = t0 * rb * ra * tl;
  if (!m.spinC) s = s * rbInv;
  Set(out.parts[kHeadSpindle], s);
  if (showMachine) out.parts[kHeadSpindle].visible = 1;
  gp_Vec v(m.structure[0], m.structure[1] - hv * (lambda + m.headY), hv * (m.headZ - lambda) + lambda + m.structure[2]);
  v.Transform(ra);
  gp_Trsf n = t0 * rb * Move(v.X(), v.Y(), v.Z());
  if (!m.spinC) n = n * rbInv;
  Set(out.parts[kHeadStructure], n);
  if (showMachine) {
    out.parts[kHeadStructure].visible = 1;
    out.parts[kHeadStructure].colour = kColourStructure;
  }
  // The base isn't placed here, so its entry stays unset, and the profile's turn plays no part.
  PlaceMachineParts(out, m, n.TranslationPart(), 1, gp_Trsf(), false);
  return out;
}

std::array<double, 3> RestPosition(const HeadMachine& m, const RestBar& bar, double angle1, double angle2) {
  if (!bar.hasProfile) return {0, 20, 0};
  const double cy = bar.yExtent / 2, cz = bar.zExtent / 2;
  switch (bar.endMode) {
    case 1: return {bar.length + 50, cy, cz};
    case 2: return {-50, cy, cz};
    case 3: return {0, 100, 0};
    default: break;
  }
  // Types 0 and 1 use the larger half extent, others the full diagonal: a 60 by 80 section gives
  // 40 or 100.
  const double r = (m.type == 0 || m.type == 1) ? std::max(cy, cz)
                                                : std::sqrt(bar.yExtent * bar.yExtent + bar.zExtent * bar.zExtent);
  // (0, r + 20, 0) turned about X by (first angle - 90), then about Y by the second angle.
  gp_Vec v(0, r + 20, 0);
  v.Transform(TurnX(angle1 - 90));
  v.Transform(Turn(gp::DY(), angle2));
  // The 20 added to r is the clearance. For length 1000, a 60 by 80 section, type 2 and angles 90
  // and 0 the result is (500, 150, 40); a first angle of 0 gives (500, 30, 160).
  return {bar.length / 2 - v.X(), cy + v.Y(), cz - v.Z()};
}

}  // namespace machine
