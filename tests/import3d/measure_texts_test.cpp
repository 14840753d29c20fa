// Texts of picked points, distances, edges and faces of a known box, cylinder and cone.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "import3d/measure_texts.h"
#include "platform/numbers.h"

namespace {

using import3d::InspectUnits;

// Checks the measuring side of import3d from single texts up to a whole picking session. The text
// tests build a solid with known measures, find one edge or face in it and compare the returned
// string, in full or by its telling parts. The dimension test checks the drawn lines and their
// value as geometry. The session test then feeds picks in a fixed order to one InspectSession,
// where the result of a pick depends on the mode and on the first point kept from earlier picks.
// Its expected values come mostly from the same text functions the other tests pin down.
const InspectUnits kMm{}, kInches{true};

TEST(InspectTextTest, PointsAndDistances) {
  const gp_Pnt a(0, 0, 0), b(30, 40, 0);
  // The second coordinate is the negated y, so y = 40 prints as -40.00. The closing line asks for
  // the second vertex.
  EXPECT_EQ(import3d::FirstPointText(b, kMm), "IDS_PNT1 \t(30.00, -40.00, 0.00)\r\n\r\nIDS_SEL_SECOND_VERTEX\r\n");
  EXPECT_EQ(import3d::DistanceText(a, b, kMm),
            "IDS_PNT1 \t(0.00, -0.00, 0.00)\r\nIDS_PNT2 \t(30.00, -40.00, 0.00)\r\nIDS_DISTANCE \t= 50.00 mm\r\n"
            "\t\t(dx = 30.00 mm)\r\n\t\t(dw = 40.00 mm)\r\n\t\t(dh = 0.00 mm)\r\n\r\n\r\n");
  // One inch along x: 25.4 / 25.4 = 1.0000. The unit setting changes coordinates, distance and the
  // three differences together.
  EXPECT_EQ(import3d::DistanceText(a, gp_Pnt(25.4, 0, 0), kInches),
            "IDS_PNT1 \t(0.0000, -0.0000, 0.0000)\r\nIDS_PNT2 \t(1.0000, -0.0000, 0.0000)\r\nIDS_DISTANCE \t= 1.0000 in\r\n"
            "\t\t(dx = 1.0000 in)\r\n\t\t(dw = 0.0000 in)\r\n\t\t(dh = 0.0000 in)\r\n\r\n\r\n");
  const struct {
    gp_Pnt b;
    gp_Dir n;
  } planes[] = {{gp_Pnt(30, 40, 0), gp_Dir(0, 0, 1)}, {gp_Pnt(0, 0, 7), gp_Dir(-1, 0, 0)},
                {gp_Pnt(0, 5, 0), gp_Dir(1, 0, 0)}, {gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)}};
  // The last pair holds the same point twice and still has to give a usable normal, (1, 0, 0).
  // IsEqual compares the sense as well, so a normal pointing the opposite way fails.
  for (const auto& p : planes) EXPECT_TRUE(import3d::DistancePlaneNormal(a, p.b).IsEqual(p.n, 1e-12));
}

