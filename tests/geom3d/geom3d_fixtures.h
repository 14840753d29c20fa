#pragma once
// Small solids, faces and curves built for the geometry toolkit tests.
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include <initializer_list>
#include <vector>

namespace fixtures {

TopoDS_Shape Box(double dx, double dy, double dz, gp_Pnt at = gp_Pnt(0, 0, 0));
// Box 0..dx, 0..dy, 0..dz with a through hole of radius r along Z at (cx, cy).
TopoDS_Shape BoxWithThroughHole(double dx, double dy, double dz, double cx, double cy, double r);
// The same with a flat-bottomed blind hole of the given depth from the top face.
TopoDS_Shape BoxWithBlindHole(double dx, double dy, double dz, double cx, double cy, double r,
                              double depth);
// A through hole with a countersink cone (radius rc at the top, 90 degrees).
TopoDS_Shape BoxWithCountersink(double dx, double dy, double dz, double cx, double cy, double r,
                                double rc);
// A rectangular pocket from the top face.
TopoDS_Shape BoxWithPocket(double dx, double dy, double dz, double x0, double y0, double x1,
                           double y1, double depth);
// The first face of `shape` whose surface is of the given kind (GeomAbs_SurfaceType).
TopoDS_Face FaceOfType(const TopoDS_Shape& shape, int surfaceType, int occurrence = 0);
// All faces of a shape.
std::vector<TopoDS_Face> Faces(const TopoDS_Shape& shape);
// The face converted to a B-spline face (imported-model style).
TopoDS_Face AsBSpline(const TopoDS_Face& face);
TopoDS_Shape AsBSpline(const TopoDS_Shape& shape);

TopoDS_Edge Segment(const gp_Pnt& a, const gp_Pnt& b);
TopoDS_Wire Polygon(const std::vector<gp_Pnt>& points);
// Rational B-spline arc of a circle (centre, axis, radius, from a0 to a1 radians).
Handle(Geom_BSplineCurve) BSplineArc(const gp_Ax2& axes, double r, double a0, double a1);
// Polynomial (non-rational) approximation of a circle arc.
Handle(Geom_BSplineCurve) PolynomialArc(const gp_Ax2& axes, double r, double a0, double a1);
// A straight cubic B-spline through a and b.
Handle(Geom_BSplineCurve) StraightBSpline(const gp_Pnt& a, const gp_Pnt& b);

TColgp_SequenceOfPnt Points(std::initializer_list<gp_Pnt> points);
TopTools_ListOfShape List(std::initializer_list<TopoDS_Shape> shapes);

// Edges to faces of a shape.
TopTools_IndexedDataMapOfShapeListOfShape EdgeMap(const TopoDS_Shape& shape);
// The faces of a shape that the toolkit finds cylindrical (the walls of its holes).
TopTools_ListOfShape CylinderFaces(const TopoDS_Shape& shape);

}  // namespace fixtures
