// Texts of picked points, distances and edges of a known box and cylinder.
#include <BRepAdaptor_Curve.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include "import3d/inspect_texts.h"

namespace {

using import3d::InspectUnits;

// Compares the texts import3d makes for picked points, distances and edges with strings worked out
// by hand from simple shapes. The tests share only these two unit settings: each one builds its
// own points or solid, looks up an edge if it needs one, and checks the returned string. Points
// print as (x, -y, z), so a y of zero shows as -0.00. A default InspectUnits gives millimetres
// with two decimals.
const InspectUnits kMm{}, kInches{true};

TEST(InspectTextTest, PointsAndDistances) {
  const gp_Pnt a(0, 0, 0), b(30, 40, 0);
  EXPECT_EQ(import3d::FirstPointText(b, kMm), "IDS_PNT1 \t(30.00, -40.00, 0.00)\r\n\r\nIDS_SEL_SECOND_VERTEX\r\n");
  // The printed second coordinates run from -0.00 to -40.00, yet dw comes out as a plain 40.00.
  EXPECT_EQ(import3d::DistanceText(a, b, kMm),
            "IDS_PNT1 \t(0.00, -0.00, 0.00)\r\nIDS_PNT2 \t(30.00, -40.00, 0.00)\r\nIDS_DISTANCE \t= 50.00 mm\r\n"
            "\t\t(dx = 30.00 mm)\r\n\t\t(dw = 40.00 mm)\r\n\t\t(dh = 0.00 mm)\r\n\r\n\r\n");
  // 25.4 mm is exactly one inch, and inches print four decimals when no digits are set.
  EXPECT_EQ(import3d::DistanceText(a, gp_Pnt(25.4, 0, 0), kInches),
            "IDS_PNT1 \t(0.0000, -0.0000, 0.0000)\r\nIDS_PNT2 \t(1.0000, -0.0000, 0.0000)\r\nIDS_DISTANCE \t= 1.0000 in\r\n"
            "\t\t(dx = 1.0000 in)\r\n\t\t(dw = 0.0000 in)\r\n\t\t(dh = 0.0000 in)\r\n\r\n\r\n");
  const struct {
    gp_Pnt b;
    gp_Dir n;
  } planes[] = {{gp_Pnt(30, 40, 0), gp_Dir(0, 0, 1)}, {gp_Pnt(0, 0, 7), gp_Dir(-1, 0, 0)},
                {gp_Pnt(0, 5, 0), gp_Dir(1, 0, 0)}, {gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)}};
  for (const auto& p : planes) EXPECT_TRUE(import3d::DistancePlaneNormal(a, p.b).IsEqual(p.n, 1e-12));
}

TEST(InspectTextTest, StraightEdgeOfABox) {
  // The box's edge along X from its origin corner.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
  TopoDS_Edge alongX;
  for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More() && alongX.IsNull(); ex.Next()) {
    const TopoDS_Edge e = TopoDS::Edge(ex.Current());
    // Four edges of the box run along X, so the start point at the origin singles out one of them.
    if (BRepAdaptor_Curve(e).Line().Direction().IsParallel(gp::DX(), 1e-9) &&
        BRepAdaptor_Curve(e).Value(BRepAdaptor_Curve(e).FirstParameter()).Distance(gp::Origin()) < 1e-9)
      alongX = e;
  }
  ASSERT_FALSE(alongX.IsNull());
  EXPECT_EQ(import3d::EdgeText(alongX, gp::Origin(), kMm),
            "IDS_LINE\r\n\r\nIDS_LUNGHEZZA \t100.00 mm\r\n\r\nIDS_START \t(0.00, -0.00, 0.00)\r\n"
            "IDS_END \t(100.00, -0.00, 0.00)\r\n\r\nIDS_ANGOLO_RISP_WX \t0.00\xB0\r\nIDS_ANGOLO_RISP_HX \t0.00\xB0\r\n"
            "IDS_ANGOLO_RISP_WH \t90.00\xB0\r\n\r\n");
  // Measured from the bar's origin, in the Chinese form.
  InspectUnits chinese;
  chinese.chinese = true;
  const std::string moved = import3d::EdgeText(alongX, gp_Pnt(10, 0, 0), chinese);
  // The given origin is subtracted from the point: 0 - 10 = -10.
  EXPECT_NE(moved.find("IDS_START \t(-10.00, -0.00, 0.00)"), std::string::npos);
  EXPECT_NE(moved.find("IDS_ANGOLO_RISP_WH \t90.00\r\n"), std::string::npos);
}

TEST(InspectTextTest, CircleEdgeOfACylinder) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 5, 20).Shape();
  TopoDS_Edge circle;
  for (TopExp_Explorer ex(cylinder, TopAbs_EDGE); ex.More() && circle.IsNull(); ex.Next())
    if (BRepAdaptor_Curve(TopoDS::Edge(ex.Current())).GetType() == GeomAbs_Circle) circle = TopoDS::Edge(ex.Current());
  ASSERT_FALSE(circle.IsNull());
  InspectUnits three;
  three.digits = 3;
  const std::string mm = import3d::EdgeText(circle, gp::Origin(), three);
  // Either end circle may be found first, so the expected height follows the one found, 0 or 20.
  const double z = BRepAdaptor_Curve(circle).Circle().Location().Z();
  const std::string h = z > 1 ? "20.00" : "0.00";
  // Three digits reach the radius and diameter, while coordinates and chord keep two. The end
  // point's y is 5 * sin(2 pi), a tiny negative number in floating point, so negating it prints
  // 0.00 where the start prints -0.00.
  EXPECT_EQ(mm, "IDS_CIRCLE\r\n\r\nIDS_RAGGIO \t5.000 mm\r\nIDS_DIAMETRO \t10.000 mm\r\n\r\nIDS_CENTER \t(0.00, -0.00, " + h +
                    ")\r\nIDS_START \t(5.00, -0.00, " + h + ")\r\nIDS_END \t(5.00, 0.00, " + h +
                    ")\r\n\r\nIDS_CORDA \t0.00 mm\r\n");
  const std::string in = import3d::EdgeText(circle, gp::Origin(), kInches);
  EXPECT_NE(in.find("IDS_RAGGIO \t0.1969 in\r\nIDS_DIAMETRO \t0.3937 in\r\n"), std::string::npos);
  InspectUnits hashed;
  hashed.hash = true;
  EXPECT_EQ(import3d::EdgeText(circle, gp::Origin(), hashed).find("IDS_CIRCLE\r\n\r\nHASH["), 0u);
}

}  // namespace