// The dimension of a distance: extension lines 0.1 of the distance plus 20 long, the dimension
// line at 0.9 of them, the value in millimetres or inches; a normal with a negative x draws as its reverse.
TEST(InspectTextTest, DistanceDimensionLinesAndValue) {
  struct Case {
    gp_Pnt b;
    gp_Dir n;
    bool inches;
    // The extension is 0.1 * distance + 20 in millimetres even when the value is in inches: 25.4
    // gives 2.54 + 20 = 22.54. The value drops trailing zeros and is cut, not rounded, after three
    // decimals: 10 / 25.4 = 0.3937 gives "0.393".
    double extension;
    const char* text;
  } cases[] = {{gp_Pnt(100, 0, 0), gp_Dir(0, 0, 1), false, 30, "100"},
               {gp_Pnt(1, 0, 0), gp_Dir(0, 0, 1), false, 20.1, "1"},
               {gp_Pnt(125.5, 0, 0), gp_Dir(0, 0, 1), false, 32.55, "125.5"},
               {gp_Pnt(25.4, 0, 0), gp_Dir(0, 0, 1), true, 22.54, "1"},
               {gp_Pnt(0, 10, 0), gp_Dir(-1, 0, 0), true, 21, "0.393"}};
  const gp_Pnt a(0, 0, 0);
  for (const Case& c : cases) {
    const import3d::DistanceDimension d = import3d::MakeDistanceDimension(a, c.b, c.n, c.inches);
    EXPECT_EQ(d.text, c.text);
    EXPECT_NEAR(d.lines[0][0].Distance(d.lines[0][1]), c.extension, 1e-9) << c.text;
    EXPECT_NEAR(d.lines[1][0].Distance(d.lines[1][1]), c.extension, 1e-9) << c.text;
    EXPECT_NEAR(d.lines[2][0].Distance(a), 0.9 * c.extension, 1e-9) << c.text;
    EXPECT_NEAR(d.lines[2][0].Distance(d.lines[2][1]), a.Distance(c.b), 1e-9) << c.text;
    // Only the last case has an x in its normal; there the normal and its reverse must put the
    // dimension line in the same place.
    if (c.n.X() == 0) continue;
    const import3d::DistanceDimension reversed = import3d::MakeDistanceDimension(a, c.b, c.n.Reversed(), c.inches);
    EXPECT_LT(reversed.lines[2][0].Distance(d.lines[2][0]), 1e-9) << c.text;
  }
  // 100 mm along x, drawn in the plane of z: the lines go off to -y, the text runs along x.
  const import3d::DistanceDimension d = import3d::MakeDistanceDimension(a, gp_Pnt(100, 0, 0), gp_Dir(0, 0, 1), false);
  EXPECT_LT(d.lines[0][1].Distance(gp_Pnt(0, -30, 0)), 1e-9);
  // The text sits halfway along the distance at the full extension of 30, just beyond the
  // dimension line at y = -27.
  EXPECT_LT(d.textFrame.Location().Distance(gp_Pnt(50, -30, 0)), 1e-9);
  EXPECT_TRUE(d.textFrame.XDirection().IsEqual(gp_Dir(1, 0, 0), 1e-12));
}

TEST(InspectTextTest, StraightEdgeOfABox) {
  // The box's edge along X from its origin corner.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
  TopoDS_Edge alongX;
  for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More() && alongX.IsNull(); ex.Next()) {
    const TopoDS_Edge e = TopoDS::Edge(ex.Current());
    // Line() can be called without checking the curve type because a box has straight edges only.
    // IsParallel accepts both senses of the direction, so the start point is what picks one edge
    // out of the four along X.
    if (BRepAdaptor_Curve(e).Line().Direction().IsParallel(gp::DX(), 1e-9) &&
        BRepAdaptor_Curve(e).Value(BRepAdaptor_Curve(e).FirstParameter()).Distance(gp::Origin()) < 1e-9)
      alongX = e;
  }
  ASSERT_FALSE(alongX.IsNull());
  // The angles are taken against planes: an edge along X lies in WX and HX, giving 0, and stands
  // upright on WH, giving 90.
  EXPECT_EQ(import3d::EdgeText(alongX, gp::Origin(), kMm),
            "IDS_LINE\r\n\r\nIDS_LUNGHEZZA \t100.00 mm\r\n\r\nIDS_START \t(0.00, -0.00, 0.00)\r\n"
            "IDS_END \t(100.00, -0.00, 0.00)\r\n\r\nIDS_ANGOLO_RISP_WX \t0.00\xB0\r\nIDS_ANGOLO_RISP_HX \t0.00\xB0\r\n"
            "IDS_ANGOLO_RISP_WH \t90.00\xB0\r\n\r\n");
  // Measured from the bar's origin, in the Chinese form.
  InspectUnits chinese;
  chinese.chinese = true;
  const std::string moved = import3d::EdgeText(alongX, gp_Pnt(10, 0, 0), chinese);
  EXPECT_NE(moved.find("IDS_START \t(-10.00, -0.00, 0.00)"), std::string::npos);
  // The line break directly after the number shows that the Chinese form leaves out the degree
  // sign.
  EXPECT_NE(moved.find("IDS_ANGOLO_RISP_WH \t90.00\r\n"), std::string::npos);
}

