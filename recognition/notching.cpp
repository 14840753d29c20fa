#include "recognition/notching.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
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

#include <cmath>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/end_cuts.h"
#include "recognition/feature_machinings.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

bool Zero(double v, int decimals) { return EqualAt(v, 0, decimals); }

gp_Vec Snapped(gp_Vec v) {
  for (int i = 1; i <= 3; ++i)
    if (Zero(v.Coord(i), 4)) v.SetCoord(i, 0);
  return v;
}

// The notching blade's thickness: its first section's length, 4 when that is no cutting section.
double NotchThickness(const QUtensile* blade) {
  return blade && blade->sectionCount > 0 && blade->sectionKinds[0] == QUtensile::kCutting ? blade->lengths[0] : 4;
}

double Volume(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(s, props);
  return props.Mass();
}

// The part of the solid within the face pushed `length` along `dir`.
TopoDS_Shape CommonAhead(const TopoDS_Face& face, const gp_Vec& dir, const TopoDS_Shape& solid) {
  const TopoDS_Shape prism = BRepPrimAPI_MakePrism(face, dir).Shape();
  BRepAlgoAPI_Common common;
  TopTools_ListOfShape args, tools;
  args.Append(prism);
  tools.Append(solid);
  common.SetArguments(args);
  common.SetTools(tools);
  common.SetFuzzyValue(0.001);
  common.SetRunParallel(Standard_True);
  common.Build();
  return common.IsDone() ? common.Shape() : TopoDS_Shape();
}

double BoxGap(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  Bnd_Box ba, bb;
  BRepBndLib::Add(a, ba);
  BRepBndLib::Add(b, bb);
  return ba.Distance(bb);
}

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

gp_Pnt Corner(const QCut& cut, int i) { return gp_Pnt(cut.bladeCorners[i][0], cut.bladeCorners[i][1], cut.bladeCorners[i][2]); }

}  // namespace

int QuadTouchingSides(const TopoDS_Shape& solid, gp_Pnt q[4], const gp_Dir& front) {
  bool touch[4];
  for (int i = 0; i < 4; ++i) {
    // The side, 0.2 short of its corners and 0.2 in front of the face: it meets the solid only
    // where the solid goes on in front of the face along that side.
    const gp_Pnt a = q[i], b = q[(i + 1) % 4];
    const double len = a.Distance(b);
    touch[i] = false;
    if (len <= 0.4) continue;
    const gp_Vec along(a, b), lift = gp_Vec(front) * 0.2;
    const gp_Pnt s = a.Translated(along * (0.2 / len) + lift), e = b.Translated(-along * (0.2 / len) + lift);
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeEdge(s, e).Edge(), solid);
    touch[i] = !dist.IsDone() || Zero(dist.Value(), 4);
  }
  const int count = touch[0] + touch[1] + touch[2] + touch[3];
  if (count == 1) {
    int first = 0;
    while (!touch[first]) ++first;
    gp_Pnt r[4];
    for (int i = 0; i < 4; ++i) r[i] = q[(first + i) % 4];
    std::copy(r, r + 4, q);
    return 1;
  }
  if (count == 2 && ((touch[0] && touch[2]) || (touch[1] && touch[3]))) {
    if (touch[1]) std::rotate(q, q + 1, q + 4);
    return 2;
  }
  return 0;
}

