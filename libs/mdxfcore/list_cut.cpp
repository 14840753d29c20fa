// Intersections of two entities and cutting a drawing along a straight line.
#include <cmath>
#include <vector>

#include "internal.h"
#include "mentities_list.h"

using namespace mdxf;

namespace {

// Computes where two entities meet and uses that to cut a drawing along a horizontal or vertical
// line. Cut adds a temporary unbounded line, splits lines and arcs at the points Intersect
// returns, and then keeps the pieces whose middle lies on the wanted side. Because pieces are
// split first, one point per piece is enough to place it. On request the remaining contour is
// chained by ExtractChain and closed with a straight line.
bool IsRound(const MEntity* e) { return e->type == MENTITY_ARC || e->type == MENTITY_CIRCLE; }

// Mode 2, and every circle, count as unbounded.
bool Accepts(MEntity* e, int mode, double x, double y) {
  if (mode == 2 || e->type == MENTITY_CIRCLE) return true;
  return e->PassesThrough(x, y, 0.01) == 1;
}

// A result holds at most two points; further ones are dropped.
void Keep(INTERSECT_RESULT& r, double x, double y) {
  if (r.pointCount < 2) r.points[r.pointCount++] = {x, y};
}

// Whether a point found on a line or arc lies strictly between its ends. The on-entity test
// behind Intersect also accepts points just past an end; splitting there would leave a piece
// running back over the entity, or, for an arc, almost the whole circle.
bool StrictlyInside(const MEntity* e, double x, double y) {
  if (e->type == MENTITY_LINE) {
    double dx = e->x2 - e->x1, dy = e->y2 - e->y1;
    // The position along the line as a fraction, 0 at the first end and 1 at the second.
    double t = ((x - e->x1) * dx + (y - e->y1) * dy) / (dx * dx + dy * dy);
    return t > 0 && t < 1;
  }
  double a1 = AngleAround(e->xc, e->yc, e->x1, e->y1);
  double a2 = AngleAround(e->xc, e->yc, e->x2, e->y2);
  if (a2 < a1) a2 += kDrawingTwoPi;
  double t = AngleAround(e->xc, e->yc, x, y);
  // The second test catches arcs running through angle 0. From 270 to 90 degrees, a2 becomes 450;
  // a point at 10 degrees fails as 10 but passes as 370.
  return (t > a1 && t < a2) || (t + kDrawingTwoPi > a1 && t + kDrawingTwoPi < a2);
}

}  // namespace

