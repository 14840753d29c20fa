/*
 * Turns a bar's guides into Open CASCADE shapes in the 3D view's frame. BuildGuideShapes branches
 * on guide.kind: 2 gives a box across the bar, 1 gives a plate lying in the guide's own plane, and
 * other kinds give an empty result. BuildGuideShape makes a plain edge for a guide defined by two
 * points. Neither keeps any state, and a Standard_Failure raised while building is turned into an
 * empty result.
 */
#include "ui/view3d_guides.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/reals.h"

namespace view3d {

namespace {

using platform::kPi;

gp_Pnt ProjectOnPlane(const gp_Pnt& p, const gp_Pln& plane) {
  const gp_Vec n(plane.Axis().Direction());
  const gp_Vec d(plane.Location(), p);
  return p.Translated(-n * d.Dot(n));
}

}  // namespace

GuideShapes BuildGuideShapes(const QRLine& guide, const QBar& bar) {
  GuideShapes out;
  const QProfileBase* profile = bar.profile;
  const double ymin = profile ? profile->ymin : 0, ymax = profile ? profile->ymax : bar.H();
  const double zmin = profile ? profile->zmin : 0, zmax = profile ? profile->zmax : bar.W();
  try {
    if (guide.kind == 2) {
      const auto p = guide.position.NewPnt3d();
      if (!p) return out;
      // Bar z becomes negative view y, hence the min and max below. With no profile, W = 100 and H
      // = 50, the box runs from 20 to -120 in view y and from -20 to 70 in view z.
      const gp_Pnt a(p->x - 0.01, -(zmin - 20), ymin - 20), b(p->x + 0.01, -(zmax + 20), ymax + 20);
      out.plate = BRepPrimAPI_MakeBox(gp_Pnt(a.X(), std::min(a.Y(), b.Y()), a.Z()),
                                      gp_Pnt(b.X(), std::max(a.Y(), b.Y()), b.Z()))
                      .Shape();
      out.corners = {gp_Pnt(p->x, -(zmin - 20), ymin - 20), gp_Pnt(p->x, -(zmax + 20), ymin - 20),
                     gp_Pnt(p->x, -(zmin - 20), ymax + 20), gp_Pnt(p->x, -(zmax + 20), ymax + 20)};
      return out;
    }
    if (guide.kind != 1) return out;
    const auto r = guide.position.NewReferencePnt3d();
    const double v = guide.position.start.EvaluateValue(0);
    const double alpha = guide.angle;
    const double rx = r ? r->x : 0, ry = r ? r->y : 0, rz = r ? r->z : 0;
    // The guide's value shifts the point within the cross-section: with v = 30, alpha = 0 raises
    // bar y by 30 and alpha = 90 degrees lowers bar z by 30.
    const gp_Pnt p(rx, -(rz - v * std::sin(alpha)), ry + v * std::cos(alpha));
    const double* d = guide.position.start.dir;
    const gp_Vec n(d[0], -d[2], d[1]);
    if (n.Magnitude() < Precision::Confusion()) return out;
    const gp_Pln plane(p, gp_Dir(n));
    const double L = bar.L(), W = bar.W(), H = bar.H();
    const gp_Pnt A(-20, 20, -20), B(-20, -(W + 20), -20), C(-20, -(W + 20), H + 20), D(-20, 20, H + 20);
    const gp_Pnt E(L + 20, 20, -20), F(L + 20, -(W + 20), -20), G(L + 20, -(W + 20), H + 20), Hc(L + 20, 20, H + 20);
    // The plate spans one diagonal of the cross-section, taken 20 larger all round, and the
    // quadrant of alpha picks which. With the plane's normal along view z, corners C and A land W
    // + 40 apart.
    const bool firstHalf = (alpha >= 0 && alpha <= kPi / 2) || (alpha >= kPi && alpha <= 3 * kPi / 2);
    const gp_Pnt corners[4] = {firstHalf ? C : B, firstHalf ? G : F, firstHalf ? E : Hc, firstHalf ? A : D};
    std::vector<gp_Pnt> q;
    for (const gp_Pnt& c : corners) q.push_back(ProjectOnPlane(c, plane));
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < 4; ++i) {
      // Two equal neighbouring corners would leave MakeEdge without an edge; out is still empty
      // here.
      if (q[i].Distance(q[(i + 1) % 4]) < Precision::Confusion()) return out;
      wire.Add(BRepBuilderAPI_MakeEdge(q[i], q[(i + 1) % 4]).Edge());
    }
    BRepBuilderAPI_MakeFace face(wire.Wire());
    gp_Vec t = gp_Vec(q[1], q[2]).Crossed(gp_Vec(q[0], q[1]));
    if (!face.IsDone() || t.Magnitude() < Precision::Confusion()) return out;
    t.Normalize();
    out.plate = BRepPrimAPI_MakePrism(face.Face(), t * 0.05).Shape();
    out.corners = q;
  } catch (const Standard_Failure&) {
    // Drops whatever was already filled in, so the caller gets a full result or an empty one.
    out = {};
  }
  return out;
}

TopoDS_Shape BuildGuideShape(const QRLineAbs& guide) {
  const gp_Pnt a(guide.startPoint.x, -guide.startPoint.z, guide.startPoint.y);
  const gp_Pnt b(guide.endPoint.x, -guide.endPoint.z, guide.endPoint.y);
  if (a.Distance(b) < Precision::Confusion()) return {};
  try {
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
  } catch (const Standard_Failure&) {
    return {};
  }
}

}  // namespace view3d
