#pragma once
// The three-point blade cut: three vertices picked on the piece give the blade's line (the first
// two), the side and width of the cut (the third) and, by their plane, the head's angles. The
// rectangle may then be enlarged on each of its four sides.
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <string>

#include "wizard/wizard_pages.h"

class QPoint3d;

namespace wizard {

// The head's first and second angle (degrees) of a unit normal given in the bar's frame (x along
// the bar, y up, z across): the first 90 plus the signed tilt about the bar's axis, the second
// within -90 to 90.
void HeadAnglesFromNormal(const gp_Vec& normal, double& first, double& second);

class ThreePointBladePage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpLama3Punti"; }
  std::string Title() const override;
  // Activation: the picking starts again until the third point has built the cut.
  void Load() override;
  // Stays until the picks are complete and the resize typed last is applied and seen.
  Leave Next() override;
  // Back is not offered: the picks belong to this definition.
  Leave Back() override { return Leave::Stay; }

  // Restarts the picking: no points, no resize, the piece waiting for a vertex.
  void Reset();
  // A vertex picked on the piece, in the view's frame less the solid's offset.
  void Pick(const gp_Pnt& vertex);
  // Applies the four resize values (the Enter of a resize field).
  void Resize();
  // A change of a resize field: the next Next applies it first.
  void ResizeEdited() { resizeApplied = false; }
  void ChooseDirection(int index);
  // Turns the blade to the other working side (a blade standing at 0 or 180 degrees only).
  void SwapSide();

  // The extensions before P1 and beyond P2 along the line, on the line's side and beyond P3.
  std::string left = "0", right = "0", bottom = "0", top = "0";
  int direction = 0;
  std::string prompt;  // the picking's prompts, line by line
  int count = 0;
  bool pointsDone = false, resizeApplied = false;
  bool resizeEnabled = false;
  bool nextEnabled = false;
  gp_Pnt p1, p2, p3;

 private:
  void Say(const char* key, int breaks);
  // Makes P2 -> P3 perpendicular to the line: P2 moves on for a P3 beyond it, else P3 comes back.
  void Square();
  // The cut from the three points; false when the machine cannot take its angles (reset).
  bool Build();
  QPoint3d* NewReference(const gp_Pnt& at);
  void SetDimensions(double w, double h);

  QPoint3d* reference_ = nullptr;
};

}  // namespace wizard
