/*
 * Describes plane segments by start, length and direction or as line equations, intersects such
 * equations, and rotates x, y, z triples. PolarSegmentToLineEquation joins the two forms by
 * computing the end point. InitLineEquation sets the kind that tells which fields carry meaning,
 * and IntersectLineEquations relies on it. Crossings are those of the unbounded lines, so a point
 * may lie outside both segments.
 */
#include "core/plane_geometry.h"

#include <cmath>

void InitPolarSegment(PolarSegment2d& s, double x1, double y1, double x2, double y2) {
  s = PolarSegment2d{};
  s.x = x1;
  s.y = y1;
  // Coinciding points leave length, cosine and sine at 0 and avoid a division by zero.
  if (x1 == x2 && y1 == y2) return;
  s.length = std::hypot(x2 - x1, y2 - y1);
  s.cosine = (x2 - x1) / s.length;
  s.sine = (y2 - y1) / s.length;
}

void InitPolarSegmentFromAngle(PolarSegment2d& s, double x, double y, double length, double angle) {
  s = PolarSegment2d{};
  s.x = x;
  s.y = y;
  double dx = std::cos(angle) * length, dy = std::sin(angle) * length;
  if (dx == 0 && dy == 0) return;
  s.length = length;
  s.cosine = dx / length;
  s.sine = dy / length;
}

double GetPolarSegmentAngle(const PolarSegment2d& s) {
  double c = s.cosine;
  // Rounding can push the cosine slightly past 1, where acos would give NaN.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  double a = std::acos(c);
  // acos covers just 0 to pi, so a negative sine selects the lower half: cosine 0 and sine -1 give
  // 2*pi - pi/2 = 3*pi/2.
  return s.sine >= 0 ? a : 6.283185307179586 - a;
}

void PolarSegmentToLineEquation(const PolarSegment2d& s, LineEquation2d& line) {
  InitLineEquation(line, s.x, s.y, s.x + s.length * s.cosine, s.y + s.length * s.sine);
}

void InitLineEquation(LineEquation2d& l, double x1, double y1, double x2, double y2) {
  l = LineEquation2d{};
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  l.length = std::hypot(x2 - x1, y2 - y1);
  if (l.length < 0.01) {
    l.kind = 0;
    l.length = 0;
  } else if (std::fabs(x1 - x2) < 0.01) {
    l.kind = 1;
    // The small slant is averaged out: ends at x = 5.000 and 5.006 both become 5.003.
    l.x1 = l.x2 = (x1 + x2) / 2;
  } else if (std::fabs(y1 - y2) < 0.01) {
    l.kind = 2;
    l.intercept = y1;
    l.y1 = l.y2 = (y1 + y2) / 2;
  } else {
    l.kind = 3;
    l.slope = (y2 - y1) / (x2 - x1);
    // For (1, 3) to (3, 7) the slope is 2 and the intercept 3 - 1 * 2 = 1.
    l.intercept = y1 - x1 * l.slope;
  }
}

int IntersectLineEquations(const LineEquation2d& a, const LineEquation2d& b, double& x, double& y) {
  // Slopes closer than 0.01 count as parallel; on a 0 return x and y stay untouched.
  if (a.kind == 3 && b.kind == 3 && std::fabs(a.slope - b.slope) < 0.01) return 0;
  if (a.kind == 2 && b.kind == 2) return 0;
  if (a.kind == 1 && b.kind == 1) return 0;
  // A vertical line has no usable slope, so it supplies x and the other line supplies y.
  if (b.kind == 1) {
    x = b.x1;
    y = a.intercept + x * a.slope;
    return 1;
  }
  if (a.kind == 1) {
    x = a.x1;
  } else {
    double ds = b.slope - a.slope;
    if (ds == 0) return 0;  // degenerate against horizontal: no single crossing
    // For y = 2x + 1 and y = 4, ds is -2 and x = (1 - 4) / -2 = 1.5.
    x = (a.intercept - b.intercept) / ds;
  }
  y = b.intercept + x * b.slope;
  return 1;
}

double Distance3d(double x1, double y1, double z1, double x2, double y2, double z2) {
  double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RotateXYZAboutX(const XYZ& s, XYZ& t, double angle) {
  if (angle == 0) {
    t = s;
    return;
  }
  double c = std::cos(angle), n = std::sin(angle);
  // The result is complete before t is written, because s and t may be the same object. A positive
  // angle turns +y towards +z.
  XYZ r{s.x, s.y * c - s.z * n, s.z * c + s.y * n};
  t = r;
}

void RotateXYZAboutY(const XYZ& s, XYZ& t, double angle) {
  if (angle == 0) {
    t = s;
    return;
  }
  double c = std::cos(angle), n = std::sin(angle);
  // A positive angle turns +z towards +x.
  XYZ r{s.x * c + s.z * n, s.y, s.z * c - s.x * n};
  t = r;
}

void RotateXYZAboutZ(const XYZ& s, XYZ& t, double angle) {
  if (angle == 0) {
    t = s;
    return;
  }
  double c = std::cos(angle), n = std::sin(angle);
  // A positive angle turns +x towards +y.
  XYZ r{s.x * c - s.y * n, s.y * c + s.x * n, s.z};
  t = r;
}

void RotateXYZAboutXThenY(const XYZ& s, XYZ& t, double angleX, double angleY) {
  // The order matters: turning about Y first would generally give another result.
  XYZ mid;
  RotateXYZAboutX(s, mid, angleX);
  RotateXYZAboutY(mid, t, angleY);
}

void NormalizeXYZ(const XYZ& s, XYZ& t) {
  double len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
  if (len == 0) {
    t = XYZ{};
    return;
  }
  t = XYZ{s.x / len, s.y / len, s.z / len};
}

double AcosValue(double x) { return std::acos(x); }
double SinValue(double x) { return std::sin(x); }
double CosValue(double x) { return std::cos(x); }
