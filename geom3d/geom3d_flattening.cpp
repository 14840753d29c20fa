// The region that the face milling of a box end face has to cover.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <array>
#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

struct Side {
  int face = 0;
  gp_Pnt centre;
  gp_Dir normal{1, 0, 0};
  double clearance = 0;
  double span = 0;
  double extension = 0;
  double finalExtension = 0;
};

// The section of the quadrilateral swept along `sweep` with the solid; null when empty.
TopoDS_Shape SweptSection(const std::array<gp_Pnt, 4>& quad, const gp_Vec& sweep,
                          const TopoDS_Shape& solid) {
  BRepBuilderAPI_MakePolygon poly(quad[0], quad[1], quad[2], quad[3], Standard_True);
  if (!poly.IsDone()) return TopoDS_Shape();
  BRepBuilderAPI_MakeFace mf(poly.Wire(), Standard_True);
  if (!mf.IsDone()) return TopoDS_Shape();
  BRepPrimAPI_MakePrism prism(mf.Face(), sweep, Standard_False, Standard_True);
  BRepAlgoAPI_Section section(prism.Shape(), solid);
  if (!section.IsDone()) return TopoDS_Shape();
  TopoDS_Shape s = section.Shape();
  TopExp_Explorer ex(s, TopAbs_EDGE);
  return ex.More() ? s : TopoDS_Shape();
}

}  // namespace

