/*
 * Builds, copies and alters single 2D and 3D drawing entities and tests whether a point lies on
 * them. The constructors take their arguments unchecked, and the names go through the same copy
 * helper there as in the setters. Copies leave unlinked, ready to be put into any ring. The hit
 * tests work in two stages: first the distance to the underlying line or circle, then whether the
 * point falls within the piece that is really drawn.
 */
#include "mentity.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "internal.h"
#include "mpainter.h"

using namespace mdxf;

MPainter::~MPainter() = default;

MEntity::MEntity() = default;

MEntity::MEntity(int type_, double x1_, double y1_, double x2_, double y2_, double xc_, double yc_,
                 double value_, const char* text_, const char* layer_, int hJustify_,
                 int vJustify_, int penStyle_, int colour_, double lineWidth_, int selected_,
                 int chained_)
    : MEntity(type_, x1_, y1_, x2_, y2_, xc_, yc_,
              (type_ == MENTITY_ARC || type_ == MENTITY_CIRCLE) ? 1 : 0, value_, text_, layer_,
              hJustify_, vJustify_, penStyle_, colour_, lineWidth_, selected_, chained_) {}

MEntity::MEntity(int type_, double x1_, double y1_, double x2_, double y2_, double xc_, double yc_,
                 int direction_, double value_, const char* text_, const char* layer_,
                 int hJustify_, int vJustify_, int penStyle_, int colour_, double lineWidth_,
                 int selected_, int chained_)
    : type(type_), x1(x1_), y1(y1_), x2(x2_), y2(y2_), xc(xc_), yc(yc_), direction(direction_),
      value(value_), hJustify(hJustify_), vJustify(vJustify_), penStyle(penStyle_),
      colour(colour_), lineWidth(lineWidth_), selected(selected_), chained(chained_) {
  CopyName(text, text_);
  CopyName(layer, layer_);
}

MEntity::~MEntity() = default;

MEntity* MEntity::Duplicate() {
  // The copy constructor also takes over next and prev. They are cleared because the copy would
  // otherwise point into a ring whose members do not point back to it.
  MEntity* copy = new MEntity(*this);
  copy->next = copy->prev = nullptr;
  return copy;
}

void MEntity::InvertEntity() {
  if (type == MENTITY_ARC || type == MENTITY_CIRCLE) {
    // The points of an arc stay in place, because PassesThrough reads the arc as running from the
    // angle of the first point up to that of the second. Swapping them would describe the
    // remaining part of the circle instead.
    direction = -direction;
    return;
  }
  std::swap(x1, x2);
  std::swap(y1, y2);
}

void MEntity::SetText(const char* value_) { CopyName(text, value_); }
void MEntity::SetLayer(const char* value_) { CopyName(layer, value_); }

namespace {

// Within the bounds of one axis: strictly between, on the lower bound within 0.01, or the
// extent itself is flat. The upper bound counts only through those last two.
bool WithinAxis(double v, double a, double b) {
  double lo = std::fmin(a, b), hi = std::fmax(a, b);
  // A flat extent accepts any value, since nothing lies strictly between equal bounds. For a line
  // with both ends at x = 5, the distance test made beforehand already limits how far x may be
  // off.
  return (v > lo && v < hi) || Near(v, lo) || (hi - lo) < kNear;
}

bool AngleOnArc(double theta, double a1, double a2) {
  // Lifts the end by a full turn when the arc crosses angle zero, then tries the point as it is
  // and one turn higher. In degrees, an arc from 350 to 10 becomes 350 to 370; a point at 5 fails
  // as 5 but passes as 365.
  if (a2 < a1) a2 += kDrawingTwoPi;
  for (double t : {theta, theta + kDrawingTwoPi}) {
    if (t > a1 && t < a2) return true;
    if (Near(t, a1) || Near(t, a2)) return true;
  }
  return false;
}

}  // namespace

