/*
 * Walks the compiled statements with a pen position, a coordinate mode and a segment kind, and
 * turns the drawing statements into elements. The pen stays in the program's own coordinates; the
 * insertion point is taken off as an element is stored.
 */
#include "lav_contour.h"

#include <cmath>

#include "core/reals.h"
#include "model_math.h"

std::vector<LavContourElement> InterpretLavContour(const QTokenArray& lav, double tol) {
  using model_math::kPi;
  std::vector<LavContourElement> out;
  double cx = 0, cy = 0;
  bool rel = false;
  int segKind = SEG_CUT;
  const double ix = lav.insertX, iy = lav.insertY;
  auto add = [&](LavContourElement::Kind kind, double sx, double sy, double ex, double ey,
                 int k) -> LavContourElement& {
    LavContourElement e;
    e.kind = kind;
    e.sx = sx - ix, e.sy = sy - iy, e.ex = ex - ix, e.ey = ey - iy;
    e.segKind = k;
    out.push_back(e);
    return out.back();
  };
  const auto& list = lav.SaveCompiled;
  for (size_t i = 0; i < list.size(); ++i) {
    const ObjComp& o = *list[i];
    int next = i + 1 < list.size() ? list[i + 1]->code : 0;
    double x = o.v[0], y = o.v[1], a = o.v[2];
    double tx = rel ? cx + x : x, ty = rel ? cy + y : y;
    switch (o.code) {
      case LAV_START:
      case LAV_MOVE:
        add(LavContourElement::Move, cx, cy, tx, ty, SEG_START);
        cx = tx, cy = ty;
        break;
      case LAV_LINE:
        // The pen stays where it is when a line is dropped, so the next line starts from the old
        // point and leaves no gap.
        if (std::hypot(x - cx, y - cy) < tol && next == LAV_LINE) break;
        add(LavContourElement::Line, cx, cy, tx, ty, segKind);
        cx = tx, cy = ty;
        break;
      case LAV_ARC: {
        if (std::hypot(x - cx, y - cy) < tol && next == LAV_ARC) break;
        double dx = tx - cx, dy = ty - cy, len = std::hypot(dx, dy);
        double theta = std::atan2(dy, dx);
        // The operand is the arc's sweep and phi the angle between chord and radius. A sweep of 90
        // from (0, 0) to (10, 0) gives phi 45, r 7.07 and centre (5, 5).
        double phi = (180 - a) / 2 * kPi / 180.0;
        double r = RealEqual(4, std::cos(phi), 0.0) ? std::sqrt(len * len / 2) : len / 2 / std::cos(phi);
        LavContourElement& e = add(LavContourElement::Arc, cx, cy, tx, ty, segKind);
        e.cx = tx - r * std::cos(phi - theta) - ix, e.cy = ty + r * std::sin(phi - theta) - iy;
        // A sweep beyond 180 or below 0 can make r negative, which puts the centre on the other
        // side of the chord: -90 in the same example gives (5, -5). The sign is dropped once the
        // centre is known.
        e.radius = std::fabs(r);
        e.clockwise = a < 0;
        cx = tx, cy = ty;
        break;
      }
      case LAV_ARC_C: {
        double ccx = rel ? cx + x : x, ccy = rel ? cy + y : y;
        double ar = a * kPi / 180.0, dx = cx - ccx, dy = cy - ccy;
        // The end is the pen turned about the centre: from (10, 0) about (0, 0) by 90 it is (0,
        // 10).
        double ex = ccx + dx * std::cos(ar) - dy * std::sin(ar);
        double ey = ccy + dx * std::sin(ar) + dy * std::cos(ar);
        LavContourElement& e = add(LavContourElement::Arc, cx, cy, ex, ey, segKind);
        e.cx = ccx - ix, e.cy = ccy - iy;
        e.radius = std::hypot(dx, dy);
        e.clockwise = a < 0;
        cx = ex, cy = ey;
        break;
      }
      case LAV_REL: rel = true; break;
      case LAV_ABS: rel = false; break;
      case LAV_CUT: segKind = SEG_CUT; break;
      case LAV_DRILL: segKind = SEG_DRILL; break;
      default: break;
    }
  }
  return out;
}
