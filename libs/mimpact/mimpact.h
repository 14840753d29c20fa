#pragma once
// MImpact: collision models of rigid triangle meshes. A model is filled with triangles in its own
// coordinates, finalized (its box tree is built), then placed with SetTransform and queried
// against another model, a ray or segment, or a sphere.

#define MIMPACT_API __attribute__((visibility("default")))

// Thrown when an operation is used in the wrong state (adding after Finalize, querying an
// unfinalized model, a transform that cannot be inverted).
class MIMPACT_API Inconsistency {};
// Thrown when a model-against-model query runs past its time limit.
class MIMPACT_API TimeoutExpired {};

class MIMPACT_API CollisionObject {
 public:
  virtual ~CollisionObject() = default;
  // Reserves room for that many triangles; no effect after Finalize.
  virtual void SetTriangleCount(int count) = 0;
  // Appends one triangle (each vertex three floats x, y, z); Inconsistency after Finalize.
  virtual void AddTriangle(const float* v1, const float* v2, const float* v3) = 0;
  virtual void AddTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                           float y3, float z3) = 0;
  // Builds the box tree; Inconsistency when called a second time.
  virtual bool Finalize() = 0;
  // The model's placement, 16 floats column-major (a point p goes to m0 x + m4 y + m8 z + m12 ...).
  // A transform with a non-finite entry or a zero determinant is refused: the result is false and
  // every query on this model throws Inconsistency until a valid transform is set.
  virtual bool SetTransform(const float* m) = 0;
  // True when a triangle of this model and one of `other` intersect. `otherTransform` (16 floats)
  // places the other model instead of its own transform when not null. `maxProcessingTime` is in
  // milliseconds, 0 meaning 16777215. `accuracyDepth` is not used.
  virtual bool Collides(CollisionObject* other, int accuracyDepth = -1, int maxProcessingTime = 0,
                        const float* otherTransform = nullptr) = 0;
  // A ray (segMax above 3e30) or segment in world coordinates; with `closest` the nearest hit is
  // recorded, else the first one found.
  virtual bool RayCollides(const float* origin, const float* direction, bool closest = false,
                           float segMin = 0.0f, float segMax = 3.4e38f) = 0;
  // A sphere in world coordinates (contact at exactly the radius does not count).
  virtual bool SphereCollides(const float* centre, float radius) = 0;
  // Triangle indices of the last hit (this model's, the other model's).
  virtual bool GetCollidingTriangleIndices(int* mine, int* other) = 0;
  // Triangles of the last hit, nine floats each; either array may be null. With `modelSpace` in
  // this model's coordinates, otherwise placed by this model's transform.
  virtual bool GetCollidingTriangles(float* mine, float* other, bool modelSpace = true) = 0;
  // Point of the last hit (three floats).
  virtual bool GetCollisionPoint(float* point, bool modelSpace = true) = 0;
};

extern "C" {
// A new, empty model; null when memory runs out. The caller deletes it.
MIMPACT_API CollisionObject* CreateCollisionObject(bool isStatic);
}
