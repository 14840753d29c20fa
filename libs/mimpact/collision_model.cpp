#include "libs/mimpact/collision_model.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <typeinfo>

namespace mimpact {

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kFar = 8999999488.0f;
constexpr int kNoTimeLimitMs = 16777215;
// The clock is read once per this many box pairs: a pair costs well under a microsecond.
constexpr unsigned kPairsPerClockRead = 256;
// A depth-first walk pushes at most one more entry than it takes per level of each tree.
constexpr int kWalkRoom = 2 * kMaxTreeDepth + 4;

void WriteTriangle(const Triangle& t, const Placement* place, float* out) {
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = place ? place->Apply(t.v[i]) : t.v[i];
    out[i * 3] = p.x, out[i * 3 + 1] = p.y, out[i * 3 + 2] = p.z;
  }
}

float Reach(const Box& b) { return b.half.x + b.half.y + b.half.z; }

Vec3 Placed(const float* m, const Vec3& p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

float Largest(const Vec3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

// The spheres (centre, radius) of two models, placed by matrices that keep angles (with these
// scales), lie further apart than float rounding, or a matrix keeping angles only nearly, could
// blur: the models' padded boxes, and so their triangles, cannot touch.
bool SpheresApart(const float* m1, float scale1, const Vec3& c1, float r1, const float* m2,
                  float scale2, const Vec3& c2, float r2) {
  const Vec3 w1 = Placed(m1, c1), w2 = Placed(m2, c2), d = w1 - w2;
  const float reach = (r1 * scale1 + r2 * scale2) * 1.001f + 1e-6f * (Largest(w1) + Largest(w2));
  return Dot(d, d) > reach * reach;
}

// Depth-first walk of the tree for the ray and sphere queries: boxes that `enter` refuses are
// skipped, the first child is taken next, and the triangles of a leaf go from the last to the
// first to `visit`, which returns true to end the walk.
template <typename Enter, typename Visit>
void WalkTree(const std::vector<BoxTreeNode>& nodes, const std::vector<BoxedTriangle>& triangles,
              Enter enter, Visit visit) {
  int32_t stack[kWalkRoom];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const BoxTreeNode& node = nodes[stack[--top]];
    if (!enter(node)) continue;
    if (!node.IsLeaf()) {
      stack[top++] = node.next;
      stack[top++] = static_cast<int32_t>(&node - nodes.data()) + 1;
      continue;
    }
    for (int i = node.next + node.count - 1; i >= node.next; --i)
      if (visit(triangles[i])) return;
  }
}

}  // namespace

CollisionModel3DImpl::CollisionModel3DImpl(bool isStatic) : static_(isStatic) {
  std::copy(kIdentity, kIdentity + 16, transform_);
}

void CollisionModel3DImpl::SetTriangleCount(int count) {
  if (!finalized_ && count > 0) triangles_.reserve(static_cast<size_t>(count));
}

void CollisionModel3DImpl::AddTriangle(const float* v1, const float* v2, const float* v3) {
  if (finalized_) throw Inconsistency();
  triangles_.push_back({{Vec3(v1), Vec3(v2), Vec3(v3)}, static_cast<int32_t>(triangles_.size())});
}

void CollisionModel3DImpl::AddTriangle(float x1, float y1, float z1, float x2, float y2, float z2,
                                       float x3, float y3, float z3) {
  const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2}, c[3] = {x3, y3, z3};
  AddTriangle(a, b, c);
}

bool CollisionModel3DImpl::Finalize() {
  if (finalized_) throw Inconsistency();
  triangles_.shrink_to_fit();
  nodes_ = BuildBoxTree(triangles_);
  if (!nodes_.empty()) {
    boundCentre_ = nodes_[0].centre;
    boundRadius_ = std::sqrt(Dot(nodes_[0].half, nodes_[0].half));
  }
  finalized_ = true;
  return true;
}

