#pragma once
// The special rectangle: a rectangular pocket (the standard macro F02) that empties a U-shaped
// channel of the piece. Three planar faces picked on the piece (a side wall, the bottom, the
// opposite wall) give its sides, its angle, the head's direction, the depth passes and the point
// it is placed from; the channel is machined from above (U top) or from the side (U side).
#include <TopoDS_Face.hxx>

#include <string>
#include <vector>

#include "wizard/wizard_pages.h"

namespace wizard {

// The rectangle of the three faces (side wall, bottom, opposite wall, in the view's frame less
// the solid's offset) written into `cut` of `sheet`: false (after its message) when a face is not
// planar or the walls do not face each other, and nothing of the machining changed; false without
// a message when the macro cannot take the values.
bool ComputeRectangleUTop(CutWizard& sheet, QCut& cut, const std::vector<TopoDS_Face>& faces);
bool ComputeRectangleUSide(CutWizard& sheet, QCut& cut, const std::vector<TopoDS_Face>& faces);

class SpecialRectanglePage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpRettSpeciale"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override { return Leave::Go; }
  // A new rectangle ends once it is made (or the user says it stands), shown again if the
  // picking hid it.
  Leave Finish() override;
  // Back goes to the tool page only while the head can take the machining.
  Leave Back() override;

  static constexpr int kUTop = 0, kUSide = 1;
  // A mode's button: the picking starts again, the machining hidden until it is made.
  void StartPicking(int mode);
  // A face picked on the piece (the view's frame less the solid's offset).
  void PickFace(const TopoDS_Face& face);
  // A vertex picked: the definition may end as it stands.
  void PickVertex();

  int mode = kUTop;
  std::vector<TopoDS_Face> faces;
  // The instruction for the next pick.
  std::string instruction;
  // Whether the piece's faces are being picked.
  bool picking = false;
  // Finish (and Next) allowed: after a successful computation or a vertex pick.
  bool finishEnabled = false;
  // The computations that succeeded in this definition.
  int computed = 0;
};

}  // namespace wizard
