// Moving, turning, mirroring and scaling 2D lists; bulge arcs; arcs to lines; splitting.
#include <cmath>

#include "internal.h"
#include "mentities_list.h"
#include "platform/reals.h"

using namespace mdxf;

namespace {

// Changes the coordinates of a 2D list in place and replaces curves with lines or smaller pieces.
// Turning and mirroring work about the origin, so those methods measure the limits before and
// after and use Translate to put the corner back. Translate can then call MoveToOrigin, which
// relies on current limits. Methods that add pieces append them at the end of the ring while the
// loop runs over the original count.
void MovePoints(MEntity* e, double dx, double dy) {
  e->x1 += dx; e->y1 += dy;
  e->x2 += dx; e->y2 += dy;
  e->xc += dx; e->yc += dy;
}

bool OnLayer(const MEntity* e, const char* layer) { return !layer || SameName(e->layer, layer); }

}  // namespace

void MEntitiesList::Move(double dx, double dy) {
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) MovePoints(e, dx, dy);
}

// The limits are shifted along with the entities: 3 to 10 becomes 0 to 7. With `recomputeLimits`
// at 0 they must already be current, or the drawing lands off the origin.
void MEntitiesList::MoveToOrigin(int recomputeLimits) {
  if (recomputeLimits) GetLimits(nullptr);
  double dx = minX, dy = minY;
  Move(-dx, -dy);
  maxX -= dx;
  maxY -= dy;
  minX = minY = 0;
}

// With a layer, only the last contiguous run of that layer moves, as VisitLayer defines it.
// `normalise` then shifts the whole drawing, not just the layer.
void MEntitiesList::Translate(double dx, double dy, const char* layer, int normalise) {
  VisitLayer(first, last, count, layer, [&](MEntity* e) {
    MovePoints(e, dx, dy);
    return false;
  });
  if (normalise) MoveToOrigin(1);
}

// Types not listed keep their coordinates. The limits are not recomputed here, so a caller that
// needs them must call GetLimits afterwards.
void MEntitiesList::Scale(double factor) {
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    switch (e->type) {
      case MENTITY_LINE:
        e->x1 *= factor; e->y1 *= factor; e->x2 *= factor; e->y2 *= factor;
        break;
      case MENTITY_ARC: case MENTITY_CIRCLE:
        e->x1 *= factor; e->y1 *= factor; e->x2 *= factor; e->y2 *= factor;
        // For arcs and circles `value` is the radius, so it scales with the points.
        e->xc *= factor; e->yc *= factor; e->value *= factor;
        break;
      // Only the insertion point is scaled; `value` stays as it is.
      case MENTITY_ATTDEF: case MENTITY_TEXT:
        e->x1 *= factor; e->y1 *= factor;
        break;
      default:
        break;
    }
  }
}

void MEntitiesList::Rotate(double degrees, const char* layer, int aroundCorner) {
  if (Near(degrees, 0) || Near(degrees, 360) || Near(degrees, -360)) return;
  // Negative quarter turns are mapped to positive ones so that they take the exact branch below,
  // which swaps coordinates without any rounding from sine and cosine.
  if (Near(degrees, -90)) degrees = 270;
  else if (Near(degrees, -180)) degrees = 180;
  else if (Near(degrees, -270)) degrees = 90;

  double oldMinX = 0, oldMinY = 0;
  if (aroundCorner) {
    // Must run before the turn: the old corner is needed afterwards to shift the turned entities
    // back to it.
    GetLimits(layer);
    oldMinX = minX;
    oldMinY = minY;
  }
  int quarter = Near(degrees, 90) ? 1 : Near(degrees, 180) ? 2 : Near(degrees, 270) ? 3 : 0;
  auto turn = [&](double& x, double& y) {
    double ox = x, oy = y;
    switch (quarter) {
      case 1: x = -oy; y = ox; break;
      case 2: x = -ox; y = -oy; break;
      // A turn by 270 degrees takes (1,0) to (0,-1).
      case 3: x = oy; y = -ox; break;
      default: {
        PolarVector v(0, 0, ox, oy);
        v.Turn(degrees);
        x = v.EndX();
        y = v.EndY();
      }
    }
  };
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (!OnLayer(e, layer)) continue;
    // Attribute definitions take part in quarter turns only and stay in place for any other angle.
    if (quarter == 0 && e->type == MENTITY_ATTDEF) continue;
    turn(e->x1, e->y1);
    turn(e->x2, e->y2);
    turn(e->xc, e->yc);
  }
  if (aroundCorner) {
    GetLimits(layer);
    // First restores the old corner, which keeps a single layer in place relative to the others,
    // then moves the whole drawing to the origin.
    Translate(oldMinX - minX, oldMinY - minY, layer, 1);
  }
}