bool CollisionModel3DImpl::SetTransform(const float* m) {
  if (!m || !TransformLooksInvertible(m)) {
    // A placement that cannot be inverted would make every query miss silently.
    placementValid_ = false;
    return false;
  }
  // The inverse is made when a query first needs it and then kept: a model placed as the other
  // one of a pair (or placed again before any query) never pays for it.
  std::copy(m, m + 16, transform_);
  inverseStale_ = true;
  placementValid_ = true;
  return true;
}

const Placement& CollisionModel3DImpl::Inverse() const {
  if (!placementValid_) throw Inconsistency();
  if (inverseStale_) {
    if (!InvertTransform(transform_, &inverse_)) {
      placementValid_ = false;  // its inverse overflows float: as refused as a singular one
      throw Inconsistency();
    }
    inverseStale_ = false;
  }
  return inverse_;
}

void CollisionModel3DImpl::RecordMine(const BoxedTriangle& t) {
  myHit_ = Triangle(t.v[0], t.v[1], t.v[2]);
  myIndex_ = t.index;
}

bool CollisionModel3DImpl::Collides(CollisionObject* otherObject, int /*accuracyDepth*/,
                                    int maxProcessingTime, const float* otherTransform) {
  // Every object of this library is of this one final class: an exact type test is enough and
  // costs less per query than a cast that walks the hierarchy.
  if (!otherObject || typeid(*otherObject) != typeid(CollisionModel3DImpl)) throw Inconsistency();
  auto* other = static_cast<CollisionModel3DImpl*>(otherObject);
  if (!finalized_ || !other->finalized_) throw Inconsistency();
  if (!placementValid_) throw Inconsistency();
  // A placement that keeps angles has an inverse that fits in float; any other is inverted now,
  // so that one that cannot be is refused before anything else.
  const float myScale = AngleKeepingScale(transform_);
  if (myScale == 0) Inverse();
  const float* placeOther = other->transform_;
  if (otherTransform) {
    if (!TransformLooksInvertible(otherTransform)) throw Inconsistency();
    placeOther = otherTransform;
  } else if (!other->placementValid_) {
    throw Inconsistency();
  }
  kind_ = kModel;
  if (nodes_.empty() || other->nodes_.empty()) return false;
  // Models far apart are told apart in world coordinates, before any inverse is made.
  if (myScale > 0) {
    const float otherScale = AngleKeepingScale(placeOther);
    if (otherScale > 0 && SpheresApart(transform_, myScale, boundCentre_, boundRadius_, placeOther,
                                       otherScale, other->boundCentre_, other->boundRadius_))
      return false;
  }

  const Placement place = Combine(Inverse(), PlacementOf(placeOther));
  const BoxPairTest boxes(place);
  const float scale = boxes.Scale();

  // The clock is first read after kPairsPerClockRead pairs, so that a short query reads it not
  // at all; the limit then counts from there, a few microseconds late.
  using Clock = std::chrono::steady_clock;
  const auto limit =
      std::chrono::milliseconds(maxProcessingTime > 0 ? maxProcessingTime : kNoTimeLimitMs);
  Clock::time_point deadline;

  const BoxTreeNode* na = nodes_.data();
  const BoxTreeNode* nb = other->nodes_.data();
  struct Pair {
    int32_t a, b;
  };
  Pair stack[2 * kWalkRoom];
  int top = 0;
  stack[top++] = {0, 0};
  unsigned pairs = 0;
  while (top > 0) {
    if (++pairs % kPairsPerClockRead == 0) {
      const Clock::time_point now = Clock::now();
      if (pairs == kPairsPerClockRead)
        deadline = now + limit;
      else if (now >= deadline)
        throw TimeoutExpired();
    }
    const Pair pair = stack[--top];
    const BoxTreeNode& a = na[pair.a];
    const BoxTreeNode& b = nb[pair.b];
    if (!boxes.Overlap(a, b)) continue;
    if (a.IsLeaf() && b.IsLeaf()) {
      for (int j = b.next; j < b.next + b.count; ++j) {
        const BoxedTriangle& tb = other->triangles_[j];
        const Vec3 placed[3] = {place.Apply(tb.v[0]), place.Apply(tb.v[1]), place.Apply(tb.v[2])};
        for (int i = a.next; i < a.next + a.count; ++i) {
          const BoxedTriangle& ta = triangles_[i];
          if (TrianglesIntersect(ta.v, placed)) {
            RecordMine(ta);
            otherHit_ = Triangle(placed[0], placed[1], placed[2]);
            otherIndex_ = tb.index;
            return true;
          }
        }
      }
      continue;
    }
    // Open the larger box; the pair pushed last is examined first.
    if (b.IsLeaf() || (!a.IsLeaf() && Reach(a) >= scale * Reach(b))) {
      stack[top++] = {a.next, pair.b};
      stack[top++] = {pair.a + 1, pair.b};
    } else {
      stack[top++] = {pair.a, b.next};
      stack[top++] = {pair.a, pair.b + 1};
    }
  }
  return false;
}

