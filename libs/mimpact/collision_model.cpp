#include "libs/mimpact/collision_model.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace mimpact {

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kFar = 8999999488.0f;
constexpr float kUnboundedRay = 3e30f;
constexpr int kNoTimeLimitMs = 16777215;

float Volume(const Box& b) { return b.size.x * b.size.y * b.size.z; }

void WriteTriangle(const Triangle& t, const Placement* place, float* out) {
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = place ? place->Apply(t.v[i]) : t.v[i];
    out[i * 3] = p.x, out[i * 3 + 1] = p.y, out[i * 3 + 2] = p.z;
  }
}

// Depth-first walk of the tree for the ray and sphere queries: boxes that `enter` refuses are
// skipped, the first child is taken next, and the triangles of a leaf or bucket go from the last
// to the first to `visit`, which returns true to end the walk.
template <typename Enter, typename Visit>
void WalkTree(const BoxTreeNode& root, Enter enter, Visit visit) {
  std::vector<const BoxTreeNode*> stack{&root};
  while (!stack.empty()) {
    const BoxTreeNode* node = stack.back();
    stack.pop_back();
    if (!enter(*node)) continue;
    if (node->ChildCount() > 0) {
      if (node->ChildAt(1)) stack.push_back(node->ChildAt(1));
      if (node->ChildAt(0)) stack.push_back(node->ChildAt(0));
      continue;
    }
    for (int i = node->TriangleCount() - 1; i >= 0; --i)
      if (visit(*node->TriangleAt(i))) return;
  }
}

}  // namespace

CollisionModel3DImpl::CollisionModel3DImpl(bool isStatic) : static_(isStatic) {
  std::copy(kIdentity, kIdentity + 16, transform_);
  std::copy(kIdentity, kIdentity + 16, inverse_);
}

void CollisionModel3DImpl::SetTriangleCount(int count) {
  if (!finalized_ && count > 0) triangles_.reserve(static_cast<size_t>(count));
}

void CollisionModel3DImpl::AddTriangle(const float* v1, const float* v2, const float* v3) {
  if (finalized_) throw Inconsistency();
  triangles_.emplace_back(Vec3(v1), Vec3(v2), Vec3(v3), static_cast<int>(triangles_.size()));
}

void CollisionModel3DImpl::AddTriangle(float x1, float y1, float z1, float x2, float y2, float z2,
                                       float x3, float y3, float z3) {
  const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2}, c[3] = {x3, y3, z3};
  AddTriangle(a, b, c);
}

bool CollisionModel3DImpl::Finalize() {
  if (finalized_) throw Inconsistency();
  for (BoxedTriangle& t : triangles_) root_.AddTriangle(&t);
  root_.Divide();
  finalized_ = true;
  return true;
}

bool CollisionModel3DImpl::SetTransform(const float* m) {
  float inv[16];
  if (!m || !InvertTransform(m, inv)) {
    // A placement that cannot be inverted would make every query miss silently.
    placementValid_ = false;
    return false;
  }
  std::copy(m, m + 16, transform_);
  if (static_) std::copy(inv, inv + 16, inverse_);
  placementValid_ = true;
  return true;
}

const float* CollisionModel3DImpl::Inverse(float* scratch) const {
  if (!placementValid_) throw Inconsistency();
  if (static_) return inverse_;
  InvertTransform(transform_, scratch);  // cannot fail: checked when the transform was set
  return scratch;
}

void CollisionModel3DImpl::RecordMine(const BoxedTriangle& t) {
  myHit_ = static_cast<const Triangle&>(t);
  myIndex_ = t.Index();
}

bool CollisionModel3DImpl::Collides(CollisionObject* otherObject, int /*accuracyDepth*/,
                                    int maxProcessingTime, const float* otherTransform) {
  auto* other = dynamic_cast<CollisionModel3DImpl*>(otherObject);
  if (!other || !finalized_ || !other->finalized_) throw Inconsistency();
  float scratch[16];
  const float* inverse = Inverse(scratch);
  const float* placeOther = other->transform_;
  if (otherTransform) {
    float check[16];
    if (!InvertTransform(otherTransform, check)) throw Inconsistency();
    placeOther = otherTransform;
  } else if (!other->placementValid_) {
    throw Inconsistency();
  }
  kind_ = kModel;
  if (triangles_.empty() || other->triangles_.empty()) return false;

  float relative[16];
  MultiplyTransforms(inverse, placeOther, relative);
  const Placement place = PlacementOf(relative);
  const BoxOverlapTest boxes(place);

  using Clock = std::chrono::steady_clock;
  const int limit = maxProcessingTime > 0 ? maxProcessingTime : kNoTimeLimitMs;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limit);

  using Pair = std::pair<const BoxTreeNode*, const BoxTreeNode*>;
  std::vector<Pair> stack;
  stack.reserve(std::max<size_t>(64, std::max(triangles_.size(), other->triangles_.size()) / 16));
  stack.emplace_back(&root_, &other->root_);
  auto push = [&stack](const BoxTreeNode* a, const BoxTreeNode* b) {
    if (a && b) stack.emplace_back(a, b);
  };

  while (!stack.empty()) {
    if (Clock::now() >= deadline) throw TimeoutExpired();
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (!boxes.Overlap(*a, *b)) continue;
    const int na = a->TriangleCount(), nb = b->TriangleCount();
    if (na == 0 || nb == 0) {
      const bool openA = a->ChildCount() != 0 &&
                         (b->ChildCount() == 0 || Volume(*b) < Volume(*a));
      if (openA) {
        push(a->ChildAt(0), b);
        push(a->ChildAt(1), b);
      } else {
        push(a, b->ChildAt(0));
        push(a, b->ChildAt(1));
      }
      continue;
    }
    for (int j = 0; j < nb; ++j) {
      const BoxedTriangle* tb = b->TriangleAt(j);
      const Vec3 placed[3] = {place.Apply(tb->v[0]), place.Apply(tb->v[1]), place.Apply(tb->v[2])};
      for (int i = 0; i < na; ++i) {
        const BoxedTriangle* ta = a->TriangleAt(i);
        if (TrianglesIntersect(ta->v, placed)) {
          RecordMine(*ta);
          otherHit_ = Triangle(placed[0], placed[1], placed[2]);
          otherIndex_ = tb->Index();
          return true;
        }
      }
    }
  }
  return false;
}

bool CollisionModel3DImpl::RayCollides(const float* origin, const float* direction, bool closest,
                                       float segMin, float segMax) {
  kind_ = kRay;
  if (!finalized_ || triangles_.empty()) return false;
  float scratch[16];
  const Placement inv = PlacementOf(Inverse(scratch));
  Vec3 o = inv.Apply(Vec3(origin)), d = inv.ApplyLinear(Vec3(direction));
  if (segMin != 0.0f) {
    o = o + d * segMin;
    segMax -= segMin;
  }
  if (segMax < 0.0f) {
    d = -d;
    segMax = -segMax;
  }
  const bool unbounded = segMax > kUnboundedRay;

  float best = kFar;
  bool found = false;
  WalkTree(
      root_,
      [&](const Box& box) {
        return unbounded ? RayMayHitBox(o, d, box) : SegmentMayHitBox(o, d, segMax, box);
      },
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
  if (!finalized_ || triangles_.empty()) return false;
  float scratch[16];
  const Vec3 c = PlacementOf(Inverse(scratch)).Apply(Vec3(centre));
  bool found = false;
  WalkTree(
      root_, [&](const Box& box) { return SphereTouchesBox(c, radius, box); },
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
