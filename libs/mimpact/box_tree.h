#pragma once
// The hierarchy of oriented boxes built over a model's triangles, kept in one array in
// depth-first order, and the box tests of the queries.
#include <cstdint>
#include <vector>

#include "libs/mimpact/geometry.h"

namespace mimpact {

// An oriented box in the model's coordinates: unit axes, centre and half extents along the axes.
struct Box {
  Vec3 axis[3];
  Vec3 centre;
  Vec3 half;
};

// A node of the tree. An inner node's first child is the next node of the array, its second is at
// `next`; a leaf holds `count` triangles of the model's array from `next` on.
struct BoxTreeNode : Box {
  int32_t next = 0;
  int32_t count = 0;  // 0 for an inner node
  bool IsLeaf() const { return count > 0; }
};

// A triangle of the model and its index (its place in the order added).
struct BoxedTriangle {
  Vec3 v[3];
  int32_t index = 0;
};

// At most this many triangles in a leaf.
constexpr int kLeafTriangles = 1;
// The tree's depth stays below this (the splits are at the median), which bounds the traversal
// stacks.
constexpr int kMaxTreeDepth = 40;

// Builds the tree and puts `triangles` in the tree's order; empty for no triangles.
std::vector<BoxTreeNode> BuildBoxTree(std::vector<BoxedTriangle>& triangles);

// Separating-axis test of a box of one model against a box of another whose coordinates `p`
// maps into the first's. What depends only on the placement is worked out once per query.
class BoxPairTest {
 public:
  explicit BoxPairTest(const Placement& p);
  bool Overlap(const Box& a, const Box& b) const;
  // The factor by which the placement scales lengths (1 for a rigid one).
  float Scale() const { return scale_; }

 private:
  Placement p_;
  Vec3 column_[3];  // the columns of p's linear part
  float scale_ = 1;
  bool similar_ = true;  // p keeps angles: the other box's axes and cross axes are tested too
};

// The ray or segment (0 <= t <= tMax, t in lengths of `dir`) may meet the box.
bool RayMayHitBox(const Vec3& origin, const Vec3& dir, float tMax, const Box& box);
// The sphere's centre is within the radius of the box (contact at the radius counts).
bool SphereTouchesBox(const Vec3& centre, float radius, const Box& box);

}  // namespace mimpact
