#pragma once
// The reference guides of a bar in the 3D view: an X guide as a thin plate across the bar at
// its position, a Y guide as a thin plate along the whole bar in the plane of its direction, a
// free guide as the segment between its two points. Built from the guide without changing it.
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <vector>

class QBar;
class QRLine;
class QRLineAbs;

namespace view3d {

struct GuideShapes {
  TopoDS_Shape plate;            // null when the guide has no position or direction
  std::vector<gp_Pnt> corners;   // the plate's four corner points, in the drawing order
};

// The shapes of a guide of `bar` (view frame: a bar point (x, y, z) is (x, -z, y)).
GuideShapes BuildGuideShapes(const QRLine& guide, const QBar& bar);
// The segment of a free guide; null when its two points coincide.
TopoDS_Shape BuildGuideShape(const QRLineAbs& guide);

}  // namespace view3d