bool CollisionModel3DImpl::RayCollides(const float* origin, const float* direction, bool closest,
                                       float segMin, float segMax) {
  kind_ = kRay;
  if (!finalized_ || nodes_.empty()) return false;
  const Placement& inv = Inverse();
  Vec3 o = inv.Apply(Vec3(origin)), d = inv.ApplyLinear(Vec3(direction));
  if (segMin != 0.0f) {
    o = o + d * segMin;
    segMax -= segMin;
  }
  if (segMax < 0.0f) {
    d = -d;
    segMax = -segMax;
  }

  float best = kFar;
  bool found = false;
  WalkTree(
      nodes_, triangles_, [&](const Box& box) { return RayMayHitBox(o, d, segMax, box); },
      [&](const BoxedTriangle& t) {
        float tt;
        Vec3 p;
        if (!RayHitsTriangle(o, d, segMax, t.v, &tt, &p)) return false;
        if (closest && !(tt < best)) return false;
        best = tt;
        RecordMine(t);
        point_ = p;
        found = true;
        return !closest;
      });
  return found;
}

bool CollisionModel3DImpl::SphereCollides(const float* centre, float radius) {
  kind_ = kSphere;
  if (!finalized_ || nodes_.empty()) return false;
  const Vec3 c = Inverse().Apply(Vec3(centre));
  bool found = false;
  WalkTree(
      nodes_, triangles_, [&](const Box& box) { return SphereTouchesBox(c, radius, box); },
      [&](const BoxedTriangle& t) {
        Vec3 p;
        if (!SphereHitsTriangle(c, radius, t.v, &p)) return false;
        RecordMine(t);
        point_ = p;
        found = true;
        return true;
      });
  return found;
}

bool CollisionModel3DImpl::GetCollidingTriangleIndices(int* mine, int* other) {
  if (mine) *mine = myIndex_;
  if (other) *other = otherIndex_;
  return true;
}

bool CollisionModel3DImpl::GetCollidingTriangles(float* mine, float* other, bool modelSpace) {
  const Placement place = PlacementOf(transform_);
  const Placement* p = modelSpace ? nullptr : &place;
  if (mine) WriteTriangle(myHit_, p, mine);
  if (other) WriteTriangle(otherHit_, p, other);
  return true;
}

bool CollisionModel3DImpl::GetCollisionPoint(float* point, bool modelSpace) {
  Vec3 p;
  if (kind_ == kModel)
    p = TrianglesCollisionPoint(myHit_.v, otherHit_.v);
  else if (kind_ == kRay || kind_ == kSphere)
    p = point_;
  if (!modelSpace) p = PlacementOf(transform_).Apply(p);
  point[0] = p.x, point[1] = p.y, point[2] = p.z;
  return true;
}

}  // namespace mimpact