TEST(InspectTextTest, CircleEdgeOfACylinder) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 5, 20).Shape();
  TopoDS_Edge circle;
  // The cylinder also has a straight seam edge, so the search goes by curve type.
  for (TopExp_Explorer ex(cylinder, TopAbs_EDGE); ex.More() && circle.IsNull(); ex.Next())
    if (BRepAdaptor_Curve(TopoDS::Edge(ex.Current())).GetType() == GeomAbs_Circle) circle = TopoDS::Edge(ex.Current());
  ASSERT_FALSE(circle.IsNull());
  InspectUnits three;
  three.digits = 3;
  const std::string mm = import3d::EdgeText(circle, gp::Origin(), three);
  // The loop may stop at the bottom or the top circle; reading its height keeps the test
  // independent of the order of the edges.
  const double z = BRepAdaptor_Curve(circle).Circle().Location().Z();
  const std::string h = z > 1 ? "20.00" : "0.00";
  // A full circle starts and ends at the same point, hence the chord of 0.00. The signs of the
  // zeros differ because the end point's y is a tiny negative rounding rest of sin(2 pi), which
  // turns positive when negated.
  EXPECT_EQ(mm, "IDS_CIRCLE\r\n\r\nIDS_RAGGIO \t5.000 mm\r\nIDS_DIAMETRO \t10.000 mm\r\n\r\nIDS_CENTER \t(0.00, -0.00, " + h +
                    ")\r\nIDS_START \t(5.00, -0.00, " + h + ")\r\nIDS_END \t(5.00, 0.00, " + h +
                    ")\r\n\r\nIDS_CORDA \t0.00 mm\r\n");
  const std::string in = import3d::EdgeText(circle, gp::Origin(), kInches);
  // 5 / 25.4 = 0.19685 and 10 / 25.4 = 0.39370, rounded here to four decimals.
  EXPECT_NE(in.find("IDS_RAGGIO \t0.1969 in\r\nIDS_DIAMETRO \t0.3937 in\r\n"), std::string::npos);
  InspectUnits hashed;
  hashed.hash = true;
  // Position 0 means the hash block follows the heading at once; what stands inside the bracket is
  // not compared.
  EXPECT_EQ(import3d::EdgeText(circle, gp::Origin(), hashed).find("IDS_CIRCLE\r\n\r\nHASH["), 0u);
}

}  // namespace

namespace {

// The face of `shape` whose centre of mass is `centre`.
TopoDS_Face FaceAt(const TopoDS_Shape& shape, const gp_Pnt& centre) {
  // Computes the area properties of one face after another and stops at the first centre within
  // 1e-6 mm. When none fits, the result is a null face, which callers have to test before use.
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(ex.Current(), p);
    if (p.CentreOfMass().Distance(centre) < 1e-6) return TopoDS::Face(ex.Current());
  }
  return {};
}

// The kernel's area of a face, as the texts write it.
std::string SlantArea(const TopoDS_Face& face) {
  // With the default unit density the mass of a surface is its area in square millimetres.
  GProp_GProps p;
  BRepGProp::SurfaceProperties(face, p);
  return platform::FormatFixed(p.Mass(), 2);
}

// The degree sign is the single byte 0xB0, so the expected texts are not UTF-8.
const std::string kDeg = "\xB0";
// Builds the three closing angle lines, in the order WX, HX, WH. For a plane they are the angles
// of its normal, for a cylinder or cone those of its axis: an axis along Z gives 90, 0, 0.
std::string Angles(const char* wx, const char* hx, const char* wh) {
  return std::string("IDS_ANGOLO_RISP_WX \t") + wx + kDeg + "\r\nIDS_ANGOLO_RISP_HX \t" + hx + kDeg +
         "\r\nIDS_ANGOLO_RISP_WH \t" + wh + kDeg + "\r\n\r\n";
}

