#pragma once
// Picking restricted to one kind of sub-shape of the piece's solid in the 3D view, the solid's
// own selection modes given back afterwards.
#include <vector>

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class PieceSubshapeSelection {
 public:
  // Faces (4), edges (6) or vertices (7) of the piece's solid alone are picked.
  void Activate(view3d::CCAMOpenCascadeView* view, int shapeType);
  // The modes the solid had before the first Activate.
  void Restore(view3d::CCAMOpenCascadeView* view);

 private:
  std::vector<int> modes_;
  bool saved_ = false;
};

}  // namespace ui
