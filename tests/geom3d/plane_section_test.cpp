// The direct section of a rectangular plane face by a plane against the kernel's general section.
#include "geom3d/geom3d_plane_section.h"
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using geom3d::detail::GeneralSectionEdges;
using geom3d::detail::PlaneSectionEdge;
using geom3d::detail::SectionEdges;

// The face the recognition cuts a planar wall with: its plane, 5000000 each way.
TopoDS_Shape Unbounded(const gp_Pln& p) { return BRepBuilderAPI_MakeFace(p, -5e6, 5e6, -5e6, 5e6).Face(); }

// Each coordinate is compared on its own, so a failure names the axis that is off; two points that
// pass may be up to 1.73 times tol apart.
void ExpectNear(const gp_Pnt& a, const gp_Pnt& b, double tol) {
  EXPECT_NEAR(a.X(), b.X(), tol);
  EXPECT_NEAR(a.Y(), b.Y(), tol);
  EXPECT_NEAR(a.Z(), b.Z(), tol);
}

// Same curve kind, orientation, line origin and direction, range and ends.
void ExpectSameEdge(const TopoDS_Edge& direct, const TopoDS_Edge& general) {
  EXPECT_EQ(direct.Orientation(), general.Orientation());
  double f1, l1, f2, l2;
  Handle(Geom_Curve) c1 = BRep_Tool::Curve(direct, f1, l1), c2 = BRep_Tool::Curve(general, f2, l2);
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on to
  // its next check. The null checks must come before the curves are used.
  ASSERT_FALSE(c1.IsNull());
  ASSERT_FALSE(c2.IsNull());
  EXPECT_EQ(c1->DynamicType(), c2->DynamicType());
  Handle(Geom_Line) a = Handle(Geom_Line)::DownCast(c1), b = Handle(Geom_Line)::DownCast(c2);
  ASSERT_FALSE(a.IsNull());
  ASSERT_FALSE(b.IsNull());
  // Parameters count from the line's origin, so the origins have to agree before the ranges can be
  // compared: the same segment on a shifted origin would have other end parameters.
  ExpectNear(a->Lin().Location(), b->Lin().Location(), 1e-7);
  // The dot product is 1 for equal directions and -1 for opposite ones, so a line running the
  // other way fails. The bound allows an angle of about 1.4e-6 radians.
  EXPECT_GT(a->Lin().Direction().Dot(b->Lin().Direction()), 1 - 1e-12);
  EXPECT_NEAR(f1, f2, 1e-7);
  EXPECT_NEAR(l1, l2, 1e-7);
  ExpectNear(c1->Value(f1), c2->Value(f2), 1e-7);
  ExpectNear(c1->Value(l1), c2->Value(l2), 1e-7);
  TopoDS_Vertex v1, v2, w1, w2;
  TopExp::Vertices(direct, v1, v2);
  TopExp::Vertices(general, w1, w2);
  // An end without a vertex is allowed, but then it has to be missing on both edges; points are
  // compared only where vertices exist.
  ASSERT_EQ(v1.IsNull(), w1.IsNull());
  ASSERT_EQ(v2.IsNull(), w2.IsNull());
  if (!v1.IsNull()) ExpectNear(BRep_Tool::Pnt(v1), BRep_Tool::Pnt(w1), 1e-7);
  if (!v2.IsNull()) ExpectNear(BRep_Tool::Pnt(v2), BRep_Tool::Pnt(w2), 1e-7);
  EXPECT_NEAR(BRep_Tool::Tolerance(direct), BRep_Tool::Tolerance(general), 1e-9);
}