int MEntity::PassesThrough(double x, double y, double tolerance) {
  switch (type) {
    case MENTITY_LINE: {
      double len = Distance(x1, y1, x2, y2);
      // Avoids dividing by zero below; a line this short is not hit at all.
      if (len < kNear) return 0;
      // Distance from the infinite line.
      double d = std::fabs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / len;
      // Written as a negation so that a distance that is not a number is rejected too.
      if (!(d < tolerance)) return 0;
      return WithinAxis(x, x1, x2) && WithinAxis(y, y1, y2) ? 1 : 0;
    }
    case MENTITY_ARC: {
      // Measures the distance from the curve, not from the centre, so the inside is no hit. With
      // radius 10 and tolerance 0.5, a point 9.6 from the centre passes and one at 9.5 does not.
      if (!(std::fabs(Distance(x, y, xc, yc) - value) < tolerance)) return 0;
      double a1 = AngleAround(xc, yc, x1, y1), a2 = AngleAround(xc, yc, x2, y2);
      return AngleOnArc(AngleAround(xc, yc, x, y), a1, a2) ? 1 : 0;
    }
    case MENTITY_CIRCLE:
      return std::fabs(Distance(x, y, xc, yc) - value) < tolerance ? 1 : 0;
    case MENTITY_TEXT:
      return Distance(x, y, x1, y1) < tolerance ? 1 : 0;
    default:
      return 0;
  }
}

MEntity3D::MEntity3D() = default;

MEntity3D::MEntity3D(int type_, double x1_, double y1_, double z1_, double x2_, double y2_,
                     double z2_, double x3_, double y3_, double z3_, double x4_, double y4_,
                     double z4_, double xc_, double yc_, double zc_, int direction_, double value_,
                     const char* text_, const char* layer_, int hJustify_, int vJustify_,
                     int penStyle_, int colour_, double lineWidth_, int selected_, int chained_)
    : type(type_), x1(x1_), y1(y1_), z1(z1_), x2(x2_), y2(y2_), z2(z2_), x3(x3_), y3(y3_),
      z3(z3_), x4(x4_), y4(y4_), z4(z4_), xc(xc_), yc(yc_), zc(zc_), direction(direction_),
      value(value_), hJustify(hJustify_), vJustify(vJustify_), penStyle(penStyle_),
      colour(colour_), lineWidth(lineWidth_), selected(selected_), chained(chained_) {
  CopyName(text, text_);
  CopyName(layer, layer_);
}

MEntity3D::~MEntity3D() = default;

MEntity3D* MEntity3D::Duplicate() {
  MEntity3D* copy = new MEntity3D(*this);
  copy->next = copy->prev = nullptr;
  return copy;
}

void MEntity3D::SetText(const char* value_) { CopyName(text, value_); }
void MEntity3D::SetLayer(const char* value_) { CopyName(layer, value_); }

int MEntity3D::PassesThrough(double x, double y, double z, double tolerance) {
  if (type != MENTITY_LINE && type != MENTITY_ARC) return 0;
  double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  double len2 = dx * dx + dy * dy + dz * dz;
  if (std::sqrt(len2) < kNear) return 0;
  // Projects the point onto the infinite line; t is the position of the foot, 0 at the first point
  // and 1 at the second. For (0, 0, 0) to (10, 0, 0) and the point (4, 0, 3), t is 40 / 100 = 0.4,
  // the foot is (4, 0, 0) and the distance 3. t is not clamped, so the axis checks at the end have
  // to reject points beyond the ends.
  double t = ((x - x1) * dx + (y - y1) * dy + (z - z1) * dz) / len2;
  double fx = x1 + t * dx, fy = y1 + t * dy, fz = z1 + t * dz;
  double d = std::sqrt((x - fx) * (x - fx) + (y - fy) * (y - fy) + (z - fz) * (z - fz));
  if (!(d < tolerance)) return 0;
  return WithinAxis(x, x1, x2) && WithinAxis(y, y1, y2) && WithinAxis(z, z1, z2) ? 1 : 0;
}
