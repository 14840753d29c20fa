/*
 * Builds the texts and the dimension geometry shown when a vertex, edge or face of a model is
 * picked for measuring. InspectSession::Picked chooses by the kind of shape; vertices and edges
 * also feed a two-pick distance, whose first point is the state kept between calls. FaceText reads
 * planes, cylinders and cones directly from their surface and hands other surfaces to a geometric
 * analysis, adding B-spline or swept-surface lines when that finds nothing. Lengths come in as
 * millimetres and are converted while formatting, as InspectUnits asks. Positions are printed
 * relative to a caller's origin, with W as minus Y.
 */
#include "import3d/measure_texts.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BoundedSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_SweptSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <gp_Circ.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/reals.h"
#include "geom3d/occ_geom3d.h"
#include "platform/numbers.h"

namespace import3d {

namespace {

constexpr const char* kEnd = "\r\n";
// Inches per millimetre, 1 / 25.4.
constexpr double kInch = 0.039370078740157;
constexpr double kPi = 3.14159265358979323846;

std::string Label(const char* key) { return GetMessageText(key); }

// mmDecimals counts for millimetres alone; inches get four decimals in any case. 25.4 mm gives
// "25.40" or "1.0000".
std::string Number(double mm, const InspectUnits& u, int mmDecimals = 2) {
  return u.inches ? platform::FormatFixed(mm * kInch, 4) : platform::FormatFixed(mm, mmDecimals);
}
std::string Unit(const InspectUnits& u) { return u.inches ? " in" : " mm"; }

// "<label> \t<value> mm"
std::string ValueLine(const char* key, double mm, const InspectUnits& u, int mmDecimals = 2) {
  return Label(key) + " \t" + Number(mm, u, mmDecimals) + Unit(u);
}

// The degree sign is the single byte 0xB0, as in Windows-1252. In a double-byte Chinese code page
// that byte starts a two-byte character, so Chinese output goes without it.
std::string Degrees(double degrees, const InspectUnits& u) {
  return platform::FormatFixed(degrees, 2) + (u.chinese ? "" : "\xB0");
}

// The angle between the unit direction and its projection, in degrees; 90 for none.
double AngleWithProjection(const gp_Vec& d, const gp_Vec& projection) {
  // The formula needs `d` at unit length. For d = (0.6, 0, 0.8) and its projection (0.6, 0, 0) it
  // gives 0.36 / 0.6 = 0.6, an angle of 53.13 degrees.
  const double length = projection.Magnitude();
  // A direction square to the plane has no projection; returning here also avoids a division by
  // zero.
  if (length <= 0) return 90;
  // Rounding can push the quotient slightly above 1, for which acos returns NaN; hence the cap.
  return std::acos(std::min(1.0, d.Dot(projection) / length)) * 180 / kPi;
}

// The argument is the upper bound of the hash, so different shapes can share a value: it helps to
// tell shapes apart but does not identify one.
std::string HashLine(const TopoDS_Shape& shape, const InspectUnits& u) {
  return u.hash ? "HASH[" + std::to_string(shape.HashCode(1318699)) + "]" + kEnd : std::string();
}

// "<label> [ H=z  W=-y  X=x ]", W never written as a negative zero.
std::string DirectionLine(const char* key, const gp_Dir& d) {
  const double w = std::abs(d.Y()) < 0.00005 ? 0.0 : -d.Y();
  return Label(key) + " [ H=" + platform::FormatFixed(d.Z(), 2) + "  W=" + platform::FormatFixed(w, 2) +
         "  X=" + platform::FormatFixed(d.X(), 2) + " ]";
}

std::string AreaLine(const TopoDS_Face& face, const InspectUnits& u) {
  // An area takes the length factor twice: 645.16 mm^2 is 1.0000 in^2.
  const double mm2 = COCCGeom3D().GetArea(face);
  return Label("IDS_AREA") + " [ " +
         (u.inches ? platform::FormatFixed(mm2 * kInch * kInch, 4) + " in^2" : platform::FormatFixed(mm2, 2) + " mm^2") +
         " ]";
}

// The kind's name, a blank line and the shape key.
std::string FaceHead(const char* key, const TopoDS_Face& face, const InspectUnits& u) {
  return Label(key) + kEnd + kEnd + HashLine(face, u);
}

std::string CylinderText(const Geom_CylindricalSurface& s, const TopoDS_Face& face, const InspectUnits& u) {
  std::string text = FaceHead("IDS_Geom_CylindricalSurface", face, u) + AreaLine(face, u) + kEnd;
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  // The extent in the periodic parameter is the sweep in radians; a quarter cylinder runs over
  // pi/2 and prints 90.00. The -1 stands for "no periodic direction" and drops the line below.
  const double sweep = s.IsUPeriodic() ? std::abs(u2 - u1) : s.IsVPeriodic() ? std::abs(v2 - v1) : -1;
  if (sweep >= -0.00005)
    text += Label("IDS_SWEEP_ANGLE") + " [ " + Degrees(sweep * 180 / kPi, u) + " ]" + kEnd;
  // In millimetres the diameter follows the configured number of digits, unlike most other lengths
  // here, which have two decimals.
  const double d = 2 * s.Radius();
  text += std::string(kEnd) + Label("IDS_DIAM") + " = \t" + Number(d, u, u.digits) + Unit(u) + kEnd;
  const gp_Ax1 axis = s.Axis();
  // The second point is one unit along the axis. FormatAxisAngles uses the direction between the
  // points, so the distance does not matter.
  return text + FormatAxisAngles(axis.Location(), axis.Location().Translated(gp_Vec(axis.Direction())), u);
}

std::string PlaneText(const Geom_Plane& s, const TopoDS_Face& face, const InspectUnits& u) {
  std::string text = FaceHead("IDS_Geom_Plane", face, u) + AreaLine(face, u) + kEnd + kEnd;
  gp_Dir n = s.Axis().Direction();
  // The surface's normal knows nothing of how the face uses it; on a reversed face it has to be
  // turned to give the normal of the face itself.
  if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
  const gp_Pnt l = s.Location();
  return text + DirectionLine("IDS_PLANE_NORMAL", n) + kEnd + FormatAxisAngles(l, l.Translated(gp_Vec(n)), u);
}

std::string ConeText(const Geom_ConicalSurface& s, const TopoDS_Face& face, const InspectUnits& u) {
  std::string text = FaceHead("IDS_Geom_ConicalSurface", face, u) + AreaLine(face, u) + kEnd + kEnd;
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  const gp_Pnt q1 = s.Value(u1, v1);
  // A conical surface is periodic in U, so q2 comes from the other V end at the same U. Both
  // points then lie on one straight generating line, which the height formula below relies on.
  const gp_Pnt q2 = !s.IsUClosed() && !s.IsUPeriodic() ? s.Value(u2, v1) : s.Value(u1, v2);
  const gp_Ax1 axis = s.Axis();
  // Each radius is the distance of the point from its foot on the cone's axis.
  const double r1 = q1.Distance(COCCGeom3D::ProjectPointOnLine(q1, axis.Location(), axis.Direction()));
  const double r2 = q2.Distance(COCCGeom3D::ProjectPointOnLine(q2, axis.Location(), axis.Direction()));
  const double a = s.SemiAngle();
  // The distance between the points is the slant length, and the cosine of the half angle turns it
  // into the height: slant 10 at 30 degrees gives 8.66 and an opening angle of 60. The smaller
  // radius goes first, since a cone may widen either way along V.
  text += FormatConeData(std::min(r1, r2), std::max(r1, r2), q1.Distance(q2) * std::cos(a), 2 * a * 180 / kPi, u);
  return text + kEnd + FormatAxisAngles(axis.Location(), axis.Location().Translated(gp_Vec(axis.Direction())), u);
}

// The message key of a surface no measure is known for.
const char* OtherSurfaceKey(const Handle(Geom_Surface)& s) {
  // IsKind also accepts derived types, so the order matters: a B-spline surface is a bounded
  // surface and a surface of revolution is a swept one, and each would get the general name if the
  // base type were tested first.
  if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) return "IDS_Geom_BSplineSurface";
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return "Geom_SurfaceOfRevolution";
  if (s->IsKind(STANDARD_TYPE(Geom_BoundedSurface))) return "Geom_BoundedSurface";
  if (s->IsKind(STANDARD_TYPE(Geom_ElementarySurface))) return "Geom_ElementarySurface";
  if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return "Geom_OffsetSurface";
  if (s->IsKind(STANDARD_TYPE(Geom_SweptSurface))) return "Geom_SweptSurface";
  return "IDS_UNKNOWN_SURFACE";
}

// A B-spline face that runs between two circles: a cylinder when they are of one radius, else a
// cone; empty for any other face.
std::string BSplineRevolutionText(const TopoDS_Face& face, const InspectUnits& u) {
  const COCCGeom3D geom;
  CylinderEndsData ends;
  const bool found = geom.IsCylindricalFace(face, ends);
  const std::string key = HashLine(face, u);
  // Radii less than 0.001 mm apart count as equal and make the face a cylinder.
  if (found && std::abs(ends.radius1 - ends.radius2) < 0.001)
    return Label("IDS_CYLINDER") + kEnd + kEnd + key + Label("IDS_DIAM") + " = \t" + Number(2 * ends.radius1, u) +
           Unit(u) + kEnd + FormatAxisAngles(ends.centre1, ends.centre2, u);
  if (found) {
    const double l = ends.centre1.Distance(ends.centre2), d = std::abs(ends.radius1 - ends.radius2);
    // Cosine of the half angle, from height and radius difference: height 40 and difference 30
    // give a slant of 50 and t = 0.8, so the opening angle below is 2 * 36.87 = 73.74 degrees.
    double t = l / std::sqrt(l * l + d * d);
    SnapReal(t, 1.0);
    const double angle = 2 * std::abs(std::acos(std::min(1.0, t))) * 180 / kPi;
    return Label("IDS_CONE") + kEnd + kEnd + key +
           FormatConeData(std::min(ends.radius1, ends.radius2), std::max(ends.radius1, ends.radius2), l, angle, u) +
           FormatAxisAngles(ends.centre1, ends.centre2, u);
  }
  // Without two circles just the hash line is left. It has to come from here, because
  // DescribeAnalysedFace omits it when it recognises nothing.
  return key;
}

// The lines of a swept surface: its kind and, for an extrusion, its direction and curve.
std::string SweptText(const Handle(Geom_SweptSurface)& swept, const TopoDS_Face& face, const InspectUnits& u) {
  const std::string key = HashLine(face, u);
  if (swept->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)))
    return std::string(kEnd) + Label("Geom_SurfaceOfRevolution") + kEnd + kEnd + key;
  auto extrusion = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(swept);
  // Neither revolution nor extrusion: the hash line alone is returned.
  if (extrusion.IsNull()) return key;
  const gp_Dir d = extrusion->Direction();
  // A direction has no unit, so inches change the number of decimals and no factor is applied.
  const int decimals = u.inches ? 4 : 2;
  std::string text = std::string(kEnd) + Label("Geom_SurfaceOfLinearExtrusion") + kEnd + kEnd + key +
                     Label("IDS_DIRECTION") + " \t(" + platform::FormatFixed(d.X(), decimals) + ", " +
                     platform::FormatFixed(d.Y(), decimals) + ", " + platform::FormatFixed(d.Z(), decimals) + ")" + kEnd;
  const Handle(Geom_Curve) curve = extrusion->BasisCurve();
  // None of these curve types derives from another, so at most one entry matches and their order
  // is free. A curve missing from the table, such as a plain line, adds no name.
  static const std::pair<Handle(Standard_Type), const char*> kCurves[] = {
      {STANDARD_TYPE(Geom_Circle), "Geom_Circle"},           {STANDARD_TYPE(Geom_Ellipse), "Geom_Ellipse"},
      {STANDARD_TYPE(Geom_Parabola), "Geom_Parabola"},       {STANDARD_TYPE(Geom_Hyperbola), "Geom_Hyperbola"},
      {STANDARD_TYPE(Geom_TrimmedCurve), "Geom_TrimmedCurve"}, {STANDARD_TYPE(Geom_BSplineCurve), "Geom_BSplineCurve"},
      {STANDARD_TYPE(Geom_BezierCurve), "Geom_BezierCurve"}};
  for (const auto& [type, name] : kCurves)
    if (!curve.IsNull() && curve->IsKind(type)) return text + Label(name) + kEnd + kEnd;
  return text;
}

}  // namespace

