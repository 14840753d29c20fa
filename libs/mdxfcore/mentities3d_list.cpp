// 3D entity lists: the ring, limits and the few geometry operations 3D drawings need.
#include "mentities3d_list.h"

#include <cmath>

#include "internal.h"
#include "platform/reals.h"

using namespace mdxf;

// Keeps 3D entities in a circular ring that the list owns, together with the box that encloses
// them. Adding, copying and converting all go through AddEntity, which links first and can then
// recompute the box with GetLimits. Moving, deleting and linking leave the box alone unless
// stated, so callers must refresh it before relying on it. Curves are treated as lying in x and y:
// angles and arc points are computed without z.
MEntities3DList::MEntities3DList() { ResetLimits(); }

MEntities3DList::~MEntities3DList() { Clear(); }

void MEntities3DList::ResetLimits() {
  // The box starts inside out so that the first point included sets both sides. An empty list
  // stays in this state.
  minX = minY = minZ = kLimitSentinel;
  maxX = maxY = maxZ = -kLimitSentinel;
}

// From here on the list owns the entity and deletes it in Clear.
void MEntities3DList::Link(MEntity3D* entity) { RingLink(first, last, count, entity); }

// Only takes the entity out of the ring; the caller becomes responsible for deleting it.
void MEntities3DList::Unlink(MEntity3D* entity) { RingUnlink(first, last, count, entity); }

void MEntities3DList::Clear() {
  RingFree(first, last, count);
  ResetLimits();
}

void MEntities3DList::AddEntity(int type, double x1, double y1, double z1, double x2, double y2,
                                double z2, double x3, double y3, double z3, double x4, double y4,
                                double z4, double xc, double yc, double zc, int direction,
                                double value, const char* text, const char* layer,
                                int recomputeLimits, int hJustify, int vJustify, int penStyle,
                                int colour, double lineWidth, int selected, int chained) {
  AddEntity(new MEntity3D(type, x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4, xc, yc, zc,
                          direction, value, text, layer, hJustify, vJustify, penStyle, colour,
                          lineWidth, selected, chained),
            recomputeLimits);
}

// Recomputing walks the whole list, so when adding many entities it is cheaper to pass 0 and call
// GetLimits once at the end.
void MEntities3DList::AddEntity(MEntity3D* entity, int recomputeLimits) {
  if (!entity) return;
  Link(entity);
  if (recomputeLimits) GetLimits(nullptr);
}

// The entity must be in this list; that is not checked, and a foreign one would corrupt both rings
// and the count.
void MEntities3DList::DeleteEntity(MEntity3D* entity) {
  if (!entity || count == 0) return;
  Unlink(entity);
  delete entity;
}

// A null layer or text matches everything, so passing null for both removes all texts.
void MEntities3DList::DeleteText(const char* layer, const char* text) {
  MEntity3D* e = first;
  for (int n = count; n > 0 && e; --n) {
    // Read before the deletion frees `e`. The ring has no end, so the count taken at the start is
    // what stops the loop.
    MEntity3D* next = e->next;
    if (e->type == MENTITY_TEXT && (!layer || SameName(e->layer, layer)) &&
        (!text || SameName(e->text, text)))
      DeleteEntity(e);
    e = next;
  }
}

int MEntities3DList::EnumEntities() {
  int n = 0;
  MEntity3D* e = first;
  for (int i = 0; i < count; ++i, e = e->next)
    if ((e->type >= MENTITY_LINE && e->type <= MENTITY_CIRCLE) || e->type == MENTITY_FACE) ++n;
  return n;
}

namespace {

void Include(MEntities3DList& l, double x, double y, double z) {
  // Each side is tested on its own, without else, because the first point has to set the minimum
  // and the maximum together.
  if (x < l.minX) l.minX = x;
  if (x > l.maxX) l.maxX = x;
  if (y < l.minY) l.minY = y;
  if (y > l.maxY) l.maxY = y;
  if (z < l.minZ) l.minZ = z;
  if (z > l.maxZ) l.maxZ = z;
}

void IncludeEntity(MEntities3DList& l, const MEntity3D& e) {
  switch (e.type) {
    case MENTITY_LINE: case MENTITY_ARC: case MENTITY_CIRCLE: case MENTITY_TEXT:
    case MENTITY_POINT: case MENTITY_FACE:
      break;
    default:
      return;
  }
  Include(l, e.x1, e.y1, e.z1);
  // Texts and points count with their first point only, although points also carry positions 3 and
  // 4.
  if (e.type == MENTITY_TEXT || e.type == MENTITY_POINT) return;
  Include(l, e.x2, e.y2, e.z2);
  if (e.type == MENTITY_FACE) {
    Include(l, e.x3, e.y3, e.z3);
    Include(l, e.x4, e.y4, e.z4);
    return;
  }
  if (e.type == MENTITY_LINE) return;
  // The curve of arcs and circles widens x and y only.
  CurveExtremes(e.type == MENTITY_CIRCLE, e.x1, e.y1, e.x2, e.y2, e.xc, e.yc, e.value,
                [&](double x, double y) {
                  if (x < l.minX) l.minX = x;
                  if (x > l.maxX) l.maxX = x;
                  if (y < l.minY) l.minY = y;
                  if (y > l.maxY) l.maxY = y;
                });
}

}  // namespace

// With a layer, the box afterwards describes only that layer's last contiguous run, and
// MoveToOrigin(0) would work from it.
void MEntities3DList::GetLimits(const char* layer) {
  ResetLimits();
  VisitLayer(first, last, count, layer, [&](MEntity3D* e) {
    IncludeEntity(*this, *e);
    return false;
  });
}

