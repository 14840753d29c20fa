/*
 * Turns planar faces that look towards a bar end into blade cuts staged on the recognition run. A
 * face is first reduced to a rectangle with an outward normal; the space ahead of it is measured,
 * and its corners are reordered by the sides along which the solid goes on. That order decides
 * between one or two cuts at a notch and a single cut in a slot. Each rectangle is then squared
 * into a blade place, tested with rays against the solid and made into a cut unless an equal one
 * exists. FindNotching and FindNotching_2 are two routes through these steps, the second with
 * status codes, path shapes and intermediate copies. JoinEndCuts works on the staged list, so the
 * cuts it is to unite must be staged before it runs.
 */
#include "recognition/notching.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Lin.hxx>

#include <chrono>
#include <cmath>
#include <cstring>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "geom3d/occ_geom3d.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "model/qcut.h"
#include "recognition/end_cuts.h"
#include "recognition/feature_machinings.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

bool Zero(double v, int decimals) { return EqualAt(v, 0, decimals); }

// Can return the zero vector when the input is tiny, so a caller checks the magnitude or passes a
// unit vector before building a gp_Dir, which throws on zero length.
gp_Vec Snapped(gp_Vec v) {
  for (int i = 1; i <= 3; ++i)
    if (Zero(v.Coord(i), 4)) v.SetCoord(i, 0);
  return v;
}

// The notching blade's thickness: its first section's length, 4 when that is no cutting section.
double NotchThickness(const QUtensile* blade) {
  // A null blade gives 4 as well, so FindNotching can pass on the result of FirstBladeTool without
  // a check.
  return blade && blade->sectionCount > 0 && blade->sectionKinds[0] == QUtensile::kCutting ? blade->lengths[0] : 4;
}

double Volume(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(s, props);
  return props.Mass();
}

// The part of the solid within the face pushed `length` along `dir`.
TopoDS_Shape CommonAhead(const TopoDS_Face& face, const gp_Vec& dir, const TopoDS_Shape& solid) {
  // The magnitude of the vector is the height of the prism, so callers scale the normal to the
  // distance they want to look ahead.
  const TopoDS_Shape prism = BRepPrimAPI_MakePrism(face, dir).Shape();
  BRepAlgoAPI_Common common;
  TopTools_ListOfShape args, tools;
  args.Append(prism);
  tools.Append(solid);
  common.SetArguments(args);
  common.SetTools(tools);
  // Coincidence is judged within 0.001, so faces of the prism and the solid that nearly lie on
  // each other are treated as touching.
  common.SetFuzzyValue(0.001);
  common.SetRunParallel(Standard_True);
  common.Build();
  // A failed operation gives a null shape; ForwardSide tests for that before it measures volume or
  // gap.
  return common.IsDone() ? common.Shape() : TopoDS_Shape();
}

// The distance between axis-parallel boxes never exceeds that between the shapes themselves, so
// for slanted faces it errs towards too small a gap. Overlapping boxes give 0.
double BoxGap(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  Bnd_Box ba, bb;
  BRepBndLib::Add(a, ba);
  BRepBndLib::Add(b, bb);
  return ba.Distance(bb);
}

// The run's edge map leads from each edge of the face to the faces that share it. Index 0 means
// the edge is not in the map, and such an edge is passed over. IsSame ignores orientation, so the
// face is recognised as itself even when stored reversed.
bool AllNeighboursPlanar(RecognitionRun& run, const TopoDS_Face& face) {
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const int idx = run.edgeFaceMap.FindIndex(ex.Current());
    if (idx == 0) continue;
    for (const TopoDS_Shape& s : run.edgeFaceMap(idx))
      if (!s.IsSame(face) && BRepAdaptor_Surface(TopoDS::Face(s)).GetType() != GeomAbs_Plane) return false;
  }
  return true;
}

gp_Pnt SolidPoint(const QCut& cut) {
  return gp_Pnt(cut.position.start.offset, -cut.offsetW.offset, cut.offsetH.offset);
}

// Valid for i from 0 to 2. Row 3 of bladeCorners holds the blade's normal, not a point.
gp_Pnt Corner(const QCut& cut, int i) { return gp_Pnt(cut.bladeCorners[i][0], cut.bladeCorners[i][1], cut.bladeCorners[i][2]); }

}  // namespace

// Returns 1 when the solid goes on along one side and turns q so that this side is q[0]-q[1].
// Returns 2 for two opposite sides, which then are q[0]-q[1] and q[2]-q[3]. For no side, two
// adjacent sides or more than two it returns 0 and leaves q as it was. Callers build their cuts
// from q[0]-q[1], so they must use the reordered corners.
int QuadTouchingSides(const TopoDS_Shape& solid, gp_Pnt q[4], const gp_Dir& front) {
  bool touch[4];
  for (int i = 0; i < 4; ++i) {
    // The side, 0.2 short of its corners and 0.2 in front of the face: it meets the solid only
    // where the solid goes on in front of the face along that side.
    const gp_Pnt a = q[i], b = q[(i + 1) % 4];
    const double len = a.Distance(b);
    touch[i] = false;
    // Trimming 0.2 at both ends would leave nothing of a side of 0.4 or less, so it counts as not
    // touching.
    if (len <= 0.4) continue;
    const gp_Vec along(a, b), lift = gp_Vec(front) * 0.2;
    const gp_Pnt s = a.Translated(along * (0.2 / len) + lift), e = b.Translated(-along * (0.2 / len) + lift);
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeEdge(s, e).Edge(), solid);
    // A distance that could not be computed counts as touching.
    touch[i] = !dist.IsDone() || Zero(dist.Value(), 4);
  }
  const int count = touch[0] + touch[1] + touch[2] + touch[3];
  if (count == 1) {
    int first = 0;
    while (!touch[first]) ++first;
    gp_Pnt r[4];
    // The cyclic shift keeps the outline order: with only side 2 touching, q becomes q2, q3, q0,
    // q1.
    for (int i = 0; i < 4; ++i) r[i] = q[(first + i) % 4];
    std::copy(r, r + 4, q);
    return 1;
  }
  if (count == 2 && ((touch[0] && touch[2]) || (touch[1] && touch[3]))) {
    // When sides 1 and 3 touch, one step of rotation brings them to places 0 and 2.
    if (touch[1]) std::rotate(q, q + 1, q + 4);
    return 2;
  }
  return 0;
}