// Prints X, -Y, Z. The point (25.4, 50.8, 0) gives (25.40, -50.80, 0.00), or (1.0000, -2.0000,
// 0.0000) in inches.
std::string PointLine(const char* key, const gp_Pnt& p, const InspectUnits& u) {
  const int d = u.inches ? 4 : 2;
  const double f = u.inches ? kInch : 1;
  return Label(key) + " \t(" + platform::FormatFixed(p.X() * f, d) + ", " + platform::FormatFixed(-p.Y() * f, d) + ", " +
         platform::FormatFixed(p.Z() * f, d) + ")";
}

// Gives the angles of the line from p to q with the WX, HX and WH planes. A line along X prints 0,
// 0 and 90. When the points coincide the vector stays zero and all three angles come out as 90.
std::string FormatAxisAngles(const gp_Pnt& p, const gp_Pnt& q, const InspectUnits& u) {
  gp_Vec d(p, q);
  // AngleWithProjection needs a unit vector, and Normalize raises an exception on a zero one.
  if (d.Magnitude() > 0) d.Normalize();
  const struct {
    const char* key;
    gp_Vec projection;
  } planes[] = {{"IDS_ANGOLO_RISP_WX", gp_Vec(d.X(), d.Y(), 0)},
                {"IDS_ANGOLO_RISP_HX", gp_Vec(d.X(), 0, d.Z())},
                {"IDS_ANGOLO_RISP_WH", gp_Vec(0, d.Y(), d.Z())}};
  std::string text;
  for (const auto& plane : planes)
    text += Label(plane.key) + " \t" + Degrees(AngleWithProjection(d, plane.projection), u) + kEnd;
  return text + kEnd;
}