TEST(InspectTextTest, FacesOfABoxACylinderAndACone) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10, 30).Shape();
  const TopoDS_Shape half = BRepPrimAPI_MakeCylinder(10, 30, M_PI).Shape();
  const TopoDS_Shape cone = BRepPrimAPI_MakeCone(10, 20, 30).Shape();
  const TopoDS_Shape inchBox = BRepPrimAPI_MakeBox(25.4, 25.4, 10).Shape();
  // The areas follow from the sizes: 100 * 40 = 4000, 60 * 40 = 2400, 25.4 mm squared = 1 square
  // inch, and 2 * pi * 10 * 30 = 1884.96. Normals point out of the solid and print W as -y, so the
  // side at y = 0 shows W = 1.00.
  const struct {
    const char* what;
    TopoDS_Face face;
    InspectUnits units;
    std::string text;
  } cases[] = {
      {"box side y = 0", FaceAt(box, gp_Pnt(50, 0, 20)), kMm,
       "IDS_Geom_Plane\r\n\r\nIDS_AREA [ 4000.00 mm^2 ]\r\n\r\nIDS_PLANE_NORMAL [ H=-0.00  W=1.00  X=0.00 ]\r\n" +
           Angles("0.00", "90.00", "0.00")},
      // The normal (1, 0, 0) never shows a negative zero for W; H and X are written as they come.
      {"box end x = 100", FaceAt(box, gp_Pnt(100, 30, 20)), kMm,
       "IDS_Geom_Plane\r\n\r\nIDS_AREA [ 2400.00 mm^2 ]\r\n\r\nIDS_PLANE_NORMAL [ H=-0.00  W=0.00  X=1.00 ]\r\n" +
           Angles("0.00", "0.00", "90.00")},
      {"box end x = 0", FaceAt(box, gp_Pnt(0, 30, 20)), kMm,
       "IDS_Geom_Plane\r\n\r\nIDS_AREA [ 2400.00 mm^2 ]\r\n\r\nIDS_PLANE_NORMAL [ H=0.00  W=0.00  X=-1.00 ]\r\n" +
           Angles("0.00", "0.00", "90.00")},
      {"square inch", FaceAt(inchBox, gp_Pnt(12.7, 12.7, 0)), kInches,
       "IDS_Geom_Plane\r\n\r\nIDS_AREA [ 1.0000 in^2 ]\r\n\r\nIDS_PLANE_NORMAL [ H=-1.00  W=0.00  X=-0.00 ]\r\n" +
           Angles("90.00", "0.00", "0.00")},
      {"full cylinder", FaceAt(cylinder, gp_Pnt(0, 0, 15)), kMm,
       "IDS_Geom_CylindricalSurface\r\n\r\nIDS_AREA [ 1884.96 mm^2 ]\r\nIDS_SWEEP_ANGLE [ 360.00\xB0 ]\r\n\r\n"
       "IDS_DIAM = \t20.00 mm\r\n" + Angles("90.00", "0.00", "0.00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops here if FaceAt found nothing, before FaceText would be given a null face.
    ASSERT_FALSE(c.face.IsNull());
    EXPECT_EQ(import3d::FaceText(c.face, c.units), c.text);
  }
  // The half cylinder's curved face: the sweep of its half turn.
  TopoDS_Face curved;
  // The centre of a half-turn wall lies off the axis, about 6.37 mm for radius 10, so this face is
  // looked up by surface type instead of by centre.
  for (TopExp_Explorer ex(half, TopAbs_FACE); ex.More() && curved.IsNull(); ex.Next())
    if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Cylinder) curved = TopoDS::Face(ex.Current());
  EXPECT_NE(import3d::FaceText(curved, kMm).find("IDS_SWEEP_ANGLE [ 180.00\xB0 ]\r\n"), std::string::npos);
  // The frustum's slanted face: both diameters, the height and the full angle 2 atan(10 / 30).
  TopoDS_Face slanted;
  for (TopExp_Explorer ex(cone, TopAbs_FACE); ex.More() && slanted.IsNull(); ex.Next())
    if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Cone) slanted = TopoDS::Face(ex.Current());
  // The cone angle prints without a degree sign, unlike the three angle lines after it.
  EXPECT_EQ(import3d::FaceText(slanted, kMm),
            "IDS_Geom_ConicalSurface\r\n\r\nIDS_AREA [ " + SlantArea(slanted) + " mm^2 ]\r\n\r\nIDS_DIAM1 = \t20.00 mm\r\nIDS_DIAM2 = \t40.00 mm\r\n"
            "IDS_H = \t\t30.00 mm\r\nIDS_ANGLE = \t\t36.87\r\n\r\n\r\n" + Angles("90.00", "0.00", "0.00"));
}

// Faces of other surface classes: what the shape analysis makes of them, else their kind and
// area with the lines of their class.
TEST(InspectTextTest, FacesOfOtherSurfaceClasses) {
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(10).Shape();
  const TopoDS_Face round = TopoDS::Face(TopExp_Explorer(sphere, TopAbs_FACE).Current());
  // The heading is the name of the sphere's base class in Open CASCADE. The area is 4 * pi * 100 =
  // 1256.64, and no angle lines follow.
  EXPECT_EQ(import3d::FaceText(round, kMm), "Geom_ElementarySurface\r\n\r\nIDS_AREA [ 1256.64 mm^2 ]\r\n\r\n");
  // A cylinder of diameter 20 as a B-spline face.
  const TopoDS_Shape nurbs = BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(10, 30).Shape()).Shape();
  TopoDS_Face spline;
  // The area separates the wall, about 1885, from the two end discs of about 314 each. The surface
  // type would not help, since the conversion turns the faces into B-splines.
  for (TopExp_Explorer ex(nurbs, TopAbs_FACE); ex.More(); ex.Next())
    if (GProp_GProps p; BRepGProp::SurfaceProperties(ex.Current(), p), p.Mass() > 1000) spline = TopoDS::Face(ex.Current());
  ASSERT_FALSE(spline.IsNull());
  const std::string text = import3d::FaceText(spline, kMm);
  // rfind with position 0 can match only at the start, so this tests the heading. The next two
  // checks require that the cylinder and its diameter are recognised from the spline.
  EXPECT_EQ(text.rfind("IDS_Geom_BSplineSurface", 0), 0u) << text;
  EXPECT_NE(text.find("IDS_CYLINDER"), std::string::npos) << text;
  EXPECT_NE(text.find("20.00 mm"), std::string::npos) << text;
  // A surface of linear extrusion along Z over a circle.
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp::Origin(), gp::DZ()), 10);
  Handle(Geom_SurfaceOfLinearExtrusion) extruded = new Geom_SurfaceOfLinearExtrusion(circle, gp::DZ());
  // The first range is half a turn of the circle, the second the 30 mm along Z.
  const TopoDS_Face swept = BRepBuilderAPI_MakeFace(extruded, 0, M_PI, 0, 30, 1e-7).Face();
  const std::string sweptText = import3d::FaceText(swept, kMm);
  EXPECT_EQ(sweptText.rfind("Geom_SweptSurface", 0), 0u) << sweptText;
}