namespace {

// The rectangle of a blade cut squared, its blade place and its head angles.
struct BladePlace {
  // Sign of the normal's Z: -1 down, 1 up, 0 when it vanishes at three decimals.
  int vertical = 0;
  double bAngle = 0, cAngle = 0;
  // The point m is the middle of side a-b, probe is a point within the cut 1 beyond that side, and
  // centre is the middle of the blade disc.
  gp_Pnt a, b, c, m, probe, centre;
  gp_Vec d1;
  gp_Dir n, u;
  // The extent of the cut along the normal, lp, is the given depth, or the blade's thickness when
  // the depth is 0.
  double lp = 0, thickness = 0, diameter = 0;
};

// False when the corners make no rectangle. `snap`: near-zero components of the vectors and of
// the normal are set to 0.
bool PlaceBlade(const gp_Dir& normal, gp_Pnt a, gp_Pnt b, gp_Pnt c, double depth, double thickness,
                double diameter, bool snap, BladePlace& out) {
  // Truncates to three decimals; the 0.01 pushes away from zero so that rounding noise does not
  // lose a step. A Z of 0.0005 becomes 0 and 0.002 stays 0.002.
  const double zt = std::trunc(1000 * normal.Z() + (normal.Z() < 0 ? -0.01 : 0.01)) / 1000;
  out.vertical = Zero(zt, 4) ? 0 : zt < 0 ? -1 : 1;
  GetBladeCutAngles(normal, out.bAngle, out.cAngle);
  out.thickness = thickness, out.diameter = diameter;
  out.lp = depth != 0 ? depth : thickness;
  gp_Vec d1(a, b), d2(b, c);
  if (snap) d1 = Snapped(d1), d2 = Snapped(d2);
  if (d1.Magnitude() < 0.001 || d2.Magnitude() < 0.001) return false;
  const gp_Vec nv = snap ? Snapped(gp_Vec(normal)) : gp_Vec(normal);
  if (nv.Magnitude() < 1e-9) return false;
  out.n = gp_Dir(nv);
  // Squaring of the corners.
  const gp_Dir u1(d1);
  // The share of b-c that runs along a-b must vanish for a rectangle. With a (0,0,0), b (10,0,0)
  // and c (13,5,0) it is 3, and b moves to (13,0,0); with c (8,5,0) it is -2, and c moves to
  // (10,5,0). The rectangle therefore grows and never cuts off a given corner.
  const double s2 = d2.Dot(gp_Vec(u1));
  if (s2 > 0) {
    b = a.Translated(gp_Vec(u1) * (s2 + d1.Magnitude()));
    d1 = gp_Vec(a, b);
  } else if (s2 < 0) {
    c = c.Translated(gp_Vec(u1) * -s2);
  }
  const gp_Vec d3 = Snapped(gp_Vec(b, c));
  if (d3.Magnitude() < 1e-9) return false;
  out.u = gp_Dir(d3);
  out.a = a, out.b = b, out.c = c, out.d1 = d1;
  out.m = a.Translated(d1 * 0.5);
  // For a downward normal at 90 or -90 degrees the reference point goes to the other end of the
  // cut's extent. The probe and the centre below are derived from the moved point.
  if (out.vertical == -1 && (out.bAngle == 90 || out.bAngle == -90)) out.m.Translate(gp_Vec(out.n) * out.lp);
  out.probe = out.m.Translated(gp_Vec(out.n) * (out.lp / 2) + gp_Vec(out.u) * 1.0);
  // The nearest point of the rim lies 2 beyond the probe and so 3 beyond side a-b. For a diameter
  // of 400 the centre is 203 from that side, measured along u.
  out.centre = out.probe.Translated(gp_Vec(out.u) * (diameter / 2 + 2));
  return true;
}

// True when a ray from just inside the cut towards the blade's rim meets the piece.
bool RaysHit(RecognitionRun& run, const BladePlace& bp, int firstStep, int steps, double stepDegrees) {
  for (int i = firstStep; i < firstStep + steps; ++i) {
    const gp_Pnt r = bp.centre.Translated(gp_Vec(bp.u) * (bp.diameter / 2))
                         .Rotated(gp_Ax1(bp.centre, bp.n), i * stepDegrees * M_PI / 180);
    if (bp.probe.Distance(r) < 1e-9) continue;
    for (double w : run.SolidCrossings(gp_Lin(bp.probe, gp_Dir(gp_Vec(bp.probe, r)))))
      if (w > 1e-6) return true;
  }
  return false;
}

// The blade cut of a free place; null when the machine cannot work at its angles.
std::unique_ptr<QCut> MakeBladeCut(RecognitionRun& run, const BladePlace& bp, const QUtensile& blade, double depth,
                                   double turnedBack) {
  const EndCutSettings s = EndCutSettings::FromRuntimeData();
  auto cut = std::make_unique<QCut>(run.bar);
  cut->InitBladeCut(0);
  cut->alpha = bp.bAngle;
  cut->beta = bp.cAngle;
  cut->UpdateAxisDirections(true);
  const gp_Pnt corners[3] = {bp.a, bp.b, bp.c};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cut->bladeCorners[i][j] = corners[i].Coord(j + 1);
  // The normal is kept in row 3 so that JoinEndCuts can rebuild a longer cut from a staged one.
  cut->bladeCorners[3][0] = bp.n.X(), cut->bladeCorners[3][1] = bp.n.Y(), cut->bladeCorners[3][2] = bp.n.Z();
  cut->tools[0] = ToolEntry{};
  cut->tools[0].name = blade.name.substr(0, 40);
  cut->tools[0].diameter = bp.diameter;
  cut->toolCount = 1;
  cut->noToolFlag = 0;
  cut->position.mode = 0;
  cut->position.start.offset = bp.m.X();
  cut->offsetH.offset = bp.m.Z();
  // The cut's W offset runs against the solid's Y, hence the sign.
  cut->offsetW.offset = -bp.m.Y();
  cut->sectionRepeat.mode = 0;
  cut->depthRepeat.mode = 2;
  cut->depthRepeat.start.offset = depth != 0 ? depth : 0;
  // One more than the whole thicknesses that fit: depth 10 with thickness 4 gives 3, and an exact
  // 8 gives 3 as well. Depth 0 gives 1.
  cut->depthRepeat.countV.offset = depth != 0 ? std::trunc(depth / bp.thickness) + 1 : 1;
  cut->depthRepeat.endV.offset = 0;
  cut->clearance = s.approach;
  double back = turnedBack;
  if (bp.cAngle == 0 && (bp.bAngle < 0 || bp.bAngle > 180)) back += bp.thickness;
  // The shift acts along X in proportion to the normal, so a cut whose normal has no X part stays
  // in place. With back 4 and a normal of (-1,0,0) the start moves by +4.
  cut->position.start.offset -= back * bp.n.X();
  // The run's own safe distance: at least 3, the option itself is left as the user set it.
  const double safe = std::max(run.options.recog.CompleteCutSafeDistance, 3.0);
  // Value 0 is the side a-b and value 1 the side b-c, lengthened by what the safe distance exceeds
  // 3. A side of 50 becomes 52 with a safe distance of 5 and stays 50 with 1.
  if (cut->Lav.params && cut->Lav.paramCount >= 3) {
    (*cut->Lav.params)[0].value = bp.d1.Magnitude();
    (*cut->Lav.params)[1].value = gp_Vec(bp.b, bp.c).Magnitude() + safe - 3.0;
    // The reference is the X axis turned by cAngle about Z. The tilt is the signed angle between
    // the normal and it about u, taken as 0 when both coincide, and the value stored is its
    // negative less 90: tilt 0 gives -90, tilt -90 gives 0.
    const gp_Dir xc = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), bp.cAngle * M_PI / 180);
    const double tilt =
        bp.n.IsParallel(xc, 1e-12) && bp.n.Angle(xc) < 1e-9 ? 0 : bp.n.AngleWithRef(xc, bp.u) * 180 / M_PI;
    (*cut->Lav.params)[2].value = RoundTo(-(tilt + 90), 2);
  }
  cut->cutFlags &= ~0xF0u;
  cut->passModes[0] = (s.features & 4) ? 0 : s.percorso;
  cut->passModes[1] = s.sgrossMid;
  cut->passModes[2] = s.sgrossEnd;
  cut->bladeArrowCode = s.bladeExecDirection;
  // The half of the bar in which the cut lies picks the sign: on a bar of 6000 a cut at 100 gets
  // -90, one at 5900 gets 90.
  if (bp.bAngle == 90 && bp.cAngle == 0) cut->beta = bp.m.X() < 0.5 * run.bar->length ? -90 : 90;
  cut->EvaluateLav(0);
  // Needed a second time because beta may have changed since the first call.
  cut->UpdateAxisDirections(true);
  return cut;
}

}  // namespace