std::string FirstPointText(const gp_Pnt& a, const InspectUnits& u) {
  return PointLine("IDS_PNT1", a, u) + kEnd + kEnd + Label("IDS_SEL_SECOND_VERTEX") + kEnd;
}

// For (0, 0, 0) and (30, -40, 0) the distance is 50 with dx 30, dw 40 and dh 0. The parts are
// printed without sign, so the reversed direction of W makes no difference here.
std::string DistanceText(const gp_Pnt& a, const gp_Pnt& b, const InspectUnits& u) {
  std::string text = PointLine("IDS_PNT1", a, u) + kEnd + PointLine("IDS_PNT2", b, u) + kEnd;
  text += Label("IDS_DISTANCE") + " \t= " + Number(a.Distance(b), u) + Unit(u) + kEnd;
  const struct {
    const char* name;
    double value;
  } parts[] = {{"dx", b.X() - a.X()}, {"dw", b.Y() - a.Y()}, {"dh", b.Z() - a.Z()}};
  for (const auto& part : parts)
    text += std::string("\t\t(") + part.name + " = " + Number(std::abs(part.value), u) + Unit(u) + ")" + kEnd;
  return text + kEnd + kEnd;
}

// Returns a direction square to the line from a to b. Each branch crosses the line with an axis it
// cannot be parallel to, given the component just tested, so the product is not zero: (3, 4, 0)
// crossed with Y gives (0, 0, 3). Coincident points keep the X direction.
gp_Dir DistancePlaneNormal(const gp_Pnt& a, const gp_Pnt& b) {
  const gp_Vec ab(a, b);
  gp_Vec n(1, 0, 0);
  if (std::abs(ab.X()) > 0)
    n = ab.Crossed(gp_Vec(0, 1, 0));
  else if (std::abs(ab.Y()) > 0)
    n = ab.Crossed(gp_Vec(0, 0, 1));
  else if (std::abs(ab.Z()) > 0)
    n = ab.Crossed(gp_Vec(0, 1, 0));
  // gp_Dir cannot be built from a zero vector and would raise an exception.
  return n.Magnitude() > 0 ? gp_Dir(n) : gp_Dir(1, 0, 0);
}