// The session pairs picked vertices into distances; only entering the distance mode forgets a
// first point, and kinds other than vertex, edge and face change nothing.
TEST(InspectSessionTest, PicksBecomePointsDistancesAndDescriptions) {
  // Kinds are passed as numbers that match TopAbs_ShapeEnum: 4 face, 5 wire, 6 edge, 7 vertex.
  const TopoDS_Shape a = BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Shape();
  const TopoDS_Shape b = BRepBuilderAPI_MakeVertex(gp_Pnt(100, 0, 0)).Shape();
  import3d::InspectSession s;
  std::pair<gp_Pnt, gp_Pnt> d;
  EXPECT_EQ(s.Picked(7, a, gp::Origin(), 16, kMm, &d), import3d::FirstPointText(gp::Origin(), kMm));
  // Picking the same vertex again keeps it as the first point instead of giving a distance of
  // zero.
  EXPECT_EQ(s.Picked(7, a, gp::Origin(), 16, kMm, &d), import3d::FirstPointText(gp::Origin(), kMm));
  EXPECT_EQ(s.Picked(7, b, gp::Origin(), 16, kMm, &d), import3d::DistanceText(gp::Origin(), gp_Pnt(100, 0, 0), kMm));
  EXPECT_NEAR(d.first.Distance(d.second), 100, 1e-12);
  // A finished distance uses up the first point, so the next vertex starts a new pair.
  EXPECT_FALSE(s.HasFirstPoint());
  EXPECT_EQ(s.Picked(5, a, gp::Origin(), 16, kMm), "");
  // Leaves a first point pending, so that the mode changes below can show which of them drops it.
  s.Picked(7, a, gp::Origin(), 16, kMm);
  s.SetMode(import3d::InspectSession::Mode::Edge);
  // Outside the distance mode a vertex gives just its own position from the origin passed in, 100
  // - 10 = 90, and is not paired with the pending point.
  EXPECT_EQ(s.Picked(7, b, gp_Pnt(10, 0, 0), 0, kMm), "IDS_PNT \t(90.00, -0.00, 0.00)\r\n");
  s.SetMode(import3d::InspectSession::Mode::Surface);
  EXPECT_TRUE(s.HasFirstPoint());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
  // The picked shape is a whole box, and the text describes the first face found in it.
  EXPECT_EQ(s.Picked(4, box, gp::Origin(), 0, kMm), import3d::FaceText(TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current()), kMm));
  s.SetMode(import3d::InspectSession::Mode::Distance);
  // This must come before the circle is picked below; with a point still pending, that pick would
  // complete a distance.
  EXPECT_FALSE(s.HasFirstPoint());
  // An edge in the distance mode gives its middle, or with the centre snap a circle's centre.
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5, 20).Shape();
  TopoDS_Shape circle;
  for (TopExp_Explorer ex(cylinder, TopAbs_EDGE); ex.More() && circle.IsNull(); ex.Next())
    if (BRepAdaptor_Curve(TopoDS::Edge(ex.Current())).GetType() == GeomAbs_Circle) circle = ex.Current();
  const gp_Pnt centre = BRepAdaptor_Curve(TopoDS::Edge(circle)).Circle().Location();
  EXPECT_EQ(s.Picked(6, circle, gp::Origin(), 128, kMm), import3d::FirstPointText(centre, kMm));
}

}  // namespace