// Returns 1 both when a new cut is staged and when an equal one already exists. A caller that must
// know whether something was added compares the size of run.staged, as JoinEndCuts does. On 0
// nothing has been staged.
int BuildNotchingBladeCut(const gp_Dir& normal, RecognitionRun& run, gp_Pnt a, gp_Pnt b, gp_Pnt c, double depth) {
  if (!run.bar) return 0;
  const QUtensile* blade = FirstBladeTool(run);
  if (!blade) {
    run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    return 0;
  }
  if (EndCutSettings::FromRuntimeData().machineId == 1) return 0;
  BladePlace bp;
  if (!PlaceBlade(normal, a, b, c, depth, NotchThickness(blade), blade->diameters[0], true, bp)) return 0;
  // The blade's place must be free: rays from just inside the cut towards its rim.
  if (RaysHit(run, bp, 0, 8, 45)) return 0;
  std::unique_ptr<QCut> cut = MakeBladeCut(run, bp, *blade, depth, 0);
  // Below capability 5 only beta 0 passes, or beta 90 or -90 together with bAngle 0 or 180. Beta
  // is read from the finished cut because MakeBladeCut may have replaced it.
  if (run.options.recog.MachiningDirectionCapability < 5 &&
      !(cut->beta == 0 || (std::fabs(cut->beta) == 90 && (bp.bAngle == 0 || bp.bAngle == 180)))) {
    run.WarnOnce("IDS_WORK_ANGLE_NOT_ENABLED");
    return 0;
  }
  if (FindEqualCut(run, *cut)) return 1;
  // Ownership of the cut goes to the run.
  run.Stage(cut.release(), RecognisedFeature{});
  return 1;
}