// Builds two extension lines, a dimension line between them and the frame for the text. `n` must
// not be parallel to the line p1-p2, because gp_Ax3 rejects parallel directions; for distinct
// points DistancePlaneNormal delivers a perpendicular one.
DistanceDimension MakeDistanceDimension(const gp_Pnt& p1, const gp_Pnt& p2, gp_Dir n, bool inches) {
  DistanceDimension d;
  // Opposite normals are brought to one side, so that a normal and its reverse put the dimension
  // on the same side of the line.
  if (n.X() < 0) n.Reverse();
  const double length = p1.Distance(p2);
  const gp_Dir along = length > 0 ? gp_Dir(gp_Vec(p1, p2)) : gp_Dir(1, 0, 0);
  const gp_Vec side = gp_Vec(along).Crossed(gp_Vec(n));
  // The offset grows with the distance: 100 mm gives 0.1 * 100 + 20 = 30 mm.
  const gp_Vec offset = side.Magnitude() > 0 ? side.Normalized() * (0.1 * length + 20) : gp_Vec(0, 0, 0);
  d.lines[0][0] = p1, d.lines[0][1] = p1.Translated(offset);
  d.lines[1][0] = p2, d.lines[1][1] = p2.Translated(offset);
  // The dimension line runs at 90% of the offset, so the extension lines overshoot it: with an
  // offset of 30 it lies at 27 and they end at 30.
  d.lines[2][0] = p1.Translated(offset * 0.9), d.lines[2][1] = p2.Translated(offset * 0.9);
  // Inches are cut, not rounded, to three decimals: 10 mm is 0.3937 in and shows 0.393. The added
  // 0.01 keeps a whole thousandth that floating point left just below its value from dropping by
  // one. Millimetres are rounded to two decimals.
  const double value =
      inches ? std::floor(length * 0.039370078740157 * 1000 + 0.01) / 1000 : RoundTo2Decimals(length);
  d.text = platform::FormatGeneral(value, 6);
  // The text is centred between the outer ends of the extension lines, thus just beyond the
  // dimension line, and runs along the measured direction.
  const gp_Pnt middle((d.lines[0][1].XYZ() + d.lines[1][1].XYZ()) / 2);
  d.textFrame = gp_Ax3(middle, n.Reversed(), along);
  return d;
}