COCCBoundBox COCCGeom3D::ComputeFlatteningBox(const TopoDS_Shape& solid, COCCBoundBox& box,
                                              const gp_Dir& D, const std::vector<int>* closedFaces,
                                              int* done, FlatteningSideInfo* info, double g,
                                              double r, double s) {
  if (done) *done = 0;
  if (info) *info = FlatteningSideInfo();
  ClearShapeGroups();
  COCCBoundBox empty;
  if (solid.IsNull()) return empty;
  if (g < 0) g = flattenSafeLeadInOut;
  if (r < 0) r = flattenToolDiameter / 2;
  if (s < 0) s = flattenSafeDistance;
  return Guard(empty, [&]() -> COCCBoundBox {
    if (!box.HasVolume()) return empty;
    double length = 0;
    const std::vector<int> faces = box.GetSideFacesForDirection(D, &length);
    if (faces.size() != 4 || RealLessOrEqual(4, length, 0)) return empty;
    int endFace = 0;
    Handle(Geom_Plane) endPlane = box.GetFacePlaneForDirection(D, &endFace);
    if (endPlane.IsNull()) return empty;

    std::array<Side, 4> sides;
    for (int w = 0; w < 4; ++w) {
      Side& side = sides[w];
      side.face = faces[w];
      bool found = false;
      side.centre = box.GetFaceCentre(side.face, &found);
      const gp_Ax1 ax = box.GetFaceAxis(side.face, &found);
      if (!found) return empty;
      side.normal = ax.Direction();
      side.span = box.GetFaceArea(side.face) / length;
      if (closedFaces && std::find(closedFaces->begin(), closedFaces->end(), side.face) != closedFaces->end()) {
        side.clearance = 0;
        continue;
      }
      // A probe of the face, from the middle of the box outwards.
      side.clearance = Guard(0.0, [&] {
        TColgp_SequenceOfPnt corners = box.GetFaceCorners(side.face);
        if (corners.Length() != 4) return 0.0;
        const gp_Vec back = -0.5 * box.GetSizeAlongFace(side.face) * gp_Vec(side.normal);
        std::array<gp_Pnt, 4> quad;
        for (int k = 0; k < 4; ++k) {
          const gp_Pnt& c = corners(k + 1);
          const double dist = c.Distance(side.centre);
          const double inset = dist < 1 ? dist / 5 : 0.1;
          quad[k] = PointAtDistance(c, inset, gp_Vec(c, side.centre)).Translated(back);
        }
        TopoDS_Shape section = SweptSection(quad, 50000 * gp_Vec(side.normal), solid);
        if (section.IsNull()) return 1e9;
        COCCBoundBox sb(section, true, false, false);
        double nearGap = 1e9, farGap = 1e9;
        if (!box.GetFaceOffsets(side.face, sb, nearGap, farGap) || RealLessOrEqual(4, nearGap, 0))
          return 0.0;
        return nearGap;
      });
    }
    int cornerClosed = 0;
    for (int w = 0; w < 4; ++w)
      if (RealEqual(4, sides[w].clearance, 0) && RealEqual(4, sides[(w + 1) % 4].clearance, 0))
        cornerClosed = 1;

    const double M = g + r + s;
    for (Side& side : sides) {
      if (RealEqual(4, side.clearance, 0))
        side.extension = 0;
      else if (RealGreaterOrEqual(4, side.clearance, M))
        side.extension = M;
      else
        side.extension = side.clearance;
    }

    // Material above the run-out strips beside the free sides.
    double best = 1e9;
    bool found = false;
    for (const Side& side : sides) {
      if (!RealGreater(4, side.extension, 0) || !RealGreater(4, side.span, 0)) continue;
      Guard(0, [&] {
        const double k = side.extension < 0.1 ? side.extension / 10 : 0.1;
        const gp_Vec T(gp_Dir(side.normal.Crossed(D)));
        const gp_Vec N(side.normal);
        const gp_Pnt p0 = side.centre.Translated(k * N);
        const double half = side.span / 2 - k;
        const gp_Vec out = (side.extension - k) * N;
        std::array<gp_Pnt, 4> quad = {p0.Translated(-half * T), p0.Translated(half * T),
                                      p0.Translated(half * T + out), p0.Translated(-half * T + out)};
        TopoDS_Shape section = SweptSection(quad, 50000 * gp_Vec(D), solid);
        if (section.IsNull()) return 0;
        COCCBoundBox sb(section, true, false, false);
        double g1 = 1e9, g2 = 1e9;
        if (!box.GetFaceOffsets(endFace, sb, g1, g2) || (!RealGreater(4, g1, 0) && !RealGreater(4, g2, 0)))
          return 0;
        found = true;
        double d = 0;
        const gp_Dir axes[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
        for (int a = 0; a < 3; ++a) {
          const double angle = side.normal.Angle(axes[a]);
          if (angle >= 0.01 && kPi - angle >= 0.01) continue;
          const bool positive = angle < 0.01;
          const gp_Pnt nearCorner = positive ? sb.GetMinCorner() : sb.GetMaxCorner();
          d = std::fabs(nearCorner.Coord(a + 1) - side.centre.Coord(a + 1));
        }
        d -= 0.05;
        if (RealLessOrEqual(4, d, 0)) d = 0;
        if (RealLess(4, d, best)) best = d;
        return 0;
      });
    }

    double minExt = 1e9;
    for (Side& side : sides) {
      side.finalExtension = (found && !RealEqual(4, side.extension, 0)) ? best : side.extension;
      if (RealGreater(4, side.finalExtension, 0) && side.finalExtension < minExt) minExt = side.finalExtension;
    }
    double W = RealGreater(4, minExt, 0) ? 2 * (minExt - g - s) : 0;
    if (W <= 0) W = 0;
    if (W > 0) {
      const double S13 = sides[0].finalExtension + sides[1].span + sides[2].finalExtension;
      const double S24 = sides[1].finalExtension + sides[0].span + sides[3].finalExtension;
      const double smaller = std::min(S13, S24);
      if (RealGreaterOrEqual(4, W, smaller)) W = smaller / 2;
    }
    const double limit = W / 2 + g + s;
    for (Side& side : sides) side.finalExtension = std::min(side.finalExtension, limit);

    bool centreFound = false;
    const gp_Pnt endCentre = box.GetFaceCentre(endFace, &centreFound);
    TopTools_ListOfShape edges;
    for (const Side& side : sides) {
      gp_Pnt p = side.finalExtension > 0 ? side.centre.Translated(side.finalExtension * gp_Vec(side.normal))
                                         : side.centre;
      p = ProjectPointOnPlane(endPlane->Pln(), p);
      if (p.Distance(endCentre) > 0.01) edges.Append(BRepBuilderAPI_MakeEdge(endCentre, p).Edge());
    }
    edges.Append(BRepBuilderAPI_MakeEdge(endCentre, endCentre.Translated(-length * gp_Vec(D))).Edge());
    COCCBoundBox result(edges);

    if (done) *done = 1;
    if (info) {
      info->cornerClosed = cornerClosed;
      info->toolDiameter = W;
      info->extension1 = sides[0].finalExtension;
      info->span13 = sides[1].span;
      info->extension3 = sides[2].finalExtension;
      info->extension2 = sides[1].finalExtension;
      info->span24 = sides[0].span;
      info->extension4 = sides[3].finalExtension;
    }
    return result;
  });
}
