// Local coordinate systems of drawings: markers, placements between systems, orienting a layer.
#include <cmath>

#include "internal.h"
#include "mcoordinate_system.h"
#include "mentities_list.h"

using namespace mdxf;

// Converts between the three marker points of a local coordinate system (origin, hot and intern)
// and a placement made of a shift, a quarter turn and mirrors. GetRotoTras reads a placement out
// of the points and RotoTras applies one to them, so their sign and turn conventions must change
// together. RelativeToGlobalRotoTras chains both to carry a system from one placement to another.
// In a drawing the markers are attribute entities on a layer; Locate reads them from one layer and
// has OrientAndMove turn, mirror and shift another.
MCoordinateSystem::MCoordinateSystem(double originX_, double originY_, double hotX_, double hotY_,
                                     double internX_, double internY_)
    : originX(originX_), originY(originY_), hotX(hotX_), hotY(hotY_), internX(internX_),
      internY(internY_) {}

// Without a target the reference is the origin with hot along +x and intern along +y. A system
// with origin (5,3), hot (-5,3) and intern (5,13) then gives tx 5, ty 3, no turn and mirrorX 1.
void MCoordinateSystem::GetRotoTras(ROTOTRAS* out, MCoordinateSystem* target) {
  if (!out) return;
  *out = ROTOTRAS{};
  PolarVector h(originX, originY, hotX, hotY);
  PolarVector i(originX, originY, internX, internY);
  double tox = 0, toy = 0;
  PolarVector H(0, 0, 10, 0), I(0, 0, 0, 10);
  if (target) {
    tox = target->originX;
    toy = target->originY;
    H = PolarVector(tox, toy, target->hotX, target->hotY);
    I = PolarVector(tox, toy, target->internX, target->internY);
  }
  // The shift is measured along the target's own axes. With its origin at (0,0), hot pointing up
  // and intern pointing left, an origin of (5,3) gives tx 3 and ty -5.
  if (Near(H.cosine, 0)) {
    out->tx = H.sine > 0 ? originY - toy : toy - originY;
    out->ty = I.cosine > 0 ? originX - tox : tox - originX;
  } else {
    out->tx = H.cosine > 0 ? originX - tox : tox - originX;
    out->ty = I.sine > 0 ? originY - toy : toy - originY;
  }
  // Axis-parallel systems have cosines of 0 or 1; an exact comparison would take rounding (of a
  // marker a hair off the axis, or of a turned direction) for a quarter turn.
  if (!Near(std::fabs(i.cosine), std::fabs(I.cosine))) {
    out->rotate90 = 1;
    // The quarter turn is taken back first, so that the comparisons below see only the mirrors.
    h.Turn(-90);
    i.Turn(-90);
  }
  auto differ = [](const PolarVector& a, const PolarVector& b) {
    return !Near(a.cosine, b.cosine) || !Near(a.sine, b.sine);
  };
  out->mirrorY = differ(i, I) ? 1 : 0;
  out->mirrorX = differ(h, H) ? 1 : 0;
}

void MCoordinateSystem::RotoTras(ROTOTRAS* p) {
  if (!p) return;
  // Directions and lengths are taken before the origin moves; the end points are rebuilt from them
  // at the end.
  PolarVector h(originX, originY, hotX, hotY);
  PolarVector i(originX, originY, internX, internY);
  if (Near(h.cosine, 0)) {
    originX += i.cosine > 0 ? p->ty : -p->ty;
    originY += h.sine > 0 ? p->tx : -p->tx;
  } else {
    originX += h.cosine > 0 ? p->tx : -p->tx;
    originY += i.sine > 0 ? p->ty : -p->ty;
  }
  if (p->rotate90) {
    h.Turn(90);
    i.Turn(90);
  }
  auto mirror = [](PolarVector& v) {
    if (!Near(v.cosine, 0)) v.cosine = -v.cosine;
    else v.sine = -v.sine;
  };
  // mirrorY reverses the intern direction and mirrorX the hot one, matching the comparisons in
  // GetRotoTras.
  if (p->mirrorY) mirror(i);
  if (p->mirrorX) mirror(h);
  hotX = originX + h.length * h.cosine;
  hotY = originY + h.length * h.sine;
  internX = originX + i.length * i.cosine;
  internY = originY + i.length * i.sine;
}