// Describes lines and circular arcs; other curves, null edges and degenerated edges give an empty
// text.
std::string EdgeText(const TopoDS_Edge& edge, const gp_Pnt& origin, const InspectUnits& u) {
  if (edge.IsNull() || BRep_Tool::Degenerated(edge)) return {};
  BRepAdaptor_Curve curve(edge);
  const double first = curve.FirstParameter(), last = curve.LastParameter();
  // Moves points so that `origin` becomes zero. Lengths, radii and angles are not affected.
  const gp_Vec shift(origin, gp_Pnt(0, 0, 0));
  // The ends follow the parameter direction of the curve, not the orientation of the edge in its
  // face.
  const gp_Pnt p1 = curve.Value(first).Translated(shift), p2 = curve.Value(last).Translated(shift);
  if (curve.GetType() == GeomAbs_Line) {
    return Label("IDS_LINE") + kEnd + kEnd + HashLine(edge, u) + ValueLine("IDS_LUNGHEZZA", p1.Distance(p2), u) + kEnd +
           kEnd + PointLine("IDS_START", p1, u) + kEnd + PointLine("IDS_END", p2, u) + kEnd + kEnd +
           FormatAxisAngles(p1, p2, u);
  }
  if (curve.GetType() == GeomAbs_Circle) {
    const gp_Circ circle = curve.Circle();
    const double r = circle.Radius();
    // The chord is the straight distance between the ends: a quarter arc of radius 10 shows 14.14,
    // a full circle 0.
    return Label("IDS_CIRCLE") + kEnd + kEnd + HashLine(edge, u) + ValueLine("IDS_RAGGIO", r, u, u.digits) + kEnd +
           ValueLine("IDS_DIAMETRO", 2 * r, u, u.digits) + kEnd + kEnd +
           PointLine("IDS_CENTER", circle.Location().Translated(shift), u) + kEnd + PointLine("IDS_START", p1, u) +
           kEnd + PointLine("IDS_END", p2, u) + kEnd + kEnd + ValueLine("IDS_CORDA", p1.Distance(p2), u) + kEnd;
  }
  return {};
}

