// End walls of a face along a working direction.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BOPTools_AlgoTools3D.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

// IsSame compares the shape and its location but not its orientation, so an edge or face met from
// two sides counts as one.
bool Contains(const TopTools_ListOfShape& l, const TopoDS_Shape& s) {
  for (const TopoDS_Shape& x : l)
    if (x.IsSame(s)) return true;
  return false;
}

// A point of face f near edge e at parameter t, 0.1 inside on either side; false when neither
// lies in the face.
bool PointNearEdgeInFace(const TopoDS_Edge& e, const TopoDS_Face& f, double t,
                         const Handle(IntTools_Context)& context, gp_Pnt& p) {
  // The edge as the face holds it, so that the first step goes into the face.
  TopoDS_Edge own = e;
  for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next())
    if (ex.Current().IsSame(e)) {
      own = TopoDS::Edge(ex.Current());
      break;
    }
  for (double step : {0.1, -0.1}) {
    gp_Pnt2d uv;
    gp_Pnt q;
    if (BOPTools_AlgoTools3D::PointNearEdge(own, f, t, step, uv, q) != 0) continue;
    if (!context->IsPointInOnFace(f, uv)) continue;
    p = q;
    return true;
  }
  return false;
}

// Angle in degrees between the direction from pe to pn and the outward normal of `base` on e.
bool RiseAngle(const TopoDS_Edge& e, const TopoDS_Face& base, double t, const gp_Pnt& pe,
               const gp_Pnt& pn, const Handle(IntTools_Context)& context, bool snap, double& deg) {
  gp_Dir n;
  BOPTools_AlgoTools3D::GetNormalToFaceOnEdge(e, base, t, n, context);
  if (snap) COCCGeom3D::SnapDirComponents(n, 0);
  if (base.Orientation() == TopAbs_REVERSED) n.Reverse();
  gp_Vec v(pe, pn);
  if (v.Magnitude() <= gp::Resolution()) return false;
  // Measured against the outward normal: 0 is a wall standing straight up on the base, 90 a
  // neighbour that carries on flat, more than 90 one that falls away.
  deg = v.Angle(gp_Vec(n)) * 180 / kPi;
  return true;
}

}  // namespace