void MCoordinateSystem::RelativeToGlobalRotoTras(ROTOTRAS* first, ROTOTRAS* second,
                                                 ROTOTRAS* out) {
  MCoordinateSystem a, b;
  a.RotoTras(first);
  b.RotoTras(second);
  ROTOTRAS p;
  // The step from the first placement to the second, in the first one's axes: plain shifts of tx
  // 10 and 25 give 15. It is applied to a copy, so this system keeps its points.
  b.GetRotoTras(&p, &a);
  MCoordinateSystem c = *this;
  c.RotoTras(&p);
  c.GetRotoTras(out, nullptr);
}

int MEntitiesList::GetLocalCoordinateSystem(MCoordinateSystem* out, const char* layer) {
  MCoordinateSystem scratch;
  if (!out) out = &scratch;
  int orig = 0, hot = 0, intern = 0;
  auto visit = [&](MEntity* e) {
    if (SameName(e->text, QV_LCS_ORIG)) { out->originX = e->x1; out->originY = e->y1; ++orig; }
    else if (SameName(e->text, QV_LCS_INTERN)) { out->internX = e->x1; out->internY = e->y1; ++intern; }
    else if (SameName(e->text, QV_LCS_HOT)) { out->hotX = e->x1; out->hotY = e->y1; ++hot; }
    // A marker met twice before the set is complete keeps this false for good, since the counters
    // only grow. By then `out` may already be partly overwritten.
    return orig == 1 && hot == 1 && intern == 1;
  };
  return VisitLayer(first, last, count, layer, visit) ? 1 : 0;
}

void MEntitiesList::AddLocalCoordinateSystem(const char* layer) {
  MCoordinateSystem found;
  if (GetLocalCoordinateSystem(&found, layer)) return;
  GetLimits(layer);
  double x = minX, y = minY;
  AddEntity(MENTITY_ATTDEF, x, y, 0, 0, 0, 0, 0.0, QV_LCS_ORIG, layer, 1, 0, 0, 0, 0, 0.0, 0, 0);
  AddEntity(MENTITY_ATTDEF, x + 10, y, 0, 0, 0, 0, 0.0, QV_LCS_HOT, layer, 1, 0, 0, 0, 0, 0.0, 0, 0);
  AddEntity(MENTITY_ATTDEF, x, y + 10, 0, 0, 0, 0, 0.0, QV_LCS_INTERN, layer, 1, 0, 0, 0, 0, 0.0, 0,
            0);
}

void MEntitiesList::DeleteLocalCoordinateSystem(const char* layer) {
  DeleteAttributes(layer, QV_LCS_ORIG);
  DeleteAttributes(layer, QV_LCS_INTERN);
  DeleteAttributes(layer, QV_LCS_HOT);
}

void MEntitiesList::OrientAndMove(ROTOTRAS* p, const char* layer) {
  if (!p) return;
  if (p->rotate90) Rotate(90, layer, 1);
  if (p->mirrorX) Mirror(1, layer);
  if (p->mirrorY) Mirror(2, layer);
  // The markers are read after the turn and mirrors, so the shift starts from where the origin
  // then stands: from (7,-2) to a placement at (100,50) it is (93,52).
  MCoordinateSystem system;
  if (GetLocalCoordinateSystem(&system, layer))
    Translate(p->tx - system.originX, p->ty - system.originY, layer, 1);
}

void MEntitiesList::Locate(const char* systemLayer, const char* layer, ROTOTRAS* first_,
                           ROTOTRAS* second) {
  MCoordinateSystem system;
  // A failed search can leave some markers' coordinates behind, hence the reset.
  if (!GetLocalCoordinateSystem(&system, systemLayer)) system = MCoordinateSystem();
  ROTOTRAS placement;
  system.RelativeToGlobalRotoTras(first_, second, &placement);
  OrientAndMove(&placement, layer);
}
