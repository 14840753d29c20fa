/*
 * Builds the inputs of the geometry tests from plain dimensions, so that expected values can be
 * worked out by hand. Holes and pockets are made by cutting a tool solid out of a box, and the
 * tool runs 1 beyond every face it should open, because coincident faces make a boolean cut
 * unreliable. Other helpers pick faces out of a finished solid, convert them to B-splines or build
 * curves and containers directly. Nothing is kept between calls. CylinderFaces asks the toolkit
 * itself, so its result depends on the code being tested.
 */
#include "geom3d_fixtures.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include "geom3d/occ_geom3d.h"
#include <TopoDS.hxx>

#include <cmath>

namespace fixtures {

TopoDS_Shape Box(double dx, double dy, double dz, gp_Pnt at) {
  return BRepPrimAPI_MakeBox(at, dx, dy, dz).Shape();
}

TopoDS_Shape BoxWithThroughHole(double dx, double dy, double dz, double cx, double cy, double r) {
  // For dz = 10 the tool spans Z from -1 to 11 and so passes both faces.
  TopoDS_Shape tool =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(cx, cy, -1), gp_Dir(0, 0, 1)), r, dz + 2).Shape();
  return BRepAlgoAPI_Cut(Box(dx, dy, dz), tool).Shape();
}

TopoDS_Shape BoxWithBlindHole(double dx, double dy, double dz, double cx, double cy, double r,
                              double depth) {
  // The tool's lower end becomes the hole's floor: with dz = 10 and depth = 5 it starts at Z = 5
  // and ends at 11.
  TopoDS_Shape tool = BRepPrimAPI_MakeCylinder(
                          gp_Ax2(gp_Pnt(cx, cy, dz - depth), gp_Dir(0, 0, 1)), r, depth + 1)
                          .Shape();
  return BRepAlgoAPI_Cut(Box(dx, dy, dz), tool).Shape();
}

TopoDS_Shape BoxWithCountersink(double dx, double dy, double dz, double cx, double cy, double r,
                                double rc) {
  TopoDS_Shape hole = BoxWithThroughHole(dx, dy, dz, cx, cy, r);
  double h = rc - r;  // 90 degrees: height equals the radius difference
  // The cone is continued by 1 in both height and radius, which keeps its slope, so the radius at
  // the top face is exactly rc. With r = 3, rc = 5 and dz = 10 it grows from 3 at Z = 8 to 6 at Z
  // = 11, passing 5 at Z = 10.
  TopoDS_Shape cone =
      BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(cx, cy, dz - h), gp_Dir(0, 0, 1)), r, rc + 1, h + 1)
          .Shape();
  return BRepAlgoAPI_Cut(hole, cone).Shape();
}

TopoDS_Shape BoxWithPocket(double dx, double dy, double dz, double x0, double y0, double x1,
                           double y1, double depth) {
  // An x1 beyond dx lets the tool leave through the side, which turns the pocket into an open
  // slot.
  TopoDS_Shape tool = Box(x1 - x0, y1 - y0, depth + 1, gp_Pnt(x0, y0, dz - depth));
  return BRepAlgoAPI_Cut(Box(dx, dy, dz), tool).Shape();
}

std::vector<TopoDS_Face> Faces(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> out;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
    out.push_back(TopoDS::Face(ex.Current()));
  return out;
}

TopoDS_Face FaceOfType(const TopoDS_Shape& shape, int type, int occurrence) {
  for (const TopoDS_Face& f : Faces(shape)) {
    if (BRepAdaptor_Surface(f).GetType() != type) continue;
    // `occurrence` counts from 0 and goes down on matching faces alone, so 1 asks for the second
    // face of that kind.
    if (occurrence-- == 0) return f;
  }
  return TopoDS_Face();
}

TopoDS_Face AsBSpline(const TopoDS_Face& face) {
  return TopoDS::Face(BRepBuilderAPI_NurbsConvert(face, Standard_True).Shape());
}

TopoDS_Shape AsBSpline(const TopoDS_Shape& shape) {
  return BRepBuilderAPI_NurbsConvert(shape, Standard_True).Shape();
}

TopoDS_Edge Segment(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

TopoDS_Wire Polygon(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon mp;
  // Give the first corner once, since Close adds the edge back to it.
  for (const gp_Pnt& p : points) mp.Add(p);
  mp.Close();
  return mp.Wire();
}

Handle(Geom_BSplineCurve) BSplineArc(const gp_Ax2& axes, double r, double a0, double a1) {
  Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(new Geom_Circle(axes, r), a0, a1);
  return GeomConvert::CurveToBSplineCurve(arc);
}

Handle(Geom_BSplineCurve) PolynomialArc(const gp_Ax2& axes, double r, double a0, double a1) {
  const int n = 25;
  TColgp_Array1OfPnt pts(1, n);
  gp_Circ c(axes, r);
  for (int i = 1; i <= n; ++i) {
    // Dividing by n - 1 puts the first point on a0 and the last on a1. A quarter circle is sampled
    // every 90 / 24 = 3.75 degrees.
    double a = a0 + (a1 - a0) * (i - 1) / (n - 1);
    pts(i) = ElCLib::Value(a, c);
  }
  return GeomAPI_PointsToBSpline(pts, 3, 8, GeomAbs_C2, 1e-6).Curve();
}

Handle(Geom_BSplineCurve) StraightBSpline(const gp_Pnt& a, const gp_Pnt& b) {
  TColgp_Array1OfPnt poles(1, 4);
  // Evenly spaced poles make the curve linear in its parameter: from X = 0 to X = 3 they lie at 0,
  // 1, 2 and 3, and the point at t is 3t.
  for (int i = 1; i <= 4; ++i) poles(i) = gp_Pnt(a.XYZ() + (b.XYZ() - a.XYZ()) * ((i - 1) / 3.0));
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  // End multiplicity 4, the degree plus one, makes the curve start at a and end at b.
  mults(1) = mults(2) = 4;
  return new Geom_BSplineCurve(poles, knots, mults, 3);
}

TColgp_SequenceOfPnt Points(std::initializer_list<gp_Pnt> points) {
  TColgp_SequenceOfPnt s;
  for (const gp_Pnt& p : points) s.Append(p);
  return s;
}

TopTools_ListOfShape List(std::initializer_list<TopoDS_Shape> shapes) {
  TopTools_ListOfShape l;
  for (const TopoDS_Shape& s : shapes) l.Append(s);
  return l;
}

TopTools_IndexedDataMapOfShapeListOfShape EdgeMap(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape m;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, m);
  return m;
}

TopTools_ListOfShape CylinderFaces(const TopoDS_Shape& shape) {
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  TopTools_ListOfShape out;
  for (const TopoDS_Face& f : Faces(shape)) {
    double dia;
    gp_Pnt p;
    if (g.GetFaceCylinderDiameter(f, dia, p)) out.Append(f);
  }
  return out;
}

}  // namespace fixtures