// A negative r1, r2 or h stands for an unknown value and leaves out its line. `angle` is the full
// opening angle in degrees, so callers holding a half angle double it first.
std::string FormatConeData(double r1, double r2, double h, double angle, const InspectUnits& u) {
  const std::string diam = Label("IDS_DIAM"), height = Label("IDS_H");
  std::string text;
  if (r1 >= 0) text += diam + "1 = \t" + Number(2 * r1, u) + Unit(u) + kEnd;
  if (r2 >= 0 && (r1 >= 0 || !u.inches)) text += diam + "2 = \t" + Number(2 * r2, u) + Unit(u) + kEnd;
  if (h >= 0 && (r1 >= 0 || !u.inches)) text += height + " = \t\t" + Number(h, u) + Unit(u) + kEnd;
  return text + Label("IDS_ANGLE") + " = \t\t" + platform::FormatFixed(angle, 2) + kEnd + kEnd;
}

// Tries two analyses in turn: AnalyzeFaceShape, whose findings are marked "< >", then
// DetectSurfaceKind, marked "[ ]". `handled` becomes false when neither recognises the face; the
// text returned then holds just the kind and the area, and FaceText adds to it.
std::string DescribeAnalysedFace(const TopoDS_Face& face, const char* kind, bool& handled, const std::string& key,
                                 const InspectUnits& u) {
  handled = true;
  std::string text = Label(kind);
  const COCCGeom3D geom;
  FaceAxisInfo info;
  const int shapeKind = geom.AnalyzeFaceShape(face, info, false, 0.001);
  const std::string area = AreaLine(face, u);
  const std::string head = key + area + kEnd + kEnd;
  // Ends the title line with the recognised name and then adds the hash line and the area, which
  // are held back until a name is known.
  const auto named = [&](const char* open, const char* name, const char* close) {
    text += std::string(open) + Label(name) + close + kEnd + kEnd + head;
  };
  if (shapeKind == 1) {
    named(" --- < ", "IDS_PLANE", " >");
    const int dec = u.inches ? 4 : 2;
    const double f = u.inches ? kInch : 1.0;
    // The four side lengths are formatted by hand because the unit follows the closing bracket
    // once for all of them.
    text += Label("IDS_BOX") + " [ " + platform::FormatFixed(info.side12 * f, dec) + "  " +
            platform::FormatFixed(info.side13 * f, dec) + "  " + platform::FormatFixed(info.side34 * f, dec) + "  " +
            platform::FormatFixed(info.side24 * f, dec) + " ]" + Unit(u) + kEnd + kEnd;
    return text + DirectionLine("IDS_PLANE_NORMAL", info.normalDir) + kEnd +
           FormatAxisAngles(info.centre, info.centre.Translated(gp_Vec(info.normalDir)), u);
  }
  if (shapeKind == 2) {
    named(" --- < ", "IDS_CYLINDER", " >");
    text += Label("IDS_DIAM") + " [ " + Number(2 * info.radius1, u, u.digits) + Unit(u) + " ]" + kEnd + kEnd;
    return text + DirectionLine("IDS_CYLINDER_AXIS", info.axisDir) + kEnd + FormatAxisAngles(info.centre1, info.centre2, u);
  }
  if (shapeKind == 3) {
    named(" --- < ", "IDS_CONE", " >");
    text += FormatConeData(std::min(info.radius1, info.radius2), std::max(info.radius1, info.radius2),
                           info.centre1.Distance(info.centre2), info.apexAngle, u);
    return text + DirectionLine("IDS_CONE_AXIS", info.axisDir) + kEnd + FormatAxisAngles(info.centre1, info.centre2, u);
  }
  COCCFaceInfo surface;
  const int code = geom.DetectSurfaceKind(face, surface);
  // Accepted are a plane (flag or code 0) and the codes 10 and 20 with either sign. Below, 20
  // leads to the text with one diameter and 10 to the cone.
  const bool valid = surface.planeFound || code == 0 || std::abs(code) == 10 || std::abs(code) == 20;
  if (!valid) {
    handled = false;
    // The key is left out here; the B-spline and swept-surface texts that FaceText may append
    // bring it themselves.
    return text + kEnd + kEnd + area + kEnd + kEnd;
  }
  if (surface.planeFound || code == 0) {
    named(" --- [ ", "IDS_PLANE", " ]");
    return text + DirectionLine("IDS_PLANE_NORMAL", surface.planeNormal) + kEnd +
           FormatAxisAngles(surface.planePoint, surface.planePoint.Translated(gp_Vec(surface.planeNormal)), u);
  }
  // The sign of the code tells the parameter direction: negative for U, positive for V. It also
  // selects the circle fits, from index 3 or from index 0.
  const std::string suffix = code < 0 ? "(U)" : "(V)";
  const gp_Pnt p = surface.axisPoint1;
  const gp_Pnt q = p.Translated(gp_Vec(surface.axisDir));
  if (code == -20 || code == 20) {
    text += " --- [ SUP. CON ASSE ] " + suffix + kEnd + kEnd + head;
    const ArcFitData& fit = surface.circleFits[code < 0 ? 3 : 0];
    text += Label("IDS_DIAM") + " [ " + Number(2 * fit.radius, u) + Unit(u) + " ]" + kEnd + kEnd;
    return text + DirectionLine("IDS_AXIS", surface.axisDir) + kEnd + FormatAxisAngles(p, q, u);
  }
  // A cone needs two circles to get its height and radius difference: fits 3 and 5 for a negative
  // code, 0 and 2 for a positive one.
  const ArcFitData& f1 = surface.circleFits[code < 0 ? 3 : 0];
  const ArcFitData& f2 = surface.circleFits[code < 0 ? 5 : 2];
  text += " --- [ " + Label("IDS_CONE") + " ] " + suffix + kEnd + kEnd + head;
  // `sl` is the slant length: centres 40 apart and radii differing by 30 give 50, and the angle
  // below is 2 * asin(0.6), or 73.74 degrees.
  const double h = f1.centre.Distance(f2.centre), d = std::abs(f1.radius - f2.radius), sl = std::sqrt(d * d + h * h);
  // A slant of zero would mean a division by zero, so the angle is then set to 0.
  const double angle = RealGreater(4, sl, 0.0) ? 2 * std::asin(d / sl) * 180 / kPi : 0.0;
  text += FormatConeData(std::min(f1.radius, f2.radius), std::max(f1.radius, f2.radius), h, angle, u);
  return text + DirectionLine("IDS_CONE_AXIS", surface.axisDir) + kEnd + FormatAxisAngles(p, q, u);
}