// Axis 1 flips left and right, axis 2 flips top and bottom; other values do nothing. The result
// always ends at the origin through the final Translate.
void MEntitiesList::Mirror(int axis, const char* layer) {
  if (axis != 1 && axis != 2) return;
  GetLimits(layer);
  double oldMinX = minX, oldMinY = minY;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (!OnLayer(e, layer)) continue;
    if (axis == 1) {
      e->x1 = -e->x1; e->x2 = -e->x2; e->xc = -e->xc;
    } else {
      e->y1 = -e->y1; e->y2 = -e->y2; e->yc = -e->yc;
    }
    // A mirrored arc runs clockwise; swapping its ends keeps it counter-clockwise.
    if (e->type == MENTITY_ARC) {
      std::swap(e->x1, e->x2);
      std::swap(e->y1, e->y2);
    }
  }
  GetLimits(layer);
  Translate(oldMinX - minX, oldMinY - minY, layer, 1);
}

// A bulge of practically zero gives a line. Otherwise, from (0,0) to (2,0) with bulge 0.5, s is
// 0.5, r is 1.25 and d is 0.75, so the centre is (1,0.75).
void MEntitiesList::Connect(double x1, double y1, double x2, double y2, double bulge,
                            const char* layer) {
  if (std::fabs(bulge) <= 1e-6) {
    AddEntity(MENTITY_LINE, x1, y1, x2, y2, 0, 0, 0.0, "", layer, 0, 0, 0, 0, 0, 0.0, 0, 0);
    return;
  }
  // From the sagitta s = |bulge| c / 2, which holds for every included angle: the radius is
  // (s^2 + (c/2)^2) / 2s and the centre lies r - s from the chord's middle, on the side away from
  // the bulge (a positive bulge runs counter-clockwise, so it bulges to the right of the chord).
  double c = Distance(x1, y1, x2, y2);
  double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  double xc = mx, yc = my, r = c / 2;
  // Coinciding ends would divide by zero below; they keep the shared point as centre and a radius
  // of 0.
  if (c > 0) {
    const double s = std::fabs(bulge) * c / 2, half = c / 2;
    r = (s * s + half * half) / (2 * s);
    // Beyond a half circle, with |bulge| above 1, s exceeds r and d turns negative, which moves
    // the centre to the other side of the chord.
    const double d = r - s;
    // Unit normal to the left of the chord direction.
    const double nx = -(y2 - y1) / c, ny = (x2 - x1) / c;
    const double side = bulge > 0 ? 1 : -1;
    xc = mx + side * d * nx;
    yc = my + side * d * ny;
  }
  // A negative bulge runs clockwise. Its ends are stored swapped, so the arc is still
  // counter-clockwise, and direction -1 records the real sense of travel.
  if (bulge > 0)
    AddEntity(MENTITY_ARC, x1, y1, x2, y2, xc, yc, 1, r, "", layer, 0, 0, 0, 0, 0, 0.0, 0, 0);
  else
    AddEntity(MENTITY_ARC, x2, y2, x1, y1, xc, yc, -1, r, "", layer, 0, 0, 0, 0, 0, 0.0, 0, 0);
}