// Takes the outer wire's edges at the two ends along the direction and looks at the faces beyond
// them for walls that rise from the face. Returns 0 with both ends open, 1 with one closed and -10
// with both closed, so -10 is a full result with flags, extent and points filled in. Without a
// direction the face's own axis is used, provided GetFaceAxis reports kind 2.
int COCCGeom3D::AnalyzeFaceBoundary(const gp_Dir* direction, const TopoDS_Face& face,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                    int& startClosed, int& endClosed, double& extent,
                                    gp_Pnt* startWall, gp_Pnt* endWall) const {
  startClosed = endClosed = 0;
  extent = 0.0;
  if (face.IsNull()) return -1;
  return Guard(-2, [&]() -> int {
    TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
    if (outer.IsNull()) return -2;
    gp_Dir D;
    if (direction) {
      D = *direction;
      if (IsDirectionAlongFaceEx(face, D, nullptr, nullptr, nullptr, nullptr) != 1) return -3;
    } else {
      gp_Dir fd, ad;
      const int axisKind = GetFaceAxis(face, fd, ad);
      if (axisKind == 1) return -5;
      if (axisKind != 2) return -4;
      D = ad;
    }
    gp_Pnt hi, lo;
    TopoDS_Edge hiEdge, loEdge;
    TopTools_ListOfShape endEdges, startEdges;
    extent = GetExtentAlongDirectionEx(outer, gp_Vec(D), hi, lo, hiEdge, loEdge, endEdges, startEdges, 0);
    if (RealLessOrEqual(4, extent, 0)) return -6;

    // Edges at one end only; an edge at both levels spans the face and belongs to neither.
    std::vector<std::pair<TopoDS_Edge, bool>> kept;  // edge, at the start
    for (const TopoDS_Shape& e : startEdges)
      if (!Contains(endEdges, e)) kept.emplace_back(TopoDS::Edge(e), true);
    for (const TopoDS_Shape& e : endEdges)
      if (!Contains(startEdges, e)) kept.emplace_back(TopoDS::Edge(e), false);

    // The face itself starts out as visited so that it cannot count as its own wall. A neighbour
    // is judged once, at the first kept edge that reaches it, and start edges come first.
    TopTools_ListOfShape visited;
    visited.Append(face);
    int startWalls = 0, endWalls = 0;
    gp_Pnt startPoint(0, 0, 0), endPoint(0, 0, 0);
    for (const auto& entry : kept) {
      // Plain references rather than a structured binding: the lambda below captures E.
      const TopoDS_Edge& E = entry.first;
      const bool atStart = entry.second;
      double f, l;
      Handle(Geom_Curve) C = BRep_Tool::Curve(E, f, l);
      if (C.IsNull() || !edgeFaces.Contains(E)) continue;
      const double t = (f + l) / 2;
      for (const TopoDS_Shape& s : edgeFaces.FindFromKey(E)) {
        if (s.ShapeType() != TopAbs_FACE || Contains(visited, s)) continue;
        visited.Append(s);
        const TopoDS_Face& F = TopoDS::Face(s);
        const bool isWall = Guard(false, [&] {
          int kind = 0, axisKind = 0;
          const int suits = IsDirectionAlongFaceEx(F, D, nullptr, nullptr, &kind, &axisKind);
          if (axisKind != 1 && axisKind != 2) return false;
          const bool coneLike = kind == 3 || kind == 43 || kind == 48;
          // A neighbour that itself runs along D continues the face instead of ending it, unless
          // it is of kind 3, 43 or 48, which go on to the angle test.
          if (suits == 1 && !coneLike) return false;
          gp_Pnt inner;
          gp_Pnt2d uv;
          if (BOPTools_AlgoTools3D::PointInFace(F, inner, uv, context) != 0) return false;
          gp_Pnt pn;
          if (!PointNearEdgeInFace(E, F, t, context, pn)) return false;
          const gp_Pnt pe = C->Value(t);
          // The probe steps 0.1 away from the edge; a point that ends up within 0.01 of it gives
          // no dependable direction.
          if (pn.Distance(pe) <= 0.01) return false;
          double deg;
          if (!RiseAngle(E, face, t, pe, pn, context, false, deg)) return false;
          return !RealGreaterOrEqual(2, deg, 90);
        });
        if (!isWall) continue;
        if (atStart) {
          ++startWalls;
          startPoint = C->Value(t);
        } else {
          ++endWalls;
          endPoint = C->Value(t);
        }
      }
    }
    // With several walls at one end the last one found supplies the point, and with none it is
    // (0,0,0), so the flags have to be read first.
    if (startWall) *startWall = startPoint;
    if (endWall) *endWall = endPoint;
    startClosed = startWalls > 0 ? 1 : 0;
    endClosed = endWalls > 0 ? 1 : 0;
    if (startClosed && endClosed) return -10;
    return (startClosed || endClosed) ? 1 : 0;
  });
}

// Answers for a single pair of faces, without an adjacency map: the wall must rise at less than 90
// degrees to the base's normal at their common edge, and that edge must lie at one end of the base
// along d.
int COCCGeom3D::IsEndWallOfFace(const TopoDS_Face& wall, const TopoDS_Face& base, const gp_Dir& d) const {
  if (wall.IsNull() || base.IsNull()) return 0;
  return Guard(0, [&] {
    TopoDS_Edge E;
    if (!GetCommonEdge(wall, base, E)) return 0;
    double f, l;
    Handle(Geom_Curve) C = BRep_Tool::Curve(E, f, l);
    if (C.IsNull()) return 0;
    gp_Pnt inner;
    gp_Pnt2d uv;
    if (BOPTools_AlgoTools3D::PointInFace(wall, inner, uv, context) != 0) return 0;
    const double t = (f + l) / 2;
    gp_Pnt pn;
    if (!PointNearEdgeInFace(E, wall, t, context, pn)) return 0;
    const gp_Pnt pe = C->Value(t);
    if (pn.Distance(pe) <= 0.01) return 0;
    double deg;
    if (!RiseAngle(E, base, t, pe, pn, context, true, deg)) return 0;
    gp_Pnt A, B;
    // This also catches the -1 of a failed scan, in which case A and B were not filled in.
    if (RealLessOrEqual(4, GetExtentAlongDirection(ShapeAnalysis::OuterWire(base), gp_Vec(d), &A, &B, 4), 0))
      return 0;
    // Distances along d from the edge's middle to the two extreme points. For a base from z 0 to
    // 10 and d along Z, an edge at z 10 gives 0 and 10 and passes; one at z 4 gives 6 and 4 and
    // does not.
    const double dA = ProjectPointOnLine(A, pe, d).Distance(pe);
    const double dB = ProjectPointOnLine(B, pe, d).Distance(pe);
    return ((RealEqual(4, dA, 0) || RealEqual(4, dB, 0)) && RealLess(2, deg, 90)) ? 1 : 0;
  });
}
