// Point tests behind snapping and picking; the tolerance is five pixels of the current view.
#include <cmath>

#include "internal.h"
#include "mentities_list.h"

using namespace mdxf;

// Finds what lies under the cursor by walking the ring and taking the first entity within reach,
// not the nearest. Multiplying by `scale` turns five pixels into drawing units, so the reach
// follows the zoom. SnapToPoints moves a position onto an end point, and the click tests use it
// before asking each entity whether it passes through. CheckTangentArc instead moves the position
// to an arc's outermost point along one axis.
int MEntitiesList::SnapToPoints(double* x, double* y, char* layerOut) {
  if (!x || !y) return 0;
  double tol = 5 * scale;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (e->type != MENTITY_LINE && e->type != MENTITY_ARC && e->type != MENTITY_POINT) continue;
    double px[2] = {e->x1, e->x2}, py[2] = {e->y1, e->y2};
    int n = e->type == MENTITY_POINT ? 1 : 2;
    for (int k = 0; k < n; ++k) {
      if (Distance(*x, *y, px[k], py[k]) < tol) {
        *x = px[k];
        *y = py[k];
        if (layerOut) CopyName(layerOut, e->layer);
        return 1;
      }
    }
  }
  return 0;
}

// The position is passed by value, so snapping changes only the local copy. The same holds for
// EntityClicked.
int MEntitiesList::isClicked(double x, double y, char* layerOut, int snap) {
  if (snap) SnapToPoints(&x, &y, nullptr);
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (e->PassesThrough(x, y, 5 * scale)) {
      if (layerOut) CopyName(layerOut, e->layer);
      return 1;
    }
  }
  return 0;
}

// The entity returned still belongs to the list and must not be deleted directly.
MEntity* MEntitiesList::EntityClicked(double x, double y, char* layerOut) {
  SnapToPoints(&x, &y, nullptr);
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (e->PassesThrough(x, y, 5 * scale)) {
      if (layerOut) CopyName(layerOut, e->layer);
      return e;
    }
  }
  return nullptr;
}

int MEntitiesList::CheckTangentArc(double* x, double* y, int axis, char* layerOut) {
  if (!x || !y) return 0;
  double tol = 5 * scale;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (e->type != MENTITY_ARC) continue;
    if (!(std::fabs(Distance(*x, *y, e->xc, e->yc) - e->value) < tol)) continue;
    double theta = AngleAround(e->xc, e->yc, *x, *y);
    double ex, ey, angle;
    if (axis == 1) {
      if (theta > kDrawingThreeHalfPi || theta < kDrawingHalfPi) { ex = e->xc + e->value; ey = e->yc; angle = kDrawingTwoPi; }
      else { ex = e->xc - e->value; ey = e->yc; angle = kDrawingPi; }
    } else {
      // The half of the circle the cursor is in decides the candidate: at 30 degrees it is the top
      // point, or the right one when `axis` is 1.
      if (theta < kDrawingPi) { ex = e->xc; ey = e->yc + e->value; angle = kDrawingHalfPi; }
      else { ex = e->xc; ey = e->yc - e->value; angle = kDrawingThreeHalfPi; }
    }
    double a1 = AngleAround(e->xc, e->yc, e->x1, e->y1);
    double a2 = AngleAround(e->xc, e->yc, e->x2, e->y2);
    if (a2 < a1) a2 += kDrawingTwoPi;
    bool on = (angle > a1 && angle < a2) || (angle + kDrawingTwoPi > a1 && angle + kDrawingTwoPi < a2);
    // The candidate may lie on the missing part of the circle. An arc from 300 to 60 degrees has
    // its right point, at 360, but not its top one, so the search goes on.
    if (!on) continue;
    *x = ex;
    *y = ey;
    if (layerOut) CopyName(layerOut, e->layer);
    return 1;
  }
  return 0;
}