void MEntities3DList::Duplicate(MEntities3DList* target) {
  // Copying a list into itself would never finish, since each copy raises the count the loop runs
  // to.
  if (!target || target == this) return;
  MEntity3D* e = first;
  for (int i = 0; i < count; ++i, e = e->next) target->AddEntity(e->Duplicate(), 1);
}

void MEntities3DList::Move(double dx, double dy, double dz) {
  MEntity3D* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    e->x1 += dx; e->y1 += dy; e->z1 += dz;
    e->x2 += dx; e->y2 += dy; e->z2 += dz;
    e->x3 += dx; e->y3 += dy; e->z3 += dz;
    e->x4 += dx; e->y4 += dy; e->z4 += dz;
    e->xc += dx; e->yc += dy; e->zc += dz;
  }
}

// The offsets are saved first because the minimums are overwritten at the end. Without
// recomputing, the box must already match the entities.
void MEntities3DList::MoveToOrigin(int recomputeLimits) {
  if (recomputeLimits) GetLimits(nullptr);
  double dx = minX, dy = minY, dz = minZ;
  Move(-dx, -dy, -dz);
  maxX -= dx; maxY -= dy; maxZ -= dz;
  minX = minY = minZ = 0;
}

void MEntities3DList::Connect(double x1, double y1, double z1, double x2, double y2, double z2,
                              double /*bulge*/, const char* layer) {
  AddEntity(MENTITY_LINE, x1, y1, z1, x2, y2, z2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, "", layer, 1,
            0, 0, 0, 0, 0.0, 0, 0);
}

// Replaces arcs with segments of about 10 degrees; circles stay. An arc of 95 degrees gives 9
// segments of roughly 10.6 degrees each.
void MEntities3DList::ConvertArcsToLines() {
  MEntity3D* e = first;
  for (int i = 0, n0 = count; i < n0; ++i) {
    MEntity3D* next = e->next;
    if (e->type == MENTITY_ARC) {
      double a1 = RadToDeg(AngleAround(e->xc, e->yc, e->x1, e->y1));
      double a2 = RadToDeg(AngleAround(e->xc, e->yc, e->x2, e->y2));
      double sweep = a2 - a1;
      if (sweep < 0) sweep += 360;
      bool swapped = e->direction == -1;
      if (swapped) {
        // The angles were measured before this swap, so a1 is still the counter-clockwise start
        // that `px` and `py` count from.
        std::swap(e->x1, e->x2); std::swap(e->y1, e->y2); std::swap(e->z1, e->z2);
        e->direction = 1;
      }
      // At least one segment, also for arcs under 10 degrees.
      int n = platform::TruncToInt32(sweep / 10);
      if (n < 1) n = 1;
      double step = sweep / n;
      double r = e->value, cx = e->xc, cy = e->yc;
      auto px = [&](int k) { return cx + r * std::cos(DegToRad(a1 + k * step)); };
      auto py = [&](int k) { return cy + r * std::sin(DegToRad(a1 + k * step)); };
      e->type = MENTITY_LINE;
      if (swapped) {
        // Point 0 becomes the second end, so this first segment runs in the arc's reversed
        // direction.
        e->x1 = px(1); e->y1 = py(1); e->x2 = px(0); e->y2 = py(0);
      } else {
        e->x1 = px(0); e->y1 = py(0); e->x2 = px(1); e->y2 = py(1);
      }
      // Segments are placed at z = 0, whatever height the arc had.
      e->z1 = e->z2 = 0;
      for (int k = 1; k < n; ++k)
        AddEntity(MENTITY_LINE, px(k), py(k), 0, px(k + 1), py(k + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  0, 0, 0.0, "", "", 1, 0, 0, 0, 0, 0.0, 0, 0);
    }
    e = next;
  }
}

// Moves the position to the first end point found within five pixels, measured in all three
// dimensions, and leaves it untouched when there is none.
int MEntities3DList::SnapToPoints(double* x, double* y, double* z, char* layerOut) {
  if (!x || !y || !z) return 0;
  double tol = 5 * scale;
  auto close = [&](double px, double py, double pz) {
    double d = std::sqrt((px - *x) * (px - *x) + (py - *y) * (py - *y) + (pz - *z) * (pz - *z));
    return d < tol;
  };
  MEntity3D* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    struct P { double x, y, z; };
    P pts[3];
    int n = 0;
    // A point entity offers three snap positions, 1, 3 and 4; position 2 is not used. Types other
    // than points, lines and arcs offer none.
    if (e->type == MENTITY_POINT) {
      pts[n++] = {e->x1, e->y1, e->z1};
      pts[n++] = {e->x3, e->y3, e->z3};
      pts[n++] = {e->x4, e->y4, e->z4};
    } else if (e->type == MENTITY_LINE || e->type == MENTITY_ARC) {
      pts[n++] = {e->x1, e->y1, e->z1};
      pts[n++] = {e->x2, e->y2, e->z2};
    }
    for (int k = 0; k < n; ++k) {
      if (close(pts[k].x, pts[k].y, pts[k].z)) {
        *x = pts[k].x; *y = pts[k].y; *z = pts[k].z;
        if (layerOut) CopyName(layerOut, e->layer);
        return 1;
      }
    }
  }
  return 0;
}

MEntity3D* MEntities3DList::EntityClicked(double x, double y, double z, char* layerOut) {
  // Works on the parameters' copies, so the caller's position does not change while the test below
  // uses the snapped one.
  SnapToPoints(&x, &y, &z, nullptr);
  MEntity3D* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (e->PassesThrough(x, y, z, 5 * scale)) {
      if (layerOut) CopyName(layerOut, e->layer);
      return e;
    }
  }
  return nullptr;
}