int BuildNotchingBladeCut(const gp_Dir& normal, RecognitionRun& run, gp_Pnt a, gp_Pnt b, gp_Pnt c, double depth) {
  if (!run.bar) return 0;
  const EndCutSettings s = EndCutSettings::FromRuntimeData();
  const double zt = std::trunc(1000 * normal.Z() + (normal.Z() < 0 ? -0.01 : 0.01)) / 1000;
  const int vertical = Zero(zt, 4) ? 0 : zt < 0 ? -1 : 1;
  double bAngle = 0, cAngle = 0;
  GetBladeCutAngles(normal, bAngle, cAngle);
  const QUtensile* blade = FirstBladeTool(run);
  if (!blade) {
    run.WarnOnce("IDS_BLADE_TOOL_NOT_FOUND");
    return 0;
  }
  if (s.machineId == 1) return 0;
  const double t = NotchThickness(blade), diameter = blade->diameters[0];
  const double lp = depth != 0 ? depth : t;
  gp_Vec d1 = Snapped(gp_Vec(a, b)), d2 = Snapped(gp_Vec(b, c));
  if (d1.Magnitude() < 0.001 || d2.Magnitude() < 0.001) return 0;
  const gp_Vec nv = Snapped(gp_Vec(normal));
  if (nv.Magnitude() < 1e-9) return 0;
  const gp_Dir n(nv);
  // Squaring of the corners.
  const gp_Dir u1(d1);
  const double s2 = d2.Dot(gp_Vec(u1));
  if (s2 > 0) {
    b = a.Translated(gp_Vec(u1) * (s2 + d1.Magnitude()));
    d1 = gp_Vec(a, b);
  } else if (s2 < 0) {
    c = c.Translated(gp_Vec(u1) * -s2);
  }
  const gp_Vec d3 = Snapped(gp_Vec(b, c));
  if (d3.Magnitude() < 1e-9) return 0;
  const gp_Dir u(d3);
  gp_Pnt m = a.Translated(d1 * 0.5);
  if (vertical == -1 && (bAngle == 90 || bAngle == -90)) m.Translate(gp_Vec(n) * lp);
  // The blade's place must be free: rays from just inside the cut towards its rim.
  const gp_Pnt p = m.Translated(gp_Vec(n) * (lp / 2) + gp_Vec(u) * 1.0);
  const gp_Pnt k = p.Translated(gp_Vec(u) * (diameter / 2 + 2));
  for (int step = 0; step < 8; ++step) {
    const gp_Pnt r = k.Translated(gp_Vec(u) * (diameter / 2)).Rotated(gp_Ax1(k, n), step * M_PI / 4);
    if (p.Distance(r) < 1e-9) continue;
    for (double w : run.SolidCrossings(gp_Lin(p, gp_Dir(gp_Vec(p, r)))))
      if (w > 1e-6) return 0;
  }
  auto cut = std::make_unique<QCut>(run.bar);
  cut->InitBladeCut(0);
  cut->alpha = bAngle;
  cut->beta = cAngle;
  cut->UpdateAxisDirections(true);
  const gp_Pnt corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cut->bladeCorners[i][j] = corners[i].Coord(j + 1);
  cut->bladeCorners[3][0] = n.X(), cut->bladeCorners[3][1] = n.Y(), cut->bladeCorners[3][2] = n.Z();
  cut->tools[0] = ToolEntry{};
  cut->tools[0].name = blade->name.substr(0, 40);
  cut->tools[0].diameter = diameter;
  cut->toolCount = 1;
  cut->noToolFlag = 0;
  cut->position.mode = 0;
  cut->position.start.offset = m.X();
  cut->offsetH.offset = m.Z();
  cut->offsetW.offset = -m.Y();
  cut->sectionRepeat.mode = 0;
  cut->depthRepeat.mode = 2;
  cut->depthRepeat.start.offset = depth != 0 ? depth : 0;
  cut->depthRepeat.countV.offset = depth != 0 ? std::trunc(depth / t) + 1 : 1;
  cut->depthRepeat.endV.offset = 0;
  cut->clearance = s.approach;
  if (cAngle == 0 && (bAngle < 0 || bAngle > 180)) cut->position.start.offset -= t * n.X();
  // The run's own safe distance: at least 3, the option itself is left as the user set it.
  const double safe = std::max(run.options.recog.CompleteCutSafeDistance, 3.0);
  if (cut->Lav.params && cut->Lav.paramCount >= 3) {
    (*cut->Lav.params)[0].value = d1.Magnitude();
    (*cut->Lav.params)[1].value = gp_Vec(b, c).Magnitude() + safe - 3.0;
    const gp_Dir xc = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), cAngle * M_PI / 180);
    const double tilt = n.IsParallel(xc, 1e-12) && n.Angle(xc) < 1e-9 ? 0 : n.AngleWithRef(xc, u) * 180 / M_PI;
    (*cut->Lav.params)[2].value = RoundTo(-(tilt + 90), 2);
  }
  cut->cutFlags &= ~0xF0u;
  cut->passModes[0] = (s.features & 4) ? 0 : s.percorso;
  cut->passModes[1] = s.sgrossMid;
  cut->passModes[2] = s.sgrossEnd;
  cut->bladeArrowCode = s.bladeExecDirection;
  if (bAngle == 90 && cAngle == 0) cut->beta = m.X() < 0.5 * run.bar->length ? -90 : 90;
  if (run.options.recog.MachiningDirectionCapability < 5 &&
      !(cut->beta == 0 || (std::fabs(cut->beta) == 90 && (bAngle == 0 || bAngle == 180)))) {
    run.WarnOnce("IDS_WORK_ANGLE_NOT_ENABLED");
    return 0;
  }
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);
  if (FindEqualCut(run, *cut)) return 1;
  run.Stage(cut.release(), RecognisedFeature{});
  return 1;
}