// Returns 1 when the blade's path is free. All output pointers are optional, and those given are
// reset first, so they hold defined values after every early return. With testOnly set nothing is
// staged and made stays null. Otherwise either equal or made is filled: equal with a cut that was
// already there, made with the new one, which the run then owns.
int CheckBladePathCollisions(const QCut** equal, int* list, RecognitionRun& run, const gp_Dir& normal, int testOnly,
                             QCut** made, gp_Dir* feed, gp_Pnt* entry, TopoDS_Shape* profile1, TopoDS_Shape* profile2,
                             TopoDS_Shape* pathSolid, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, double depth) {
  if (equal) *equal = nullptr;
  if (list) *list = -1;
  if (made) *made = nullptr;
  for (TopoDS_Shape* sh : {profile1, profile2, pathSolid})
    if (sh) sh->Nullify();
  if (!run.bar) return 0;
  const EndCutSettings s = EndCutSettings::FromRuntimeData();
  double bAngle = 0, cAngle = 0;
  GetBladeCutAngles(normal, bAngle, cAngle);
  auto right = [](double v) { return EqualAt(v, 0, 3) || EqualAt(v, 180, 3); };
  // Machine 1 takes only bAngle 0 or 180. The others, below capability 5, take cAngle 0, or 90 or
  // -90 combined with such a bAngle.
  if (s.machineId == 1 && !right(bAngle)) return 0;
  if (s.machineId != 1 && run.options.recog.MachiningDirectionCapability < 5 && !EqualAt(cAngle, 0, 3) &&
      !(EqualAt(std::fabs(cAngle), 90, 3) && right(bAngle)))
    return 0;
  const QUtensile* blade = FirstBladeTool(run);
  if (!blade) return 0;
  const double thickness = blade->sectionCount > 0 ? blade->lengths[0] : 4;
  BladePlace bp;
  if (!PlaceBlade(normal, a, b, c, depth, thickness, blade->diameters[0], false, bp)) return 0;
  double turned = 0;
  if (s.machineId == 1) {
    // When the turning range minQ to maxQ is exceeded, the blade is used from its other side by
    // swapping bAngle between 0 and 180. With lunestaDx set, a cAngle of 90 and a maxQ of 200, 270
    // is over the limit and a bAngle of 0 becomes 180. Only the angle changes; the rectangle
    // stays, and the thickness in turned lets MakeBladeCut correct the start offset.
    const bool over = bp.cAngle + 180 > s.maxQ, under = bp.cAngle < s.minQ;
    const double was = bp.bAngle;
    if (s.lunestaDx ? (over && bp.bAngle == 0) : (under && bp.bAngle == 0)) bp.bAngle = 180;
    else if (s.lunestaDx ? (under && bp.bAngle == 180) : (over && bp.bAngle == 180)) bp.bAngle = 0;
    if (bp.bAngle != was) turned = bp.thickness;
  }
  if (feed) *feed = bp.u;
  if (entry) *entry = bp.m.Translated(gp_Vec(bp.n) * bp.lp);
  const auto t0 = std::chrono::steady_clock::now();
  TopoDS_Shape w1, w2;
  // Without run.geom the path stays null, and the rays alone decide.
  const TopoDS_Shape path =
      run.geom ? run.geom->MakePrismFromPoints(bp.n, bp.a, bp.b, bp.c, bp.lp - 0.002, bp.diameter / 2, 0.001, 0.001,
                                               0, 0, 0, 0, &w1, &w2)
               : TopoDS_Shape();
  if (profile1) *profile1 = w1;
  if (profile2) *profile2 = w2;
  if (pathSolid) *pathSolid = path;
  // Steps 1 to 11 leave out 0 degrees, but the ray at 180 degrees runs in the same direction,
  // since both rim points lie on the line through the probe and the centre.
  const bool rays = RaysHit(run, bp, 1, 11, 30);
  const auto t1 = std::chrono::steady_clock::now();
  bool solidHit = false, solidDone = false;
  // The Boolean section is computed only when the rays found nothing. Any edge in its result means
  // that the path's surface crosses that of the piece.
  if (!rays && !path.IsNull()) {
    solidDone = true;
    BRepAlgoAPI_Section section(path, run.solid);
    solidHit = section.IsDone() && TopExp_Explorer(section.Shape(), TopAbs_EDGE).More();
  }
  const auto t2 = std::chrono::steady_clock::now();
  auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const std::string state = !solidDone ? "SOLID CHECK NOT DONE!"
                                       : std::string("SOLID CHECK DONE ---> ") +
                                             (solidHit ? "!!!!! CHANGE RAYS CHECK !!!!!" : "CONFIRM RAYS CHECK!");
  run.Trace(" ------------>>> BLADES PATH [ " + state + " ]: T -> Tot/Rays/Solid [ " +
            platform::FormatFixed(ms(t2 - t0), 3) + " / " + platform::FormatFixed(ms(t1 - t0), 3) + " / " +
            platform::FormatFixed(ms(t2 - t1), 3) + " ].  Collision -> Rays/Solid [ " + std::to_string(rays) +
            " / " + std::to_string(solidHit) + " ]");
  if (rays || solidHit) return 0;
  if (testOnly) return 1;
  std::unique_ptr<QCut> cut = MakeBladeCut(run, bp, *blade, depth, turned);
  if (const QCut* found = FindEqualCut(run, *cut)) {
    if (equal) *equal = found;
    // 1 when the equal cut is among the bar's own cuts, 0 when it was found elsewhere; -1 from the
    // reset above means there is none.
    if (list) *list = std::find(run.bar->cuts.begin(), run.bar->cuts.end(), found) != run.bar->cuts.end() ? 1 : 0;
    return 1;
  }
  // Taken before release empties the owner; the pointer serves only as long as the run keeps the
  // cut.
  if (made) *made = cut.get();
  run.Stage(cut.release(), RecognisedFeature{});
  return 1;
}

