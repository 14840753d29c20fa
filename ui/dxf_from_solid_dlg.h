#pragma once
// The profile drawing made from a face picked on the piece's imported solid (command 32903): the
// face's edges become lines of a 2D drawing, framed by the current profile's drawing, by four
// corner marks or by nothing, saved as a profile of the library and, when asked, made the piece's
// profile. Modeless over the 3D view, one at a time.
#include <QDialog>
#include <functional>
#include <memory>

#include "ui/piece_selection.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class MEntitiesList;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TopoDS_Face;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CRibbonBar;

class CCreateDXFFromSolid : public QDialog, public view3d::PickTarget {
  Q_OBJECT
 public:
  enum Control : int {
    kSave = 1, kCancel = 2, kPreview = 1633, kSelectFace = 1634, kFullBoundary = 1635, kBoundaryMarks = 1636,
    kNoBoundary = 1637, kSeries = 1237, kCode = 1236, kChangeCurrent = 1722,
  };
  CCreateDXFFromSolid(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent);
  ~CCreateDXFFromSolid() override;

  void OnSelectFace();
  // A pick of the view: 4 announces a picked face.
  void OnViewPick(int kind, intptr_t lParam) override;
  // Adds the face's edges to the three drawings.
  void AddFaceEdges(const TopoDS_Face& face);
  // Writes the chosen drawing; false (the dialog stays) on a refused name or file.
  bool Save();
  void Cancel();

  QWidget* Control(int id) const;
  // The drawing of the chosen boundary.
  MEntitiesList& Chosen() const;
  int Boundary() const;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void accept() override { Save(); }
  void reject() override { Cancel(); }

 private:
  void Finish();

  CCAMDoc& doc_;
  view3d::CCAMOpenCascadeView* view_;
  std::unique_ptr<MEntitiesList> full_, marks_, none_;
  QWidget* preview_ = nullptr;
  QRadioButton* boundary_[3] = {};
  QLineEdit *series_ = nullptr, *code_ = nullptr;
  QCheckBox* changeCurrent_ = nullptr;
  bool movedOnce_ = false, closing_ = false;
  PieceSubshapeSelection selection_;
};

// The dialog open now; null when closed.
CCreateDXFFromSolid* OpenDxfFromSolidDialog();
// Command 32903: opens the dialog for a current piece with a profile and an imported solid.
void InstallDxfFromSolidCommand(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                                std::function<view3d::CCAMOpenCascadeView*()> view);

}  // namespace ui
