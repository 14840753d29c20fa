#pragma once
// The one implementation of CollisionObject.
#include <vector>

#include "libs/mimpact/box_tree.h"
#include "libs/mimpact/mimpact.h"

namespace mimpact {

class CollisionModel3DImpl final : public CollisionObject {
 public:
  explicit CollisionModel3DImpl(bool isStatic);
  ~CollisionModel3DImpl() override = default;

  void SetTriangleCount(int count) override;
  void AddTriangle(const float* v1, const float* v2, const float* v3) override;
  void AddTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                   float z3) override;
  bool Finalize() override;
  bool SetTransform(const float* m) override;
  bool Collides(CollisionObject* other, int accuracyDepth, int maxProcessingTime,
                const float* otherTransform) override;
  bool RayCollides(const float* origin, const float* direction, bool closest, float segMin,
                   float segMax) override;
  bool SphereCollides(const float* centre, float radius) override;
  bool GetCollidingTriangleIndices(int* mine, int* other) override;
  bool GetCollidingTriangles(float* mine, float* other, bool modelSpace) override;
  bool GetCollisionPoint(float* point, bool modelSpace) override;

  // For tests: the nodes of the box tree (the root first) and the triangles in the tree's order.
  const std::vector<BoxTreeNode>& Nodes() const { return nodes_; }
  const std::vector<BoxedTriangle>& Triangles() const { return triangles_; }

 private:
  enum QueryKind { kNone = -1, kModel = 0, kRay = 1, kSphere = 2 };
  // The inverse of the model's placement; Inconsistency when the transform was refused.
  const Placement& Inverse() const;
  void RecordMine(const BoxedTriangle& t);

  std::vector<BoxedTriangle> triangles_;  // in the order added, in the tree's order once built
  std::vector<BoxTreeNode> nodes_;
  Vec3 boundCentre_;  // a sphere round the root box
  float boundRadius_ = 0;
  float transform_[16];
  mutable Placement inverse_;  // of transform_, made on first use after each SetTransform
  mutable bool inverseStale_ = true;
  [[maybe_unused]] bool static_;  // as created; static or not, every model keeps its inverse
  bool finalized_ = false;
  mutable bool placementValid_ = true;

  Triangle myHit_, otherHit_;
  int myIndex_ = 0, otherIndex_ = 0;
  int kind_ = kNone;
  Vec3 point_;
};

}  // namespace mimpact