namespace {

// A planar face as a notch: its middle point, its normal out of the material, its corners and
// the quadrilateral face they bound.
struct NotchFace {
  gp_Pnt p;
  gp_Dir n;
  gp_Pnt c[4];  // in outline order
  TopoDS_Face quad;
};

// The corners come from the face's parameter bounds, so they form the surrounding rectangle, not
// the outline: an L-shaped face of 40 by 30 yields the full 40 by 30, and p may then lie outside
// the face. Returns false for a face that is not planar or whose rectangle cannot be built.
bool MakeNotchFace(const TopoDS_Face& face, NotchFace& out) {
  BRepAdaptor_Surface surf(face, Standard_True);
  if (surf.GetType() != GeomAbs_Plane) return false;
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  out.p = surf.Value(0.5 * (u1 + u2), 0.5 * (v1 + v2));
  out.n = surf.Plane().Axis().Direction();
  // The plane's axis ignores the orientation of the face, so a reversed face needs the opposite
  // direction to point out of the material.
  if (face.Orientation() == TopAbs_REVERSED) out.n.Reverse();
  out.c[0] = surf.Value(u1, v1), out.c[1] = surf.Value(u1, v2), out.c[2] = surf.Value(u2, v2), out.c[3] = surf.Value(u2, v1);
  BRepBuilderAPI_MakePolygon poly(out.c[0], out.c[1], out.c[2], out.c[3], Standard_True);
  if (!poly.IsDone()) return false;
  BRepBuilderAPI_MakeFace quad(poly.Wire(), Standard_True);
  if (!quad.IsDone()) return false;
  out.quad = quad.Face();
  return true;
}

// Follows the outward normal from the middle point. The limit of 1e-6 keeps the crossing with the
// face itself, at 0, from counting.
bool LooksIntoMaterial(RecognitionRun& run, const NotchFace& f) {
  for (double w : run.SolidCrossings(gp_Lin(f.p, f.n)))
    if (w > 1e-6) return true;
  return false;
}

// The forward projection of one side: false when material is closer than the blade's
// thickness; the cut count (2 when nothing lies ahead, else 1) and the volume ahead.
bool ForwardSide(const NotchFace& f, const gp_Vec& front, double length, const TopoDS_Shape& solid, double thickness,
                 int& count, double& forward) {
  const TopoDS_Shape ahead = CommonAhead(f.quad, front * length, solid);
  forward = ahead.IsNull() ? 0 : Volume(ahead);
  count = 2;
  if (Zero(forward, 3)) return true;
  // With a thickness of 4, material 4 ahead is refused and material 4.5 ahead is accepted with a
  // count of 1.
  if (RoundTo(BoxGap(ahead, f.quad) - thickness, 3) <= 0) return false;
  count = 1;
  return true;
}

// The rectangles of the cuts of an accepted side or a slot.
struct NotchCuts {
  gp_Dir along;      // towards the bar end the face looks at
  double travel;     // from the farther of q0, q1 to that end
  gp_Pnt m12, m34;
};

// Expects q as QuadTouchingSides left it, with the touching side first. On a bar of 6000, a face
// looking towards the far end with q0 and q1 at X 5950 and 5940 gets a travel of 60; callers have
// already excluded normals without an X part.
NotchCuts NotchGeometry(const gp_Pnt q[4], const gp_Dir& n, double length) {
  NotchCuts g;
  g.along = n.X() < 0 ? gp_Dir(-1, 0, 0) : gp_Dir(1, 0, 0);
  g.travel = g.along.X() < 0 ? std::max(q[0].X(), q[1].X()) : length - std::min(q[0].X(), q[1].X());
  g.m12 = gp_Pnt((q[0].XYZ() + q[1].XYZ()) * 0.5);
  g.m34 = gp_Pnt((q[2].XYZ() + q[3].XYZ()) * 0.5);
  return g;
}

// The normal of the second cut: from the cut edge towards the far side, across the bar.
bool SecondCutNormal(const NotchCuts& g, gp_Dir& out) {
  gp_Vec w(g.m12, g.m34);
  // Dropping X makes the second cut run lengthwise along the bar. When the two sides differ in X
  // alone, no direction is left and there is no second cut.
  w.SetX(0);
  if (w.Magnitude() < 1e-9) return false;
  out = gp_Dir(Snapped(w.Normalized()));
  return true;
}

// The slot open on two opposite sides: its normal and corners; false when it is narrower than
// the blade.
bool SlotCut(const gp_Pnt q[4], const NotchCuts& g, double reachBeyond, double thickness, gp_Dir& w, gp_Pnt& A,
             gp_Pnt& B, gp_Pnt& C, double& width) {
  width = q[2].Distance(q[1]);
  if (RoundTo(width - thickness, 4) < 0 || g.m12.Distance(g.m34) < 1e-9) return false;
  w = gp_Dir(gp_Vec(g.m12, g.m34));
  // C is set off from A, not from B; the squaring in PlaceBlade slides it opposite B.
  A = q[0], B = q[1], C = q[0].Translated(gp_Vec(g.along) * (g.travel + reachBeyond));
  // Describes the same slot from its other wall so that the normal points up: with w (0,0,-1) and
  // width 10, the corners go down by 10 and w becomes (0,0,1).
  if (w.Z() < 0) {
    const gp_Vec shift = gp_Vec(w) * width;
    A.Translate(shift), B.Translate(shift), C.Translate(shift);
    w.Reverse();
  }
  return true;
}

}  // namespace

