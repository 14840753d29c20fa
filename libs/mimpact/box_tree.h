#pragma once
// The hierarchy of boxes built over a model's triangles.
#include <vector>

#include "libs/mimpact/geometry.h"

namespace mimpact {

class BoxedTriangle;

class BoxTreeNode : public Box {
 public:
  virtual ~BoxTreeNode() = default;
  virtual bool IsLeaf() const = 0;
  virtual int ChildCount() const = 0;
  virtual BoxTreeNode* ChildAt(int slot) const = 0;
  virtual int TriangleCount() const = 0;
  virtual BoxedTriangle* TriangleAt(int index) const = 0;
};

// A triangle of the model with its own tight box; its index is its place in the model's array.
class BoxedTriangle : public BoxTreeNode, public Triangle {
 public:
  BoxedTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int index);
  bool IsLeaf() const override { return true; }
  int ChildCount() const override { return 0; }
  BoxTreeNode* ChildAt(int) const override { return nullptr; }
  int TriangleCount() const override { return 1; }
  BoxedTriangle* TriangleAt(int index) const override {
    return index == 0 ? const_cast<BoxedTriangle*>(this) : nullptr;
  }
  int Index() const { return index_; }

 private:
  int index_;
};

class BoxTreeInnerNode : public BoxTreeNode {
 public:
  BoxTreeInnerNode() = default;
  ~BoxTreeInnerNode() override;
  BoxTreeInnerNode(const BoxTreeInnerNode&) = delete;
  BoxTreeInnerNode& operator=(const BoxTreeInnerNode&) = delete;

  bool IsLeaf() const override { return false; }
  int ChildCount() const override { return (child_[0] ? 1 : 0) + (child_[1] ? 1 : 0); }
  BoxTreeNode* ChildAt(int slot) const override {
    return slot == 0 || slot == 1 ? child_[slot] : nullptr;
  }
  int TriangleCount() const override { return static_cast<int>(triangles_.size()); }
  BoxedTriangle* TriangleAt(int index) const override {
    return index >= 0 && index < TriangleCount() ? triangles_[index] : nullptr;
  }

  void AddTriangle(BoxedTriangle* t) { triangles_.push_back(t); }
  // Splits the node (and its descendants) by the mean of the triangles' centroids, down to
  // single triangles or to groups that the mean cannot separate (bucket nodes).
  void Divide();

 private:
  // Divides this node only; returns the new owned children to divide next.
  void DivideOnce(std::vector<BoxTreeInnerNode*>& pending);
  BoxTreeNode* child_[2] = {nullptr, nullptr};
  bool owned_[2] = {false, false};
  std::vector<BoxedTriangle*> triangles_;
};

}  // namespace mimpact