// In mode 2 an entity is extended without bounds; in other modes a point must lie on it within
// 0.01. A null entity or a pair of types not handled here gives an empty result.
INTERSECT_RESULT MEntitiesList::Intersect(MEntity* e1, int mode1, MEntity* e2, int mode2) {
  INTERSECT_RESULT result;
  if (!e1 || !e2) return result;
  auto bothAccept = [&](double x, double y) {
    return Accepts(e1, mode1, x, y) && Accepts(e2, mode2, x, y);
  };
  if (e1->type == MENTITY_LINE && e2->type == MENTITY_LINE) {
    double d1x = e1->x2 - e1->x1, d1y = e1->y2 - e1->y1;
    double d2x = e2->x2 - e2->x1, d2y = e2->y2 - e2->y1;
    double den = d2y * d1x - d1y * d2x;
    // The cross product grows with both lengths. Against the cut line, which is one unit long, it
    // equals the other line's extent across the cut, so a line crossing by 0.01 or less counts as
    // parallel.
    if (std::fabs(den) <= 0.01) return result;
    // For (0,0)-(1,0) and (3,-1)-(3,1), den is 2 and t is 3, giving the point (3,0). It lies
    // beyond the first line's end, so it is kept only if that line is unbounded.
    double t = ((e1->y1 - e2->y1) * d2x - (e1->x1 - e2->x1) * d2y) / den;
    double x = e1->x1 + t * d1x, y = e1->y1 + t * d1y;
    if (bothAccept(x, y)) Keep(result, x, y);
    return result;
  }
  if ((e1->type == MENTITY_LINE && IsRound(e2)) || (IsRound(e1) && e2->type == MENTITY_LINE)) {
    MEntity* line = e1->type == MENTITY_LINE ? e1 : e2;
    MEntity* round = line == e1 ? e2 : e1;
    double px = line->x1, py = line->y1, dx = line->x2 - px, dy = line->y2 - py;
    double cx = round->xc, cy = round->yc, r = round->value;
    double a = dx * dx + dy * dy;
    if (a == 0) return result;  // a line without direction meets nothing
    double b = 2 * ((px - cx) * dx + (py - cy) * dy);
    double c = px * px + py * py + cx * cx + cy * cy - 2 * (cx * px + cy * py) - r * r;
    double disc = b * b - 4 * a * c;
    // A discriminant this close to zero is treated as a tangent, which gives one point instead of
    // two nearly equal ones.
    if (std::fabs(disc) < 1e-5) {
      double t = -b / (2 * a);
      double x = px + t * dx, y = py + t * dy;
      if (bothAccept(x, y)) Keep(result, x, y);
    } else if (disc > 0) {
      double root = std::sqrt(disc);
      // The point farther along the line comes first. From (0,0) towards (1,0), a circle of radius
      // 3 around (5,0) gives t = 8, then t = 2.
      for (double t : {(root - b) / (2 * a), (-b - root) / (2 * a)}) {
        double x = px + t * dx, y = py + t * dy;
        if (bothAccept(x, y)) Keep(result, x, y);
      }
    }
    return result;
  }
  if (IsRound(e1) && IsRound(e2)) {
    MEntity* A = e1;
    MEntity* B = e2;
    // A must be the larger circle: the inner tangent point below is found by going R from A's
    // centre through B's centre.
    if (FineLess(A->value, B->value)) std::swap(A, B);
    double R = A->value, S = B->value;
    double dx = B->xc - A->xc, dy = B->yc - A->yc;
    double d = std::sqrt(dx * dx + dy * dy);
    // Concentric circles give no points, even with equal radii, and later divisions by d rely on
    // this exit.
    if (FineEq(d, 0) || FineGreater(d, R + S)) return result;
    if (FineEq(d, R + S)) {
      double x = A->xc + R * dx / d, y = A->yc + R * dy / d;
      if (bothAccept(x, y)) Keep(result, x, y);
      return result;
    }
    if (FineEq(d, std::fabs(R - S))) {
      double x = A->xc + R * dx / d, y = A->yc + R * dy / d;
      if (bothAccept(x, y)) Keep(result, x, y);
      return result;
    }
    // u is the distance from A's centre to the common chord and h is half that chord. Radii 5 and
    // 4 with centres 3 apart give u = 3 and h = 4, so the points are (3,-4) and (3,4) when A is at
    // the origin.
    double u = (d * d - S * S + R * R) / (2 * d);
    double h2 = R * R - u * u;
    if (h2 < 0) return result;  // one circle lies inside the other
    double h = std::sqrt(h2);
    double bx = A->xc + u * dx / d, by = A->yc + u * dy / d;
    double ox = h * dy / d, oy = -h * dx / d;
    for (int s : {1, -1}) {
      double x = bx + s * ox, y = by + s * oy;
      if (bothAccept(x, y)) Keep(result, x, y);
    }
  }
  return result;
}

namespace {

// The point halfway along a line or arc; the first point of anything else.
DPOINT Middle(const MEntity* e) {
  if (e->type == MENTITY_LINE) return {(e->x1 + e->x2) / 2, (e->y1 + e->y2) / 2};
  if (e->type == MENTITY_ARC) {
    double a1 = AngleAround(e->xc, e->yc, e->x1, e->y1);
    double a2 = AngleAround(e->xc, e->yc, e->x2, e->y2);
    // Without the added turn, an arc from 270 to 90 degrees would get its middle at 180 degrees,
    // on the opposite side of the circle, instead of at 360.
    if (a2 < a1) a2 += kDrawingTwoPi;
    double mid = (a1 + a2) / 2;
    return {e->xc + e->value * std::cos(mid), e->yc + e->value * std::sin(mid)};
  }
  return {e->x1, e->y1};
}

}  // namespace