void FindNotching(RecognitionRun& run, const TopoDS_Face& face, const TopoDS_Shape& solid) {
  if (!run.bar) return;
  try {
    NotchFace f;
    if (!MakeNotchFace(face, f)) return;
    const double length = run.bar->length, reach = run.options.recog.NotchingMaxDistFromEnd;
    // The face must look along the bar and lie near the end it faces. On a bar of 6000 with a
    // limit of 200, a face looking towards +X needs an X of at least 5800.
    if (Zero(f.n.X(), 3) || (f.n.X() < 0 && f.p.X() > reach) || (f.n.X() > 0 && f.p.X() < length - reach)) return;
    if (LooksIntoMaterial(run, f)) return;
    const double t = NotchThickness(FirstBladeTool(run));
    for (int side : {1, -1}) {
      const gp_Vec front = gp_Vec(f.n) * side;
      // A side with material within 3 of the face is skipped.
      if (!Zero(Volume(CommonAhead(f.quad, front * 3, solid)), 3)) continue;
      int count = 2;
      double forward = 0;
      if (!ForwardSide(f, front, run.options.recog.NotchingForwardProjLength, solid, t, count, forward)) continue;
      gp_Pnt q[4] = {f.c[0], f.c[1], f.c[2], f.c[3]};
      const int code = QuadTouchingSides(solid, q, gp_Dir(front));
      const NotchCuts g = NotchGeometry(q, f.n, length);
      if (code == 1) {
        // The first cut lies in the face itself. The second, across it, is tried whatever the
        // first returned, and only when nothing lies ahead, because it runs 3 past the bar end.
        BuildNotchingBladeCut(f.n, run, q[0], q[1], q[2], 0);
        gp_Dir w;
        if (count > 1 && SecondCutNormal(g, w))
          BuildNotchingBladeCut(w, run, q[0], q[1], q[0].Translated(gp_Vec(g.along) * (g.travel + 3)), 0);
        break;
      }
      // A slot needs one cut, with the slot's width as its depth. A curved neighbour or a slot
      // narrower than the blade leaves this side without a cut.
      if (code == 2 && Zero(forward, 4)) {
        if (!AllNeighboursPlanar(run, face)) continue;
        gp_Dir w;
        gp_Pnt A, B, C;
        double width = 0;
        if (SlotCut(q, g, 3, t, w, A, B, C, width)) BuildNotchingBladeCut(w, run, A, B, C, width);
        continue;
      }
      run.Trace("NOTCHING: FACE " + std::to_string(run.faces.FindIndex(face)) + " HAS NO FREE SIDE");
    }
  } catch (const Standard_Failure&) {
    run.Trace("FindNotching: OCC-Exception catched!");
  }
}

// Places shifted copies of a cut between it and the bar end, so that no step is longer than the
// blade radius or a smaller custom step. Returns the number of copies staged, or -1 when the
// radius is 0 or the distance is shorter than one step. The sign of distanceToEnd gives the
// direction.
int AddIntermediateNotchCuts(RecognitionRun& run, QCut& cut, double distanceToEnd, double bladeRadius,
                             int startGroup, int& groupOut, int& nextOrder, int* allDone) {
  groupOut = cut.groupLink;
  nextOrder = 2;
  if (allDone) *allDone = 0;
  if (RoundTo(bladeRadius, 4) <= 0) return -1;
  double step = bladeRadius;
  const double custom = run.options.recog.CutDataCustomCutStep;
  if (RoundTo(custom, 4) > 0 && RoundTo(custom - bladeRadius, 4) < 0) step = custom;
  const int k = static_cast<int>(std::floor(std::fabs(distanceToEnd) / step));
  if (k < 1) return -1;
  // For a distance of -500 and a step of 200, k is 2 and the shift is floor(500 / 3 + 1) = 167,
  // made negative: the copies lie at -167 and -334 and leave 166 to the end.
  double shift = std::min(std::floor(std::fabs(distanceToEnd) / (k + 1) + 1), step);
  if (distanceToEnd < 0) shift = -shift;
  int kept = 0;
  int noted = startGroup;
  bool cancelled = false;
  const QCut* previous = &cut;
  std::vector<std::unique_ptr<QCut>> copies;
  for (int i = 0; i < k; ++i) {
    auto copy = std::make_unique<QCut>(run.bar, *previous);
    // A machining's copy leaves the blade's corners and normal behind: the copy takes them here.
    std::memcpy(copy->bladeCorners, previous->bladeCorners, sizeof copy->bladeCorners);
    copy->position.start.offset += shift;
    // Only the three points move; row 3 is the normal and must stay as it is.
    for (int j = 0; j < 3; ++j) copy->bladeCorners[j][0] += shift;
    copy->EvaluateLav(0);
    copy->UpdateAxisDirections(true);
    if (const QCut* found = FindEqualCut(run, *copy)) {
      // A copy that repeats a machining is not kept; its group may gather the kept ones.
      if (!cancelled) {
        // Remembers a group only while all repeated cuts agree on it: groups 7 and 7 leave 7,
        // while 7 followed by 9, or by a cut without a group, clears it for good.
        if (noted == 0 && found->groupLink != 0) noted = found->groupLink;
        else if (noted != 0 && found->groupLink != noted) noted = 0, cancelled = true;
      }
      // The dropped copy stays alive in this list because the next copy is made from it; every
      // shift builds on the position before.
      copies.push_back(std::move(copy));
      previous = copies.back().get();
      continue;
    }
    copy->groupLink = cut.groupLink;
    QCut* kept_cut = copy.get();
    run.Stage(copy.release(), RecognisedFeature{});
    previous = kept_cut;
    ++kept;
  }
  if (allDone) *allDone = kept == k ? 1 : 0;
  // The kept copies and other staged blade cuts of the same group move to the noted one. The cut
  // passed in keeps its number, and groupOut reports the new one.
  if (noted > 0) {
    for (const auto& s : run.staged)
      if (s.cut != &cut && s.cut->IsBlade() && s.cut->groupLink == cut.groupLink) s.cut->groupLink = noted;
    groupOut = noted;
  }
  nextOrder = kept + 2;
  return kept;
}

