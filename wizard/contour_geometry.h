#pragma once
// The tool-centre path of a shape: start tangents, tool-centre ("offset") points at distance R
// from the contour on the shape's side, rounding arcs around outer corners, the smallest arc
// diameters, the closed outline of a slot and the box of the tool's outer edge.
#include <cstdint>

#include "wizard/shape.h"

namespace wizard {

struct BoundingBox {
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Computes in place: tangents, offset points and working sweeps of every entity, the offset
// start, the minimum arc diameters; inserts a generated arc (centre at the vertex) at every
// outer corner on side 1 or -1. Nothing happens to a shape without entities.
void ComputeGeometry(CShape& shape);

// Fills the empty `target` with the closed outline of the slot that a tool of the source's
// diameter cuts along the source's tool-centre path; holes come last, unchanged.
void BuildContour(const CShape& source, CShape& target);

// The box of the tool's outer edge along the computed path, with the insertion point.
BoundingBox GetBoundingBox(const CShape& shape);

}  // namespace wizard