// Takes no origin, unlike EdgeText, because a face text holds sizes, directions and angles but no
// positions.
std::string FaceText(const TopoDS_Face& face, const InspectUnits& u) {
  if (face.IsNull()) return {};
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return {};
  // A trimmed surface is replaced by the one beneath it, as the casts below would not recognise a
  // trimmed cylinder. Area and sweep are still right, since they are taken from the face.
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  if (auto c = Handle(Geom_CylindricalSurface)::DownCast(surface)) return CylinderText(*c, face, u);
  if (auto p = Handle(Geom_Plane)::DownCast(surface)) return PlaneText(*p, face, u);
  if (auto c = Handle(Geom_ConicalSurface)::DownCast(surface)) return ConeText(*c, face, u);
  const char* kind = OtherSurfaceKey(surface);
  bool handled = false;
  std::string text = DescribeAnalysedFace(face, kind, handled, HashLine(face, u), u);
  if (handled) return text;
  // A B-spline surface is not a swept one, so at most one of these two lines adds text.
  if (surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) text += BSplineRevolutionText(face, u);
  if (auto swept = Handle(Geom_SweptSurface)::DownCast(surface)) text += SweptText(swept, face, u);
  return text;
}

// A first point left over from an unfinished distance cannot pair with a pick made after the mode
// is entered again.
void InspectSession::SetMode(Mode mode) {
  // Only entering the distance mode forgets the first point of a distance.
  if (mode == Mode::Distance) hasFirst_ = false;
  mode_ = mode;
}