// Returns 1 when a cut is possible or made. Status: -1 no planar rectangle, -2 beyond the blade's
// reach or no intermediate cut possible, -3 normal without an X part, -5 curved neighbour, -6
// unsuitable sides, -7 and -8 first or second notch cut not free, -9 slot cut not free, -10
// intermediate cuts switched off, 1 slot too narrow, -100 exception. Since -7 and -8 can accompany
// a result of 1, the status alone does not mean failure.
int FindNotching_2(const TopoDS_Shape& solid, std::vector<TopoDS_Shape>* shapes, RecognitionRun& run,
                   const TopoDS_Face& face, int testOnly, std::vector<TopoDS_Shape>* solids, int* status,
                   int* sideCode, int* cutCount) {
  int st = 0, code = 0, count = 0;
  // Copies the outputs on every exit. It reads st by reference, so the returns below set st before
  // the comma and call this after it.
  auto finish = [&](int result) {
    if (status) *status = st;
    if (sideCode) *sideCode = code;
    if (cutCount) *cutCount = count;
    return result;
  };
  if (!run.bar) return finish(0);
  try {
    NotchFace f;
    if (!MakeNotchFace(face, f)) return st = -1, finish(0);
    const QUtensile* blade = FirstBladeTool(run);
    // The blade's reach: the custom usable radius, else half the difference of its first two
    // diameters.
    double reach = run.toolLists.usableBladeRadius;
    // Diameters of 400 and 120 give a reach of 140. A blade with a single section gives 0 and ends
    // with -2 unless a usable radius is set.
    if (RoundTo(reach, 4) <= 0)
      reach = blade && blade->sectionCount >= 2 ? 0.5 * (blade->diameters[0] - blade->diameters[1]) : 0;
    if (RoundTo(reach, 4) <= 0) return st = -2, finish(0);
    if (Zero(f.n.X(), 3)) return st = -3, finish(0);
    const double length = run.bar->length;
    // Nonzero when the face lies farther from the end it looks at than the blade reaches, the sign
    // giving that end: with a reach of 140, a face looking towards -X at X 300 gives -1.
    int intermediate = f.n.X() < 0 && f.p.X() > reach ? -1 : f.n.X() > 0 && f.p.X() < length - reach ? 1 : 0;
    const CadImportSettingsData& o = run.options.recog;
    if (intermediate && !o.CutDataCreateIntermediateCuts) {
      if (!o.CutDataDontSkipCutCration) return st = -10, finish(0);
      // With the skip option off, the face is handled as though it lay within reach, without
      // intermediate copies.
      intermediate = 0;
    }
    if (Zero(f.c[1].Distance(f.c[0]), 4)) return st = 0, finish(0);
    if (std::max(f.c[3].Distance(f.c[0]), f.c[1].Distance(f.c[0])) > reach && !o.CutDataDontSkipCutCration)
      return st = -2, finish(0);
    if (LooksIntoMaterial(run, f)) return finish(0);
    const double t = NotchThickness(blade);
    int result = 0;
    // Appends even null shapes, so every tried path adds exactly two entries to shapes and one to
    // solids, and the two lists stay in step.
    auto record = [&](TopoDS_Shape& w1, TopoDS_Shape& w2, TopoDS_Shape& path) {
      if (shapes) shapes->push_back(w1), shapes->push_back(w2);
      if (solids) solids->push_back(path);
    };
    auto path = [&](const gp_Dir& normal, const gp_Pnt& A, const gp_Pnt& B, const gp_Pnt& C, double depth,
                    QCut** made, const QCut** equal) {
      TopoDS_Shape w1, w2, body;
      int list = -1;
      const int free = CheckBladePathCollisions(equal, &list, run, normal, testOnly, made, nullptr, nullptr, &w1, &w2,
                                                &body, A, B, C, depth);
      record(w1, w2, body);
      return free;
    };
    for (int side : {1, -1}) {
      const gp_Vec front = gp_Vec(f.n) * side;
      int sideCount = 2;
      double forward = 0;
      if (!ForwardSide(f, front, o.NotchingForwardProjLength, solid, t, sideCount, forward)) continue;
      gp_Pnt q[4] = {f.c[0], f.c[1], f.c[2], f.c[3]};
      const int touching = QuadTouchingSides(solid, q, gp_Dir(front));
      const NotchCuts g = NotchGeometry(q, f.n, length);
      if (touching == 1) {
        count = sideCount;
        code = 1;
        QCut *first = nullptr, *second = nullptr;
        const QCut *firstEqual = nullptr, *secondEqual = nullptr;
        const int ok1 = path(f.n, q[0], q[1], q[2], 0, &first, &firstEqual);
        if (!ok1) st = -7;
        // Intermediate copies are made from the first cut, so without it the notch is given up.
        if (!ok1 && intermediate) return st = -2, finish(0);
        int ok2 = 0;
        gp_Dir w;
        if (count == 2 && SecondCutNormal(g, w)) {
          ok2 = path(w, q[0], q[1], q[0].Translated(gp_Vec(g.along) * g.travel), 0, &second, &secondEqual);
          if (!ok2) st = -8;
        }
        result = ok1 || ok2 ? 1 : 0;
        // The two cuts of one notch form a group.
        const QCut* existing = firstEqual ? firstEqual : secondEqual;
        // Both cuts must exist, new or as an equal one, and at least one must be new; otherwise
        // there is nothing to group.
        const bool pair = (first || firstEqual) && (second || secondEqual) && (first || second) &&
                          !(firstEqual && secondEqual);
        if (!testOnly && pair) {
          // A new cut joins the group and tag of the equal one already there; without one the pair
          // takes a fresh number. An equal cut without a group leaves the new cut ungrouped.
          int group = existing ? existing->groupLink : run.bar->GetFirstFreeCutNumber();
          const std::string name = existing ? existing->featureTag : "IDS_NOTCHING";
          if (group > 0) {
            for (QCut* c : {first, second})
              if (c) c->groupLink = static_cast<uint16_t>(group), c->featureTag = name;
            if (intermediate && first) {
              int out = 0, next = 0, all = 0;
              // Negative towards the start of the bar, so that the copies move the right way: a
              // face at X 300 looking towards -X gives -300.
              const double toEnd = f.n.X() < 0 ? -f.p.X() : length - f.p.X();
              if (AddIntermediateNotchCuts(run, *first, toEnd, reach, existing ? group : 0, out, next, &all) > 0 &&
                  !all)
                run.notchGroups.push_back(out);
            }
          }
        }
        return finish(result);
      }
      if (touching == 2 && Zero(forward, 4)) {
        if (intermediate) return st = -2, finish(0);
        if (!AllNeighboursPlanar(run, face)) return st = -5, finish(0);
        gp_Dir w;
        gp_Pnt A, B, C;
        double width = 0;
        if (!SlotCut(q, g, 0, t, w, A, B, C, width)) return st = 1, finish(0);
        QCut* made = nullptr;
        const QCut* equal = nullptr;
        if (!path(w, A, B, C, width, &made, &equal)) return st = -9, finish(0);
        result = 1;
        code = 2;
        count = sideCount;
        // Only a slot goes on to the opposite side; a notch or an unsuitable set of sides ends the
        // search.
        continue;
      }
      code = touching;
      return st = -6, finish(0);
    }
    return finish(result);
  } catch (const Standard_Failure&) {
    run.Trace("FindNotching_2: OCC-Exception catched!");
    st = -100;
    return finish(0);
  }
}

