#pragma once
// The measure and inspect dialog of command 32818: a small modeless window over the 3D view with
// a distance, an edge and a surface mode; each pick of the view replaces the text of its result
// box. A second use of the command closes it.
#include <QDialog>
#include <functional>

#include "import3d/measure_texts.h"
#include "ui/piece_selection.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class QPlainTextEdit;
class QToolBar;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CRibbonBar;

class COCCInspectDialog : public QDialog, public view3d::PickTarget {
  Q_OBJECT
 public:
  COCCInspectDialog(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent);
  ~COCCInspectDialog() override;

  void OnDistanceMode();
  void OnEdgeMode();
  void OnSurfaceMode();
  // A pick of the view: `kind` the shape type (4 face, 6 edge, 7 vertex) of the picked
  // sub-shape the view left in the pick targets; other kinds are ignored.
  void OnViewPick(int kind, intptr_t lParam) override;
  // The button or Escape: the view's selection back to normal, the document's function ended.
  void CloseInspection();

  QPlainTextEdit* Result() const { return result_; }
  // The inspection text of the last pick, lines joined by CR LF as it is copied out.
  const std::string& Text() const { return text_; }
  QToolBar* Tools() const { return tools_; }
  const import3d::InspectSession& Session() const { return session_; }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void reject() override { CloseInspection(); }
  void accept() override { CloseInspection(); }

 private:
  void EnterMode(import3d::InspectSession::Mode mode);
  void Activate(int shapeType);
  void RestoreActivation();

  CCAMDoc& doc_;
  view3d::CCAMOpenCascadeView* view_;
  QToolBar* tools_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  std::string text_;
  bool savePosition_ = false;
  bool closing_ = false;
  import3d::InspectSession session_;
  PieceSubshapeSelection selection_;
};

// The dialog open now; null when closed.
COCCInspectDialog* OpenInspectDialog();
// Command 32818 on the ribbon: opens the dialog while the document runs no function, closes it
// while it measures.
void InstallMeasureCommand(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                           std::function<view3d::CCAMOpenCascadeView*()> view);

}  // namespace ui
