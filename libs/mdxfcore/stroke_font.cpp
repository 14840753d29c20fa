// Texts as straight strokes of a built-in font, ellipses as tangent arcs, arrows.
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "internal.h"
#include "mentities_list.h"
#include "stroke_font.h"
#include "platform/numbers.h"

using namespace mdxf;

namespace mdxf {

namespace {

// Each glyph: strokes as column,row pairs "c,r-c,r" separated by ';'.
struct GlyphText {
  char c;
  const char* strokes;
};

// Entries must keep exactly to the "c,r-c,r" form, because Parse skips the separators without
// checking them. Columns may be fractions, as the 1.5 that centres a stem.
constexpr GlyphText kGlyphs[] = {
    {'0', "0,1-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,1;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'1', "1.5,0-1.5,6;0,4-1.5,6"},
    {'2', "0,4-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,4;3,4-0,1;0,1-0,0;0,0-3,0"},
    {'3', "0,4-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,4;3,4-2,3;2,3-1,3;2,3-3,2;3,2-3,1;3,1-2,0;2,0-1,0;"
          "1,0-0,1;0,1-0,2"},
    {'4', "2,0-2,6;2,6-0,1;0,1-3,1"},
    {'5', "3,6-0,6;0,6-0,4;0,4-2,4;2,4-3,3;3,3-3,1;3,1-2,0;2,0-1,0;1,0-0,1;0,1-0,2"},
    {'6', "3,6-1,6;1,6-0,5;0,5-0,1;0,1-1,0;1,0-2,0;2,0-3,1;3,1-3,2;3,2-2,3;2,3-0,3"},
    {'7', "0,6-3,6;3,6-0,0"},
    {'8', "2,3-1,3;1,3-0,4;0,4-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,4;3,4-2,3;2,3-3,2;3,2-3,1;3,1-2,0;"
          "2,0-1,0;1,0-0,1;0,1-0,2;0,2-1,3"},
    {'9', "3,3-1,3;1,3-0,4;0,4-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,1;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'A', "0,0-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,0;0,3-3,3"},
    {'B', "0,0-0,6;0,6-2,6;2,6-3,5;3,5-3,4;3,4-2,3;2,3-0,3;2,3-3,2;3,2-3,1;3,1-2,0;2,0-0,0"},
    {'C', "0,1-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'D', "0,0-0,6;0,6-2,6;2,6-3,5;3,5-3,1;3,1-2,0;2,0-0,0"},
    {'E', "0,0-0,6;0,6-3,6;0,3-2,3;0,0-3,0"},
    {'F', "0,0-0,6;0,6-3,6;0,3-2,3"},
    {'G', "0,1-0,5;0,5-1,6;1,6-2,6;2,6-3,5;1,3-3,3;3,3-3,1;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'H', "0,0-0,6;3,0-3,6;0,3-3,3"},
    {'I', "1.5,0-1.5,6"},
    {'J', "3,6-3,1;3,1-2,0;2,0-1,0;1,0-0,1;0,1-0,2"},
    {'K', "0,0-0,6;0,3-3,6;0,3-3,0"},
    {'L', "0,0-0,6;0,0-3,0"},
    {'M', "0,0-0,6;3,0-3,6;0,6-1.5,4;1.5,4-3,6"},
    {'N', "0,0-0,6;3,0-3,6;0,6-3,0"},
    {'O', "0,1-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,1;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'P', "0,0-0,6;0,6-2,6;2,6-3,5;3,5-3,4;3,4-2,3;2,3-0,3"},
    {'Q', "0,1-0,5;0,5-1,6;1,6-2,6;2,6-3,5;3,5-3,1;3,1-2,0;2,0-1,0;1,0-0,1;2,1-3,0"},
    {'R', "0,0-0,6;0,6-2,6;2,6-3,5;3,5-3,4;3,4-2,3;2,3-0,3;1,3-3,0"},
    {'S', "0,1-1,0;1,0-2,0;2,0-3,1;3,1-3,2;3,2-2,3;2,3-1,3;1,3-0,4;0,4-0,5;0,5-1,6;1,6-2,6;2,6-3,5"},
    {'T', "1.5,0-1.5,6;0,6-3,6"},
    {'U', "0,1-0,6;3,6-3,1;3,1-2,0;2,0-1,0;1,0-0,1"},
    {'V', "0,6-1.5,0;3,6-1.5,0"},
    {'W', "0,0-0,6;3,0-3,6;0,0-1.5,2;3,0-1.5,2"},
    {'X', "0,0-3,6;0,6-3,0"},
    {'Y', "0,6-1.5,4;1.5,4-3,6;1.5,4-1.5,0"},
    {'Z', "0,6-3,6;0,0-3,0;0,0-3,6"},
    {'/', "0,0-3,6"},
};

// Reads four numbers per stroke, stepping over one separator after each of the first three.
// "0,3-3,6" gives c1 0, r1 3, c2 3, r2 6.
std::vector<GlyphStroke> Parse(const char* text) {
  std::vector<GlyphStroke> out;
  const char* p = text;
  while (*p) {
    GlyphStroke s{};
    auto next = [&p]() {
      size_t used = 0;
      double v = platform::ParseRealPrefix(p, &used);
      p += used;
      return v;
    };
    s.c1 = next(); ++p;  // ','
    s.r1 = next(); ++p;  // '-'
    s.c2 = next(); ++p;  // ','
    s.r2 = next();
    out.push_back(s);
    // The last stroke has no semicolon, so the loop then stops at the terminator.
    if (*p == ';') ++p;
  }
  return out;
}

// Parsed once, on first use, and not changed afterwards, so the references GlyphStrokes hands out
// stay valid. With 256 slots any unsigned char is a valid index, and slots without a glyph hold an
// empty vector.
const std::vector<GlyphStroke>* Table() {
  static const std::vector<std::vector<GlyphStroke>> table = [] {
    std::vector<std::vector<GlyphStroke>> t(256);
    for (const GlyphText& g : kGlyphs) t[static_cast<unsigned char>(g.c)] = Parse(g.strokes);
    return t;
  }();
  return table.data();
}

}  // namespace

const std::vector<GlyphStroke>& GlyphStrokes(char c) {
  // A plain char may be signed, and a code above 127 would then index before the table.
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
  return Table()[u];
}

}  // namespace mdxf

// The grid unit is a sixth of the height, and each cell takes four units: three for the glyph and
// one as a gap. With height 12 the unit is 2, a glyph is 6 wide and the second character starts at
// x + 8. A character without a glyph, such as a space, draws nothing but still takes its cell.
void MEntitiesList::CreateText(double x, double y, const char* string, const char* layer,
                               double height, int colour, int recomputeLimits) {
  if (!string) return;
  double u = height / 6;
  for (int i = 0; string[i]; ++i) {
    double cellX = x + 4 * u * i;
    for (const GlyphStroke& s : GlyphStrokes(string[i]))
      CreateLine(cellX + s.c1 * u, y + s.r1 * u, cellX + s.c2 * u, y + s.r2 * u, layer, 0, colour,
                 recomputeLimits, 0.0);
  }
}

namespace {

// A straight line as an equation, for meeting two lines.
struct LineEquation {
  int kind = 0;  // 0 degenerate, 1 vertical, 2 horizontal, 3 sloped
  double length = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double slope = 0, intercept = 0;

  LineEquation(double ax, double ay, double bx, double by) : x1(ax), y1(ay), x2(bx), y2(by) {
    length = Distance(ax, ay, bx, by);
    // Tested first, since a segment this short would also pass for vertical although its direction
    // means little.
    if (length < kNear) {
      kind = 0;
    } else if (std::fabs(ax - bx) < kNear) {
      kind = 1;
      // A nearly vertical line is treated as exactly vertical at its mean x; slope and intercept
      // stay 0, and Meet does not read them for this kind.
      x1 = x2 = (ax + bx) / 2;
    } else if (std::fabs(ay - by) < kNear) {
      kind = 2;
      slope = 0;
      intercept = ay;
      y1 = y2 = (ay + by) / 2;
    } else {
      kind = 3;
      slope = (by - ay) / (bx - ax);
      intercept = ay - ax * slope;
    }
  }

  // The point where two lines meet; false when they do not.
  bool Meet(const LineEquation& o, double& x, double& y) const {
    // Degenerate and parallel lines are turned away before x or y is written. Sloped lines count
    // as parallel when their slopes differ by less than 0.01.
    if (kind == 0 || o.kind == 0) return false;
    if (kind == 3 && o.kind == 3 && std::fabs(slope - o.slope) < kNear) return false;
    if (kind == o.kind && (kind == 1 || kind == 2)) return false;
    // A vertical line has no slope to solve with, so its x goes into the other equation. The other
    // line cannot be vertical here, as two verticals have already returned.
    if (kind == 1) {
      x = x1;
      y = o.intercept + x * o.slope;
      return true;
    }
    if (o.kind == 1) {
      x = o.x1;
      y = intercept + x * slope;
      return true;
    }
    // The slopes differ here, so the divisor is not 0. For y = x and y = -x + 4 this gives x = 4 /
    // 2 = 2 and y = 2.
    x = (o.intercept - intercept) / (slope - o.slope);
    y = intercept + x * slope;
    return true;
  }
};

}  // namespace

// Builds the ellipse about the origin, with half-axis b along x and a along y, as arcs through
// points on it. Each arc's centre lies where the normal at its start point meets the perpendicular
// bisector of its chord. Returns 1 when all arcs were made, and 0 when `segments` is not positive
// or an arc could not be placed; arcs made before that stay in the list.
int MEntitiesList::CreateEllipse(double a, double b, int segments, double degrees, double dx,
                                 double dy) {
  if (segments <= 0) return 0;
  double step = 360.0 / segments;
  // Starts at an end of the shorter half-axis, where the ellipse's normal runs through the origin:
  // with a = 1 and b = 2 that is (0, 1).
  double r0 = FineGreater(b, a) ? 90 : 0;
  std::vector<DPOINT> pts;
  for (int k = 0; k <= segments; ++k) {
    double r = r0 + k * step;
    if (FineGreater(r, 360)) r -= 360;
    DPOINT p;
    // Points on the axes are set exactly, because the shortened pi would leave tiny remainders. It
    // also makes the last point equal the first, so the outline closes.
    if (Near(r, 0) || Near(r, 360)) p = {b, 0};
    else if (Near(r, 90)) p = {0, a};
    else if (Near(r, 180)) p = {-b, 0};
    else if (Near(r, 270)) p = {0, -a};
    else p = {b * std::cos(DegToRad(r)), a * std::sin(DegToRad(r))};
    pts.push_back(p);
  }
  int complete = 1;
  LineEquation normal(pts[0].x, pts[0].y, 0, 0);
  double ccx = 0, ccy = 0;
  for (int k = 0; k < segments; ++k) {
    const DPOINT& p = pts[k];
    const DPOINT& q = pts[k + 1];
    // Angle at p between the way to the current centre and the chord.
    PolarVector toCentre(p.x, p.y, ccx, ccy), chord(p.x, p.y, q.x, q.y);
    // The angles lie in [0, 2pi), so their difference is folded to at most pi: directions of 350
    // and 10 degrees are 20 apart, not 340.
    double angle = std::fabs(toCentre.Angle() - chord.Angle());
    if (angle > kDrawingPi) angle = kDrawingTwoPi - angle;
    // From a right angle on, the bisector would not meet the normal on the centre's side of p.
    if (!FineLess(angle, kDrawingHalfPi)) {
      complete = 0;
      break;
    }
    // Perpendicular bisector of the chord.
    double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    // The second point is the midpoint plus the chord turned by 90 degrees. For a chord from (2,
    // 0) to (0, 2) the line runs through (1, 1) and (-1, -1), and meets the first normal, y = 0,
    // at the origin.
    LineEquation bisector(mx, my, mx - (q.y - p.y), my + (q.x - p.x));
    double cx, cy;
    if (!normal.Meet(bisector, cx, cy)) {
      complete = 0;
      break;
    }
    AddEntity(MENTITY_ARC, p.x, p.y, q.x, q.y, cx, cy, 1, Distance(cx, cy, p.x, p.y), "", "", 1, 0,
              0, 0, 0, 0.0, 0, 0);
    // The next centre must lie on the line through q and this centre, so both arcs share a tangent
    // at q.
    normal = LineEquation(q.x, q.y, cx, cy);
    ccx = cx;
    ccy = cy;
  }
  // Also reached after an early stop, so a partial outline is turned and moved as well.
  Rotate(degrees, "", 1);
  Translate(dx, dy, "", 0);
  return complete;
}

void MEntitiesList::CreateArrow(double x1, double y1, double x2, double y2, double headLength,
                                const char* layer) {
  // Points from the tip (x2, y2) back to the tail; replacing its length keeps the direction. The
  // head's corners lie 20 degrees to either side: for a tip at (10, 0), a tail at (0, 0) and
  // length 2 they are near (8.12, -0.68) and (8.12, 0.68).
  PolarVector back(x2, y2, x1, y1);
  back.length = headLength;
  PolarVector left = back, right = back;
  left.Turn(20);
  right.Turn(-20);
  CreateLine(x1, y1, x2, y2, layer, 0, 0, 1, 0.0);
  CreateLine(x2, y2, left.EndX(), left.EndY(), layer, 0, 0, 1, 0.0);
  CreateLine(left.EndX(), left.EndY(), right.EndX(), right.EndY(), layer, 0, 0, 1, 0.0);
  CreateLine(right.EndX(), right.EndY(), x2, y2, layer, 0, 0, 1, 0.0);
}