// Unites staged blade cuts that have the same angles and whose a-b sides lie on one line. The
// originals stay in the list, marked as duplicates, and the longer cut is appended. Of three cuts
// in a row at 0, 1 and 2, the first two give number 3, and number 2 then joins with 3 into number
// 4. Returns 1 whether or not anything was united.
int JoinEndCuts(RecognitionRun& run) {
  auto& st = run.staged;
  // Cuts added while uniting are visited too: the list is read again at every step.
  for (size_t i = 0; i < st.size(); ++i) {
    if (!st[i].cut->IsBlade() || st[i].duplicate) continue;
    for (size_t j = 0; j < st.size(); ++j) {
      QCut* p = st[i].cut;
      QCut* q = st[j].cut;
      if (j == i || !q->IsBlade() || st[j].duplicate) continue;
      // Equal when less than 0.1 apart: 0.09 gives 0, 0.12 gives 1.
      auto close = [](double x, double y) { return std::floor(10 * std::fabs(x - y)) == 0; };
      const double rp = p->Lav.params && p->Lav.paramCount > 2 ? (*p->Lav.params)[2].value : 0;
      const double rq = q->Lav.params && q->Lav.paramCount > 2 ? (*q->Lav.params)[2].value : 0;
      if (!close(p->alpha, q->alpha) || !close(p->beta, q->beta) || !close(rp, rq)) continue;
      const gp_Pnt p0 = Corner(*p, 0), p1 = Corner(*p, 1), q0 = Corner(*q, 0), q1 = Corner(*q, 1);
      auto parallel = [](const gp_Vec& x, const gp_Vec& y) {
        // Vectors without length count as parallel, since coinciding points lie on any line;
        // gp_Vec::Angle would throw on them.
        if (x.Magnitude() < 1e-9 || y.Magnitude() < 1e-9) return true;
        const double ang = x.Angle(y);
        return ang <= 0.001 || ang >= M_PI - 0.001;
      };
      if (q0.Distance(p0) > 0.001 && q0.Distance(p1) > 0.001 && p0.Distance(p1) > 0.001 &&
          !parallel(gp_Vec(p0, q0), gp_Vec(p1, q0)))
        continue;
      const bool onLine = q1.Distance(p0) <= 0.001 || q1.Distance(q0) <= 0.001 || p0.Distance(q0) <= 0.001 ||
                          parallel(gp_Vec(q1, p0), gp_Vec(q1, q0));
      if (!onLine) continue;
      // The smaller gap between the end of one cut and the start of the other tells which comes
      // first. With p from 0 to 10 and q from 10 to 20 the gaps are 0 and 20, so the union runs
      // from p0 to q1.
      const bool fromP = p1.Distance(q0) < q1.Distance(p0);
      const gp_Pnt start = fromP ? p0 : q0, end = fromP ? q1 : p1;
      const gp_Vec normalVec(p->bladeCorners[3][0], p->bladeCorners[3][1], p->bladeCorners[3][2]);
      if (normalVec.Magnitude() < 1e-9) break;  // no blade normal: nothing to rebuild the cut with
      const gp_Dir normal(normalVec);
      const double depth = std::max(p->depthRepeat.start.offset, q->depthRepeat.start.offset);
      const size_t before = st.size();
      // The list must have grown as well, because an equal cut that already exists also returns 1;
      // the two cuts are then left unmarked.
      if (BuildNotchingBladeCut(normal, run, start, end, Corner(*p, 2), depth) && st.size() > before) {
        st[i].duplicate = true;
        st[j].duplicate = true;
      }
      // The first matching partner ends the search for this cut, whether or not the union
      // succeeded.
      break;
    }
  }
  return 1;
}

}  // namespace recognition
