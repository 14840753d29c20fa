#pragma once
// The copy-machining dialog: each selected machining of the current piece gets one copy on the
// same piece, on the opposite face of the profile, along the bar (by an offset or at a new
// position, a guide shared by all of them copied too), or across the section along W or H.
// Modeless; while it is open the document is in its copy mode.
#include <QDialog>
#include <QPointer>
#include <string>

#include <SelectMgr_Filter.hxx>

#include "ui/piece_selection.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QRadioButton;
class QRLine;
class QVBoxLayout;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

struct CopyRequest {
  enum Mode { kOppositeFace, kAlongX, kAlongW, kAlongH };
  Mode mode = kAlongX;
  double distance = 0;     // to the opposite face (face mode 0 without mirror)
  bool mirror = true;      // mirrored onto the opposite face (face mode 0)
  bool keepWH = true;      // the mirrored copy keeps the W and H offsets
  bool join = false;       // each drilling joined with its copy
  bool offsetX = true;     // the X value is an offset; else `xText` is the new position
  double x = 0, w = 0, h = 0;
  std::string xText;
};

// The face the first selected machining lies on: 1 or 2 for the bar's sides, else 0.
int CopyFaceMode(const CCAMDoc& doc);
// The guide the selected machinings are all placed from along X, copied with them; null when
// they differ, and for a selection of one object (its copy moves on the same guide).
QRLine* CommonGuide(const CCAMDoc& doc);
// Copies the selected machinings of the current piece as the dialog's OK does (without ending
// the interaction); the number of copies made.
int CopySelectedMachinings(CCAMDoc& doc, const CopyRequest& request);

// The OK and Cancel buttons below `layout`, the texts translated and the title from `titleKey`.
void FinishToolDialog(QDialog& dialog, QVBoxLayout& layout, const char* titleKey);
// The tool dialogs' place: where the user left the last one (`section` of the program INI), else
// the top right of the main window's client area, 32 pixels down.
void PlaceToolDialog(QDialog& dialog, QWidget* parent, const char* section);
// Called on each move: the first one only places the dialog, the later ones are remembered.
void RememberToolDialogPlace(const QDialog& dialog, const QPoint& position, bool& placed, const char* section);
// A typed length: the number the text starts with, in millimetres (inches times 25.4 when the
// program works in inches); 0 when the text does not start with a number.
double TypedLength(const std::string& text, int unit);

class CCopiaLav : public QDialog, public view3d::PickTarget {
  Q_OBJECT
 public:
  explicit CCopiaLav(CCAMDoc& doc, QWidget* parent = nullptr);
  ~CCopiaLav() override;
  QWidget* Control(int id) const;
  CopyRequest Request() const;
  // The distance to the picked opposite face, in thousandths of a millimetre: the copy is made
  // at once.
  void OnViewPick(int wParam, intptr_t lParam) override;
  bool Picking() const { return picking_; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void ShowXField();
  void EnableAlongX();
  void EnableFaceControls(bool on);
  // The mode buttons: `mode` checked, the controls of the others off.
  void ChooseMode(QRadioButton* mode);
  // The face pick in the 3D view, started or ended by its button.
  void PickFace();
  void EndPick();
  CCAMDoc& doc_;
  QPointer<view3d::CCAMOpenCascadeView> view_;
  PieceSubshapeSelection selection_;
  Handle(SelectMgr_Filter) planes_;
  int faceMode_ = 0;
  bool copyFace_ = false, copyAlong_ = false;
  bool profilePoint_ = false;  // the first machining stands on a profile point
  bool placed_ = false, picking_ = false;
  QRadioButton *face_, *alongX_, *alongW_, *alongH_, *offset_, *newPosition_;
  QLineEdit *distance_, *x_, *w_, *h_;
  QLabel* distanceLabel_;
  QPushButton* pick_;
  QComboBox* position_;
  QCheckBox *mirror_, *keepWH_, *join_;
};

}  // namespace ui
