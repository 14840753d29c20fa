#pragma once
// The faces of a bar marked in colour on the 3D view: the faces kept here, their kinds in the
// bar (QBar::markedFaceKinds, same index), their display through a presenter of the view.
#include <Quantity_Color.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

class QBar;

// What the 3D view does with the display object of marked face i.
struct MarkedFacePresenter {
  virtual ~MarkedFacePresenter() = default;
  virtual void Remove(size_t index) = 0;
  // Shaded, with the kind's colour, polygon offsets and a line width of 3.
  virtual void Show(size_t index, const TopoDS_Face& face, const Quantity_Color& colour) = 0;
};

struct MarkedFaces {
  std::vector<TopoDS_Face> faces;
};

// The colour of a kind as its number in the kernel's colour enumeration: below 0 and 2: 362,
// 0: 412, any other: 229.
int MarkedFaceColourNumber(int kind);
Quantity_Color MarkedFaceColour(int kind);

// Code 0 empties the lists (their displays removed), 1 shows every face, 2 appends `face` with
// `kind` (not shown yet), 3 removes the displays and keeps the lists. Only for a bar of a
// document whose faces are enabled.
void UpdateMarkedFaces(QBar& bar, MarkedFaces& marked, const TopoDS_Face* face, int code, int kind,
                       MarkedFacePresenter* presenter);
