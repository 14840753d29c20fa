#include "libs/mimpact/box_tree.h"

#include <algorithm>

namespace mimpact {

namespace {

constexpr float kFar = 8999999488.0f;

Box TightBox(const Vec3& a, const Vec3& b, const Vec3& c) {
  Box box;
  box.min = Vec3(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z}));
  const Vec3 max(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}),
                 std::max({a.z, b.z, c.z}));
  box.size = max - box.min;
  box.centre = box.min + box.size * 0.5f;
  return box;
}

}  // namespace

BoxedTriangle::BoxedTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int index)
    : Triangle(a, b, c), index_(index) {
  static_cast<Box&>(*this) = TightBox(a, b, c);
}

BoxTreeInnerNode::~BoxTreeInnerNode() {
  // Iterative, so that a deep tree (badly spread centroids) cannot exhaust the call stack.
  std::vector<BoxTreeInnerNode*> doomed;
  for (int i = 0; i < 2; ++i)
    if (owned_[i]) doomed.push_back(static_cast<BoxTreeInnerNode*>(child_[i]));
  while (!doomed.empty()) {
    BoxTreeInnerNode* node = doomed.back();
    doomed.pop_back();
    for (int i = 0; i < 2; ++i)
      if (node->owned_[i]) {
        doomed.push_back(static_cast<BoxTreeInnerNode*>(node->child_[i]));
        node->owned_[i] = false;
      }
    delete node;
  }
}

void BoxTreeInnerNode::Divide() {
  std::vector<BoxTreeInnerNode*> pending{this};
  while (!pending.empty()) {
    BoxTreeInnerNode* node = pending.back();
    pending.pop_back();
    node->DivideOnce(pending);
  }
}

void BoxTreeInnerNode::DivideOnce(std::vector<BoxTreeInnerNode*>& pending) {
  if (triangles_.empty()) return;

  Vec3 lo(kFar, kFar, kFar), hi(-kFar, -kFar, -kFar);
  double sum[3] = {0, 0, 0};
  for (const BoxedTriangle* t : triangles_) {
    for (const Vec3& v : t->v) {
      lo = Vec3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
      hi = Vec3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    for (int i = 0; i < 3; ++i) sum[i] += t->centroid[i];
  }
  float minc[3] = {lo.x, lo.y, lo.z}, size[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  for (int i = 0; i < 3; ++i)
    if (size[i] == 0.0f) {
      size[i] = 0.002f;
      minc[i] -= 0.001f;
    }
  min = Vec3(minc[0], minc[1], minc[2]);
  this->size = Vec3(size[0], size[1], size[2]);
  centre = min + this->size * 0.5f;

  const double n = static_cast<double>(triangles_.size());
  const float mean[3] = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                         static_cast<float>(sum[2] / n)};
  double spread[3] = {0, 0, 0};
  for (const BoxedTriangle* t : triangles_)
    for (int i = 0; i < 3; ++i) spread[i] += std::fabs(t->centroid[i] - mean[i]);
  int axis = 0;
  if (spread[1] > spread[0] && spread[1] > spread[2])
    axis = 1;
  else if (spread[2] > spread[0] && spread[2] > spread[1])
    axis = 2;

  std::vector<BoxedTriangle*> lower, upper;
  for (BoxedTriangle* t : triangles_) (t->centroid[axis] < mean[axis] ? lower : upper).push_back(t);
  if (lower.empty() || upper.empty()) return;  // a bucket node: the mean cannot separate them

  triangles_.clear();
  triangles_.shrink_to_fit();
  std::vector<BoxedTriangle*>* sides[2] = {&lower, &upper};
  for (int slot = 0; slot < 2; ++slot) {
    std::vector<BoxedTriangle*>& side = *sides[slot];
    if (side.size() == 1) {
      child_[slot] = side.front();
      owned_[slot] = false;
    } else {
      auto* inner = new BoxTreeInnerNode;
      inner->triangles_ = std::move(side);
      child_[slot] = inner;
      owned_[slot] = true;
      pending.push_back(inner);
    }
  }
}

}  // namespace mimpact