void FindNotching(RecognitionRun& run, const TopoDS_Face& face, const TopoDS_Shape& solid) {
  if (!run.bar) return;
  try {
    BRepAdaptor_Surface surf(face, Standard_True);
    if (surf.GetType() != GeomAbs_Plane) return;
    double u1, u2, v1, v2;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    const gp_Pnt p = surf.Value(0.5 * (u1 + u2), 0.5 * (v1 + v2));
    gp_Dir n = surf.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    const double length = run.bar->length, reach = run.options.recog.NotchingMaxDistFromEnd;
    if (Zero(n.X(), 3) || (n.X() < 0 && p.X() > reach) || (n.X() > 0 && p.X() < length - reach)) return;
    gp_Pnt c[4] = {surf.Value(u1, v1), surf.Value(u1, v2), surf.Value(u2, v2), surf.Value(u2, v1)};
    const TopoDS_Face notch = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(c[0], c[1], c[2], c[3], Standard_True).Wire(),
                                                      Standard_True)
                                  .Face();
    for (double w : run.SolidCrossings(gp_Lin(p, n)))
      if (w > 1e-6) return;  // the face looks into material
    const double t = NotchThickness(FirstBladeTool(run));
    const gp_Dir d = n.X() < 0 ? gp_Dir(-1, 0, 0) : gp_Dir(1, 0, 0);
    for (int side : {1, -1}) {
      const gp_Vec front = gp_Vec(n) * side;
      if (!Zero(Volume(CommonAhead(notch, front * 3, solid)), 3)) continue;
      const TopoDS_Shape ahead = CommonAhead(notch, front * run.options.recog.NotchingForwardProjLength, solid);
      const double forward = ahead.IsNull() ? 0 : Volume(ahead);
      int count = 2;
      if (!Zero(forward, 3)) {
        if (RoundTo(BoxGap(ahead, notch) - t, 3) <= 0) continue;
        count = 1;
      }
      gp_Pnt q[4] = {c[0], c[1], c[2], c[3]};
      const int code = QuadTouchingSides(solid, q, gp_Dir(front));
      const double a = d.X() < 0 ? std::max(q[0].X(), q[1].X()) : length - std::min(q[0].X(), q[1].X());
      const gp_Pnt m12((q[0].XYZ() + q[1].XYZ()) * 0.5), m34((q[2].XYZ() + q[3].XYZ()) * 0.5);
      const gp_Pnt along = q[0].Translated(gp_Vec(d) * (a + 3));
      if (code == 1) {
        BuildNotchingBladeCut(n, run, q[0], q[1], q[2], 0);
        if (count > 1) {
          gp_Vec w(m12, m34);
          w.SetX(0);
          if (w.Magnitude() > 1e-9) BuildNotchingBladeCut(gp_Dir(Snapped(w.Normalized())), run, q[0], q[1], along, 0);
        }
        break;
      }
      if (code == 2 && Zero(forward, 4)) {
        if (!AllNeighboursPlanar(run, face)) continue;
        const double width = q[2].Distance(q[1]);
        if (RoundTo(width - t, 4) < 0 || m12.Distance(m34) < 1e-9) continue;
        gp_Dir w(gp_Vec(m12, m34));
        gp_Pnt A = q[0], B = q[1], C = along;
        if (w.Z() < 0) {
          const gp_Vec shift = gp_Vec(w) * width;
          A.Translate(shift), B.Translate(shift), C.Translate(shift);
          w.Reverse();
        }
        BuildNotchingBladeCut(w, run, A, B, C, width);
        continue;
      }
      run.Trace("NOTCHING: FACE " + std::to_string(run.faces.FindIndex(face)) + " HAS NO FREE SIDE");
    }
  } catch (const Standard_Failure&) {
    run.Trace("FindNotching: OCC-Exception catched!");
  }
}

int JoinEndCuts(RecognitionRun& run) {
  auto& st = run.staged;
  // Cuts added while uniting are visited too: the list is read again at every step.
  for (size_t i = 0; i < st.size(); ++i) {
    if (!st[i].cut->IsBlade() || st[i].duplicate) continue;
    for (size_t j = 0; j < st.size(); ++j) {
      QCut* p = st[i].cut;
      QCut* q = st[j].cut;
      if (j == i || !q->IsBlade() || st[j].duplicate) continue;
      auto close = [](double x, double y) { return std::floor(10 * std::fabs(x - y)) == 0; };
      const double rp = p->Lav.params && p->Lav.paramCount > 2 ? (*p->Lav.params)[2].value : 0;
      const double rq = q->Lav.params && q->Lav.paramCount > 2 ? (*q->Lav.params)[2].value : 0;
      if (!close(p->alpha, q->alpha) || !close(p->beta, q->beta) || !close(rp, rq)) continue;
      const gp_Pnt p0 = Corner(*p, 0), p1 = Corner(*p, 1), q0 = Corner(*q, 0), q1 = Corner(*q, 1);
      auto parallel = [](const gp_Vec& x, const gp_Vec& y) {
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
      const bool fromP = p1.Distance(q0) < q1.Distance(p0);
      const gp_Pnt start = fromP ? p0 : q0, end = fromP ? q1 : p1;
      const gp_Dir normal(p->bladeCorners[3][0], p->bladeCorners[3][1], p->bladeCorners[3][2]);
      const double depth = std::max(p->depthRepeat.start.offset, q->depthRepeat.start.offset);
      const size_t before = st.size();
      if (BuildNotchingBladeCut(normal, run, start, end, Corner(*p, 2), depth) && st.size() > before) {
        st[i].duplicate = true;
        st[j].duplicate = true;
      }
      break;
    }
  }
  return 1;
}

}  // namespace recognition