void MEntitiesList::ConvertArcsToLines(double stepDegrees) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(stepDegrees > 0)) return;
  bool converted = false;
  MEntity* e = first;
  for (int i = 0, n0 = count; i < n0; ++i) {
    MEntity* next = e->next;
    if (e->type == MENTITY_ARC || e->type == MENTITY_CIRCLE) {
      double r = e->value, cx = e->xc, cy = e->yc;
      double a1, sweep;
      int n;
      bool swapped = false;
      // The ends are copied first because the entity's own points are overwritten before the
      // remaining segments are computed.
      double startX = e->x1, startY = e->y1, endX, endY;
      if (e->type == MENTITY_ARC) {
        a1 = RadToDeg(AngleAround(cx, cy, e->x1, e->y1));
        double a2 = RadToDeg(AngleAround(cx, cy, e->x2, e->y2));
        sweep = a2 - a1;
        if (sweep < 0) sweep += 360;
        endX = e->x2;
        endY = e->y2;
        if (e->direction == -1) {
          swapped = true;
          e->direction = 1;
        }
        // The extra degree keeps an arc just short of a full step from losing a segment: 89.5
        // degrees at step 10 gives 9, not 8.
        n = platform::TruncToInt32((sweep + 1) / stepDegrees);
        if (n < 3) n = 3;
      } else {
        a1 = RadToDeg(AngleAround(cx, cy, e->x1, e->y1));
        sweep = 360;
        endX = e->x1;
        endY = e->y1;
        // A step above 360 degrees still leaves a closed outline.
        n = platform::TruncToInt32(360 / stepDegrees);
        if (n < 3) n = 3;
      }
      double step = sweep / n;
      auto px = [&](int k) {
        // The outer points come from the stored ends, not from the angle, so the outline still
        // meets its neighbours exactly.
        return k == 0 ? startX : k == n ? endX : cx + r * std::cos(DegToRad(a1 + k * step));
      };
      auto py = [&](int k) {
        return k == 0 ? startY : k == n ? endY : cy + r * std::sin(DegToRad(a1 + k * step));
      };
      // The entity itself becomes the first segment, so pointers to it stay valid; the other
      // segments go to the end of the list.
      e->type = MENTITY_LINE;
      double sx = px(0), sy = py(0), ex = px(1), ey = py(1);
      if (swapped) {
        e->x1 = ex; e->y1 = ey; e->x2 = sx; e->y2 = sy;
      } else {
        e->x1 = sx; e->y1 = sy; e->x2 = ex; e->y2 = ey;
      }
      for (int k = 1; k < n; ++k)
        AddEntity(MENTITY_LINE, px(k), py(k), px(k + 1), py(k + 1), 0, 0, 0.0, "", "", 0, 0, 0, 0,
                  0, 0.0, 0, 0);
      converted = true;
    }
    e = next;
  }
  // Same limits as recomputing after each appended segment, without the quadratic cost.
  if (converted) GetLimits(nullptr);
}

// Replaces an entity of this list with equal pieces appended at its end. `startAngle` is in
// radians and matters for circles only. On success `entity` is deleted; with fewer than two pieces
// or an unsupported type nothing changes.
void MEntitiesList::SplitEntity(MEntity* entity, int pieces, double startAngle) {
  if (!entity || pieces < 2) return;
  MEntity& e = *entity;
  auto add = [&](int type, double ax, double ay, double bx, double by) {
    AddEntity(type, ax, ay, bx, by, e.xc, e.yc, e.direction, e.value, e.text, e.layer, 0,
              e.hJustify, e.vJustify, 0, 0, 0.0, 0, 0);
  };
  switch (e.type) {
    case MENTITY_LINE:
      for (int k = 0; k < pieces; ++k) {
        double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
        add(MENTITY_LINE, e.x1 + t0 * (e.x2 - e.x1), e.y1 + t0 * (e.y2 - e.y1),
            k + 1 == pieces ? e.x2 : e.x1 + t1 * (e.x2 - e.x1),
            k + 1 == pieces ? e.y2 : e.y1 + t1 * (e.y2 - e.y1));
      }
      break;
    case MENTITY_ARC: {
      double a1 = AngleAround(e.xc, e.yc, e.x1, e.y1), a2 = AngleAround(e.xc, e.yc, e.x2, e.y2);
      double sweep = a1 < a2 ? a2 - a1 : a2 < a1 ? a2 + kDrawingTwoPi - a1 : 0;
      double per = sweep / pieces;
      // An arc without a measurable sweep is left whole, since the return skips the deletion at
      // the end.
      if (Near(per, 0)) return;
      double r = e.value;
      auto px = [&](int k) { return k == 0 ? e.x1 : k == pieces ? e.x2 : e.xc + r * std::cos(a1 + k * per); };
      auto py = [&](int k) { return k == 0 ? e.y1 : k == pieces ? e.y2 : e.yc + r * std::sin(a1 + k * per); };
      for (int k = 0; k < pieces; ++k) add(MENTITY_ARC, px(k), py(k), px(k + 1), py(k + 1));
      break;
    }
    case MENTITY_CIRCLE: {
      double per = kDrawingTwoPi / pieces, r = e.value;
      auto px = [&](int k) { return e.xc + r * std::cos(startAngle + k * per); };
      auto py = [&](int k) { return e.yc + r * std::sin(startAngle + k * per); };
      for (int k = 0; k < pieces; ++k) add(MENTITY_ARC, px(k), py(k), px(k + 1), py(k + 1));
      break;
    }
    default:
      return;
  }
  // Has to come last, because `e` refers to this entity and `add` reads from it for every piece.
  DeleteEntity(entity);
}
