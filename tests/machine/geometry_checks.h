#pragma once
// Checks of the points a tool cut at (the feed moves of a path or of a program run) against the
// machinings' own solids: each hole reached at its depth on its axis, each hole and pocket
// cut inside its outline by the tool radius, down to its floor. The samples' machinings lie
// straight down (head angle 90), so the box of a solid gives its axis, outline and floor.
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "machine/machining_paths.h"
#include "model/geometry/machining_solid.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace geometry_checks {

// The bar-frame box of a machining's solid (the solid is in the view frame, where a bar point
// (x, y, z) is the view point (x, -z, y)).
struct BarBox {
  double lo[3], hi[3];
};

inline bool SolidBox(const QCut& cut, BarBox& box) {
  MachiningShapes shapes;
  MachiningBuildOptions filled;
  filled.filled = 1;
  BuildMachiningShapes(cut, shapes, filled);
  if (shapes.cutShape.IsNull()) return false;
  Bnd_Box b;
  BRepBndLib::Add(shapes.cutShape, b);
  if (b.IsVoid()) return false;
  double x0, y0, z0, x1, y1, z1;
  b.Get(x0, y0, z0, x1, y1, z1);
  const double g = b.GetGap();
  box = {{x0 + g, z0 + g, -y1 + g}, {x1 - g, z1 - g, -y0 - g}};
  return true;
}

struct Point {
  double x, y, z;
};

struct Counts {
  int holes = 0, pockets = 0;
};

// `cut`: the points of `points` within the machining's box are the ones it cut.
inline Counts ExpectMachined(QBar& bar, const std::vector<Point>& points, double tol = 1e-3) {
  Counts n;
  for (QCut* cut : bar.cuts) {
    BarBox box;
    if (cut->IsMuted() || cut->alpha != 90 || (cut->Lav.kind != 1 && cut->Lav.kind != 2) || !SolidBox(*cut, box))
      continue;
    SCOPED_TRACE(cut->Lav.name + " at X " + std::to_string((box.lo[0] + box.hi[0]) / 2));
    const double r = machine::ToolRadius(*cut);
    std::vector<Point> in;
    for (const Point& p : points)
      if (p.x > box.lo[0] - tol && p.x < box.hi[0] + tol && p.z > box.lo[2] - tol && p.z < box.hi[2] + tol &&
          p.y < box.hi[1] - tol && p.y > box.lo[1] - 1)
        in.push_back(p);
    EXPECT_FALSE(in.empty()) << "no cut inside the machining";
    if (in.empty()) continue;
    double floor = 1e9;
    for (const Point& p : in) {
      floor = std::min(floor, p.y);
      EXPECT_GE(p.x, box.lo[0] + r - tol);
      EXPECT_LE(p.x, box.hi[0] - r + tol);
      EXPECT_GE(p.z, box.lo[2] + r - tol);
      EXPECT_LE(p.z, box.hi[2] - r + tol);
    }
    EXPECT_NEAR(floor, box.lo[1], tol);
    if (cut->Lav.kind == 1) {
      ++n.holes;
      const double cx = (box.lo[0] + box.hi[0]) / 2, cz = (box.lo[2] + box.hi[2]) / 2;
      EXPECT_TRUE(std::any_of(in.begin(), in.end(), [&](const Point& p) {
        return std::hypot(p.x - cx, p.z - cz) < tol && std::fabs(p.y - box.lo[1]) < tol;
      })) << "no move on the hole's axis at its depth";
    } else {
      ++n.pockets;
    }
  }
  return n;
}

}  // namespace geometry_checks
