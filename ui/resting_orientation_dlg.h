#pragma once
// The position in which an imported solid rests on the machine (command 1286 on a positioned 3D
// piece): steps about X, W and H, a picked edge aligned with an axis, offsets along the axes,
// the rotation recorded for every later 3D load. The profile drawing follows the turns that a
// section can express (about X, or reversing X); OK makes the position the piece's.
#include <QDialog>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Trsf.hxx>

#include <memory>
#include <string>

#include "ui/piece_selection.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class MEntitiesList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

// The angle in degrees brought into (-360, 360), 0 for a whole turn (tolerance 1e-3).
double NormaliseRestingAngle(double t);

// How a 2D section can show the solid turned from `initial` axes to `current` ones: false when X
// left its line; else the mirrors and the angle about X (degrees).
struct SectionTurn {
  bool expressible = false;
  bool mirrorH = false, mirrorV = false;
  double angle = 0;
};
SectionTurn SectionOrientation(const gp_Dir initial[3], const gp_Dir current[3]);

// The shortest rotation taking `from` onto `to`.
gp_Trsf ShortestRotation(const gp_Dir& from, const gp_Dir& to);

class CDefAppoggio3D : public QDialog, public view3d::PickTarget {
  Q_OBJECT
 public:
  enum Control : int {
    kOk = 1, kRecord = 1016, kApplyOnLoad = 1014, kModifyModel = 1724, kKeepOffset = 1687,
    kStepX = 1024, kStepW = 1025, kStepH = 1026, kOffsetX = 1618, kOffsetW = 1619, kOffsetH = 1620,
    kPlusX = 1608, kMinusX = 1609, kPlusW = 1200, kMinusW = 1611, kPlusH = 1141, kMinusH = 1613,
    kAlignX = 1647, kAlignW = 1648, kAlignH = 1649, kApplyOffsets = 1629,
  };
  CDefAppoggio3D(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent);
  ~CDefAppoggio3D() override;

  QWidget* Control(int id) const;
  bool Recording() const { return recording_; }
  const gp_Trsf& Recorded() const { return recorded_; }
  // The drawing that shows the section turned as the solid now is; empty when none can.
  const std::string& TemporarySectionPath() const { return tempSectionPath_; }

  // Axis 0 X, 1 W, 2 H; `sign` +1 or -1.
  void Rotate(int axis, int sign);
  void StartAlign(int axis);
  // An edge of this direction was picked while aligning.
  void AlignEdge(const gp_Dir& direction);
  void OnViewPick(int kind, intptr_t lParam) override;
  void ApplyOffsets();
  void ToggleRecording();
  void ToggleApplyOnLoad();
  // OK: false (the dialog stays) while recording.
  bool Commit();
  // Close box and Escape: the piece as it was at opening.
  void Restore();

 protected:
  void moveEvent(QMoveEvent* event) override;
  void accept() override { Commit(); }
  void reject() override { Restore(); }

 private:
  void ApplyStep();
  void EndEdgePick();
  // Writes the turned section to the temporary drawing; its path, or empty.
  std::string BuildRotatedSection(bool updateAxes);
  void TranslateByOffsets();
  void Finish();

  CCAMDoc& doc_;
  view3d::CCAMOpenCascadeView* view_;
  QLineEdit* offsets_[3] = {};
  QLineEdit* steps_[3] = {};
  QToolButton* record_ = nullptr;
  QCheckBox *applyOnLoad_ = nullptr, *modifyModel_ = nullptr, *keepOffset_ = nullptr;
  bool recording_ = false, moved_ = false, closing_ = false;
  gp_Trsf step_, recorded_, alignment_;
  gp_Dir initialAxes_[3], currentAxes_[3];
  int pendingAlign_ = -1;
  int savedFunction_ = 0;
  bool picking_ = false;
  std::string tempSectionPath_, initialSectionPath_;
  TopoDS_Shape initialSolid_;
  std::unique_ptr<MEntitiesList> initialSection_;
  PieceSubshapeSelection selection_;
};

// The dialog open now; null when closed.
CDefAppoggio3D* OpenRestingOrientationDialog();

}  // namespace ui