// Side 1 keeps what lies left of `position`, 2 above, 3 right and 4 below. Returns 0 for another
// side, and also when closing fails because the remainder is not one chain; the drawing has been
// cut by then.
int MEntitiesList::Cut(double position, int side, int close) {
  if (side < 1 || side > 4) return 0;
  static const char kCutLayer[] = "<CUT_LINE>";
  bool horizontal = side == 2 || side == 4;
  if (horizontal)
    CreateLine(0, position, 1, position, kCutLayer, 0, 0, 1, 0.0);
  else
    CreateLine(position, 0, position, 1, kCutLayer, 0, 0, 1, 0.0);
  MEntity* cut = last;

  // Split every line and arc where it crosses the cut line; a piece crossing twice is split
  // again on the next pass. The bound on passes only guards against numeric ping-pong.
  for (int pass = 0; pass < 64; ++pass) {
    bool again = false;
    MEntity* e = first;
    // The count is taken before the loop, so pieces appended during this pass wait for the next
    // one.
    for (int i = 0, n = count; i < n; ++i) {
      MEntity* next = e->next;
      // Circles are not split; each is kept or dropped whole according to its first point.
      if (e != cut && (e->type == MENTITY_LINE || e->type == MENTITY_ARC)) {
        INTERSECT_RESULT hit = Intersect(cut, 2, e, 0);
        std::vector<DPOINT> inner;
        for (int k = 0; k < hit.pointCount; ++k) {
          const DPOINT& p = hit.points[k];
          bool atFirst = !(std::fabs(p.x - e->x1) > kFine || std::fabs(p.y - e->y1) > kFine);
          bool atSecond = !(std::fabs(p.x - e->x2) > kFine || std::fabs(p.y - e->y2) > kFine);
          // An entity that merely ends on the cut line needs no split, and splitting it would
          // create a piece of no length.
          if (atFirst || atSecond) continue;
          if (!StrictlyInside(e, p.x, p.y)) continue;
          inner.push_back(p);
        }
        if (!inner.empty()) {
          MEntity* piece = e->Duplicate();
          piece->x1 = inner[0].x;
          piece->y1 = inner[0].y;
          e->x2 = inner[0].x;
          e->y2 = inner[0].y;
          AddEntity(piece, 1);
          // Only the first crossing is used here. The other now lies on one of the two halves,
          // which the next pass splits.
          if (inner.size() > 1) again = true;
        }
      }
      e = next;
    }
    if (!again) break;
  }
  DeleteEntity(cut);

  std::vector<MEntity*> kept;
  while (count > 0) {
    MEntity* e = first;
    Unlink(e);
    DPOINT m = Middle(e);
    // The comparisons are strict, so an entity whose middle lies on the cut line is dropped for
    // every side.
    bool keep = (side == 1 && FineLess(m.x, position)) || (side == 2 && FineGreater(m.y, position)) ||
                (side == 3 && FineGreater(m.x, position)) || (side == 4 && FineLess(m.y, position));
    if (keep) kept.push_back(e);
    else delete e;
  }
  for (MEntity* e : kept) Link(e);
  GetLimits(nullptr);

  if (close && count > 0) {
    MEntitiesList chain;
    DPOINT end, start;
    if (!ExtractChain(&chain, first, 0, &end, &start)) return 0;
    if (std::fabs(end.x - start.x) > kFine || std::fabs(end.y - start.y) > kFine) {
      chain.CreateLine(end.x, end.y, start.x, start.y, chain.last->layer, 0, 0, 0, 0.0);
    }
    // An entity has a single pair of links and can sit in one ring only, so each is taken out of
    // `chain` before it is linked here.
    while (chain.count > 0) {
      MEntity* e = chain.first;
      chain.Unlink(e);
      Link(e);
    }
    GetLimits(nullptr);
  }
  return 1;
}