// Alternates between two states: the first pick stores a point and asks for the second, the second
// returns the distance and clears the state for the next pair. `distance` may be null and is
// written on the second pick alone, so the caller must not read it after the first.
std::string InspectSession::DistancePoint(const gp_Pnt& p, const gp_Pnt& origin, const InspectUnits& u,
                                          std::pair<gp_Pnt, gp_Pnt>* distance) {
  // Picking the same point again counts as a first pick, so a distance of zero is never reported.
  if (!hasFirst_ || p.Distance(first_) == 0) {
    first_ = p;
    hasFirst_ = true;
    return FirstPointText(p, u);
  }
  hasFirst_ = false;
  // The stored points are relative to the origin, whereas the caller gets model coordinates: with
  // the origin at x = 100, a stored 30 goes out as 130.
  const gp_Vec back(gp::Origin(), origin);
  if (distance) *distance = {first_.Translated(back), p.Translated(back)};
  return DistanceText(first_, p, u);
}

// Works on the first vertex, edge or face found in the picked shape. The kinds 7, 6 and 4 match
// the TopAbs values for vertex, edge and face; another kind, a null shape or a shape without such
// an element gives an empty text.
std::string InspectSession::Picked(int kind, const TopoDS_Shape& shape, const gp_Pnt& origin, int snapMode,
                                   const InspectUnits& u, std::pair<gp_Pnt, gp_Pnt>* distance) {
  if (shape.IsNull()) return {};
  const gp_Vec shift(origin, gp::Origin());
  const bool measuring = mode_ == Mode::Distance;
  if (kind == 7) {
    TopExp_Explorer ex(shape, TopAbs_VERTEX);
    if (!ex.More()) return {};
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())).Translated(shift);
    return measuring ? DistancePoint(p, origin, u, distance) : PointLine("IDS_PNT", p, u) + kEnd;
  }
  if (kind == 6) {
    TopExp_Explorer ex(shape, TopAbs_EDGE);
    if (!ex.More()) return {};
    const TopoDS_Edge edge = TopoDS::Edge(ex.Current());
    if (!measuring) return EdgeText(edge, origin, u);
    BRepAdaptor_Curve curve(edge);
    // The middle is taken by parameter, which on lines and circles is also the middle by length;
    // on other curves it need not be.
    gp_Pnt s = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
    // In this snap mode an arc is measured from its centre, a point that need not lie on the edge.
    if (snapMode == 128 && curve.GetType() == GeomAbs_Circle) s = curve.Circle().Location();
    return DistancePoint(s.Translated(shift), origin, u, distance);
  }
  // A face gives its description in distance mode too; it supplies no point, so a first point
  // already picked stays waiting.
  if (kind == 4) {
    TopExp_Explorer ex(shape, TopAbs_FACE);
    return ex.More() ? FaceText(TopoDS::Face(ex.Current()), u) : std::string();
  }
  return {};
}

}  // namespace import3d
