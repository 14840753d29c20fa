/*
 * Builds the measure and inspect texts from geometry that stays in millimetres and model axes
 * throughout. Conversion to inches happens only while formatting, in Number and PointLine, and the
 * sign change of Y only in PointLine. The functions keep no state; small helpers produce line
 * pieces, and the public functions join them with kEnd.
 */
#include "import3d/inspect_texts.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <gp_Circ.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "core/messages.h"
#include "platform/numbers.h"

namespace import3d {

namespace {

constexpr const char* kEnd = "\r\n";
// Inches per millimetre: 25.4 mm times this is 1 inch.
constexpr double kInch = 0.039370078740157;
constexpr double kPi = 3.14159265358979323846;

std::string Label(const char* key) { return GetMessageText(key); }

// `mmDecimals` has no effect in inches: 12.7 mm gives "12.70" or "0.5000".
std::string Number(double mm, const InspectUnits& u, int mmDecimals = 2) {
  return u.inches ? platform::FormatFixed(mm * kInch, 4) : platform::FormatFixed(mm, mmDecimals);
}
std::string Unit(const InspectUnits& u) { return u.inches ? " in" : " mm"; }

// "<label> \t<value> mm"
std::string ValueLine(const char* key, double mm, const InspectUnits& u, int mmDecimals = 2) {
  return Label(key) + " \t" + Number(mm, u, mmDecimals) + Unit(u);
}

std::string Degrees(double degrees, const InspectUnits& u) {
  // The sign is the single byte 0xB0, as in Windows-1252, not a UTF-8 sequence.
  return platform::FormatFixed(degrees, 2) + (u.chinese ? "" : "\xB0");
}

// The angle between the unit direction and its projection, in degrees; 90 for none.
double AngleWithProjection(const gp_Vec& d, const gp_Vec& projection) {
  const double length = projection.Magnitude();
  if (length <= 0) return 90;
  // For a unit direction the quotient is the cosine: (0.6, 0, 0.8) against (0.6, 0, 0) gives 0.36
  // / 0.6 = 0.6, about 53.13 degrees. The cap at 1 keeps a rounding excess from turning acos into
  // NaN.
  return std::acos(std::min(1.0, d.Dot(projection) / length)) * 180 / kPi;
}

// Empty when switched off, so callers insert it without a test. The number depends on the shape's
// address in memory, so it can differ between runs.
std::string HashLine(const TopoDS_Edge& edge, const InspectUnits& u) {
  return u.hash ? "HASH[" + std::to_string(edge.HashCode(1318699)) + "]" + kEnd : std::string();
}

}  // namespace

std::string PointLine(const char* key, const gp_Pnt& p, const InspectUnits& u) {
  const int d = u.inches ? 4 : 2;
  const double f = u.inches ? kInch : 1;
  return Label(key) + " \t(" + platform::FormatFixed(p.X() * f, d) + ", " + platform::FormatFixed(-p.Y() * f, d) + ", " +
         platform::FormatFixed(p.Z() * f, d) + ")";
}

std::string FormatAxisAngles(const gp_Pnt& p, const gp_Pnt& q, const InspectUnits& u) {
  gp_Vec d(p, q);
  // Normalizing a zero vector would throw. For coinciding points the direction stays zero, and all
  // three angles read 90.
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

std::string DistanceText(const gp_Pnt& a, const gp_Pnt& b, const InspectUnits& u) {
  std::string text = PointLine("IDS_PNT1", a, u) + kEnd + PointLine("IDS_PNT2", b, u) + kEnd;
  text += Label("IDS_DISTANCE") + " \t= " + Number(a.Distance(b), u) + Unit(u) + kEnd;
  const struct {
    const char* name;
    double value;
  } parts[] = {{"dx", b.X() - a.X()}, {"dw", b.Y() - a.Y()}, {"dh", b.Z() - a.Z()}};
  // Components are printed without sign, so the flipped W axis needs no handling here: from (0, 0,
  // 0) to (3, -4, 0) the distance is 5.00, with dx 3.00, dw 4.00 and dh 0.00.
  for (const auto& part : parts)
    text += std::string("\t\t(") + part.name + " = " + Number(std::abs(part.value), u) + Unit(u) + ")" + kEnd;
  return text + kEnd + kEnd;
}

gp_Dir DistancePlaneNormal(const gp_Pnt& a, const gp_Pnt& b) {
  const gp_Vec ab(a, b);
  gp_Vec n(1, 0, 0);
  // Each branch crosses with an axis that cannot be parallel to `ab` there, so the normal is
  // nonzero and the plane contains the measured line: (3, 4, 0) x (0, 1, 0) = (0, 0, 3).
  // Coinciding points keep the X axis.
  if (std::abs(ab.X()) > 0)
    n = ab.Crossed(gp_Vec(0, 1, 0));
  else if (std::abs(ab.Y()) > 0)
    n = ab.Crossed(gp_Vec(0, 0, 1));
  else if (std::abs(ab.Z()) > 0)
    n = ab.Crossed(gp_Vec(0, 1, 0));
  return n.Magnitude() > 0 ? gp_Dir(n) : gp_Dir(1, 0, 0);
}

std::string EdgeText(const TopoDS_Edge& edge, const gp_Pnt& origin, const InspectUnits& u) {
  // The null test must come first, as Degenerated needs a real edge. A degenerated edge has no 3D
  // curve to describe.
  if (edge.IsNull() || BRep_Tool::Degenerated(edge)) return {};
  BRepAdaptor_Curve curve(edge);
  const double first = curve.FirstParameter(), last = curve.LastParameter();
  const gp_Vec shift(origin, gp_Pnt(0, 0, 0));
  // The ends follow the curve's parameter direction, not the edge's orientation, so a reversed
  // edge shows the same start and end. On a full circle both coincide and the chord below is zero.
  const gp_Pnt p1 = curve.Value(first).Translated(shift), p2 = curve.Value(last).Translated(shift);
  if (curve.GetType() == GeomAbs_Line) {
    return Label("IDS_LINE") + kEnd + kEnd + HashLine(edge, u) + ValueLine("IDS_LUNGHEZZA", p1.Distance(p2), u) + kEnd +
           kEnd + PointLine("IDS_START", p1, u) + kEnd + PointLine("IDS_END", p2, u) + kEnd + kEnd +
           FormatAxisAngles(p1, p2, u);
  }
  if (curve.GetType() == GeomAbs_Circle) {
    const gp_Circ circle = curve.Circle();
    const double r = circle.Radius();
    return Label("IDS_CIRCLE") + kEnd + kEnd + HashLine(edge, u) + ValueLine("IDS_RAGGIO", r, u, u.digits) + kEnd +
           ValueLine("IDS_DIAMETRO", 2 * r, u, u.digits) + kEnd + kEnd +
           PointLine("IDS_CENTER", circle.Location().Translated(shift), u) + kEnd + PointLine("IDS_START", p1, u) +
           kEnd + PointLine("IDS_END", p2, u) + kEnd + kEnd + ValueLine("IDS_CORDA", p1.Distance(p2), u) + kEnd;
  }
  return {};
}

}  // namespace import3d