TEST(Geom3DPlaneSection, SameEdgesAsTheGeneralSection) {
  const gp_Dir X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const gp_Pln level(gp_Pnt(60, -30, 70), Z);
  gp_Ax3 leftHanded(gp_Pnt(10, -5, 40), Y, X);
  // Turning Y round while X and the normal stay makes the axes left-handed, so the normal is no
  // longer X cross Y.
  leftHanded.YReverse();
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(3, 4, 5));
  // A 100 x 100 sheet in the plane y = 0. The cylinder runs from y = -1 to y = 1 and so goes right
  // through it, leaving a planar face with a second wire of radius 5.
  const TopoDS_Shape pierced =
      BRepAlgoAPI_Cut(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), Y), -50, 50, -50, 50).Face(),
                      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -1, 0), Y), 5, 2).Shape())
          .Shape();
  struct Case {
    const char* what;
    // A function and not a finished shape: each wall is built inside the loop, after the trace
    // with the case's name is set. The lambdas capture the locals above by reference, so those
    // must outlive the loop.
    std::function<TopoDS_Shape()> wall;
    gp_Pln section;
    // True where PlaneSectionEdge has to deliver the edge itself, false where it has to decline
    // and leave the work to the general section.
    bool direct;
  };
  const Case cases[] = {
      {"wall across the level", [&] { return Unbounded(gp_Pln(gp_Pnt(10, -5, 40), Y)); }, level, true},
      {"wall facing the other way", [&] { return Unbounded(gp_Pln(gp_Pnt(10, -5, 40), Y.Reversed())); }, level, true},
      {"level facing down", [&] { return Unbounded(gp_Pln(gp_Pnt(10, -5, 40), Y)); },
       gp_Pln(gp_Pnt(60, -30, 70), Z.Reversed()), true},
      {"wall along the bar with its own axes", [&] { return Unbounded(gp_Pln(gp_Ax3(gp_Pnt(10, -5, 40), X, Y))); },
       level, true},
      {"left-handed wall axes", [&] { return Unbounded(gp_Pln(leftHanded)); }, level, true},
      {"both inclined", [&] { return Unbounded(gp_Pln(gp_Pnt(3, -5, 40), gp_Dir(1, 1, 0))); },
       gp_Pln(gp_Pnt(60, -30, 70), gp_Dir(0.2, 0.1, 1)), true},
      {"wall 5 degrees off the level",
       [&] { return Unbounded(gp_Pln(gp_Pnt(0, 0, 70), gp_Dir(0, std::sin(0.087), std::cos(0.087)))); }, level, true},
      {"a pocket wall 20 x 10, the level on its top side",
       [&] { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(100, -5, 65), Y), -10, 10, -5, 5).Face(); }, level, true},
      {"a moved wall", [&] { return Unbounded(gp_Pln(gp_Pnt(10, -5, 40), gp_Dir(1, 1, 1))).Moved(shift); }, level, true},
      {"the level misses a small wall", [&] { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, -5, 0), Y), -10, 10, -5, 5).Face(); },
       level, false},
      {"a wall of a coarser tolerance",
       [&] {
         TopoDS_Face f = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(10, -5, 40), Y), -5e6, 5e6, -5e6, 5e6).Face();
         // Sets the tolerance of the finished face to 1e-4 while its plane stays as in the first
         // case, so the tolerance alone turns the direct way off.
         BRep_Builder().UpdateFace(f, 1e-4);
         return TopoDS_Shape(f);
       },
       level, false},
      {"parallel planes", [&] { return Unbounded(gp_Pln(gp_Pnt(0, 0, 10), Z)); }, level, false},
      {"a reversed face", [&] { return Unbounded(gp_Pln(gp_Pnt(10, -5, 40), Y)).Reversed(); }, level, false},
      {"a face with a hole", [&] { return fixtures::Faces(pierced).front(); }, gp_Pln(gp_Pnt(0, 0, 0), Z), false},
      {"a cylinder",
       [&] {
         // The section at z = 5 crosses the hole's wall at half height, so it is the surface type
         // that rules the direct way out, not a missing intersection.
         return TopoDS_Shape(fixtures::FaceOfType(fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), GeomAbs_Cylinder));
       },
       gp_Pln(gp_Pnt(0, 0, 5), Z), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Shape wall = c.wall();
    ASSERT_FALSE(wall.IsNull());
    const Handle(Geom_Surface) cutter = new Geom_Plane(c.section);
    TopoDS_Edge alone;
    // Only the verdict is checked here; the edge itself is compared below through SectionEdges,
    // the entry that picks between the two ways.
    EXPECT_EQ(PlaneSectionEdge(wall, cutter, alone), c.direct);
    const std::vector<TopoDS_Edge> general = GeneralSectionEdges(wall, cutter);
    const std::vector<TopoDS_Edge> got = SectionEdges(wall, cutter);
    // The number of edges must agree for every case, including those where the direct way
    // declines.
    ASSERT_EQ(got.size(), general.size());
    // Declined cases end here with just the count compared; the checks below index the first edge
    // of both lists and need exactly one.
    if (!c.direct) continue;
    ASSERT_EQ(got.size(), 1u);
    ExpectSameEdge(got[0], general[0]);
    // Trimmed to a wall of a pocket on that plane as the analysis does: the same edge for its callers.
    const TopoDS_Face pocketWall = BRepBuilderAPI_MakeFace(BRepAdaptor_Surface(TopoDS::Face(wall)).Plane(), -8, 8, -4, 4).Face();
    TopoDS_Edge t1, t2;
    // The trimming has to succeed even where this small wall does not reach the section plane: in
    // the first case it stays within 8 of z = 40 while the edge lies at z = 70. What counts is its
    // extent along the line.
    const bool trimmed1 = COCCGeom3D::TrimSectionEdgeToFace(t1, pocketWall, got[0], c.section);
    EXPECT_TRUE(trimmed1);
    EXPECT_EQ(trimmed1, COCCGeom3D::TrimSectionEdgeToFace(t2, pocketWall, general[0], c.section));
    // Without a trimmed edge there would be no curve to compare, so this step depends on the
    // verdict above.
    if (trimmed1) ExpectSameEdge(t1, t2);
  }
}

}  // namespace
