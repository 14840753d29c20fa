#pragma once
// How the current piece's profile drawing lies in its section (command 1286 on a piece without an
// imported solid): its rotation and mirror, kept as the profile's DPROFILE.INI record, and its
// glass side and hot/cold orientation, kept as reference-system attributes in the drawing. Every
// change is written at once and the piece's profile rebuilt. Modeless; OK and Cancel end the
// document's define-profile mode, which closes it.
#include <string>

#include "ui/controls/resizable_dialog.h"

class CCAMDoc;
class MEntitiesList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace profiles {
class QProfile;
}

namespace ui {

class MViewDXFStatic;

// The angle brought into [0, 360).
double NormaliseProfileAngle(double angle);
// The DPROFILE.INI value of an angle, a mirror and the offsets: "%.15lg %d %.15lg %.15lg", always
// with a decimal point.
std::string FormatProfileRecord(double angle, int mirror, double dx, double dy);
// Replaces the reference-system attributes of the drawing by those of glass angle `glass` (0, 90,
// 180 or 270) and the hot/cold flag, with the tag of this dialog at (5, 5). False, with nothing
// changed, for another glass angle.
bool SetReferenceSystems(MEntitiesList& drawing, int glass, bool invertHotCold);

class CDefProDlg : public CResizableDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kOk = 1, kCancel = 2, kPreview = 1238, kAngle = 1243, kSpin = 1244, kRotate90 = 1176, kRotate180 = 1177,
    kMirror = 1183, kSeries = 1322, kCode = 1321, kRotateGlass = 1672, kInvertHotCold = 1673,
  };
  CDefProDlg(CCAMDoc& doc, QWidget* parent);
  ~CDefProDlg() override;

  QWidget* Control(int id) const;
  double Angle() const { return angle_; }
  int Mirror() const { return mirror_; }
  int GlassAngle() const { return glass_; }

  void OnRotate90();
  void OnRotate180();
  void OnDeltaposSpin(int delta);
  void OnMirror();
  // Return in the angle edit: the typed angle.
  void OnReturn();
  // Writes the record and rebuilds the profile.
  void ApplyProfileDefinition();
  void OnRotateGlass();
  void OnInvertHotCold();
  // Rewrites the drawing's reference systems for glass angle `glass`; false when not written.
  bool WriteReferenceSystems(int glass);

 protected:
  // The preview grows with the dialog; the column of the other controls keeps to its right edge.
  bool OnInitDialog() override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void accept() override;
  void reject() override;

 private:
  profiles::QProfile* Profile() const;
  bool HasMachinings() const;
  void ChangeSteps(int decimals);
  void ShowAngle(int decimals);
  // Builds the profile again from its drawing, which reads the record just written.
  void RebuildProfile();
  std::string HostDxfPath() const;
  std::string BackupPath() const;

  CCAMDoc& doc_;
  MViewDXFStatic* preview_ = nullptr;
  QLineEdit *angleEdit_ = nullptr, *series_ = nullptr, *code_ = nullptr;
  QSpinBox* spin_ = nullptr;
  QPushButton *rotate90_ = nullptr, *rotate180_ = nullptr, *rotateGlass_ = nullptr;
  QCheckBox *mirrorBox_ = nullptr, *invertBox_ = nullptr;
  int mirror_ = 0, initialMirror_ = 0, invert_ = 0;
  double angle_ = 0, initialAngle_ = 0;
  int16_t glass_ = -1;
  std::string seriesText_, codeText_, dxfPath_;
  bool moved_ = false, closing_ = false, backedUp_ = false;
};

}  // namespace ui
