#pragma once
// The recognition wizard's page for a shape contour made by hand: the user picks edges (one by
// one or a whole wire) or faces (edges between them with Shift) of the piece in the 3D view,
// End analyses the chain, the page shows the side the contour will be machined from, the user
// may turn it over, and Accept makes the machining among the wizard's results.
#include <AIS_InteractiveObject.hxx>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ui/recognition_wizard_pick.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace recognition {
class RecognitionRun;
namespace scan {
class ContourPicks;
}
}  // namespace recognition

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CFeatRecogPage3 : public QWidget, public view3d::PickTarget {
 public:
  using ViewSource = std::function<view3d::CCAMOpenCascadeView*()>;
  CFeatRecogPage3(CCAMDoc& doc, recognition::RecognitionRun& run, ViewSource view, QWidget* parent);
  ~CFeatRecogPage3() override;

  // The page comes into view.
  void Activate();
  // Back or Next: false (with a message) while the user picks or confirms a side; otherwise
  // the picking is reset and the wizard may leave the page.
  bool Leave();

  void SelectEdge();
  void SelectShape();
  void WireToShape();
  void End();
  void Invert();
  void Accept();
  // Escape or End key: the picking is dropped.
  void Abort();
  void ShiftChanged(bool down);

  void OnPickPoint(const gp_Pnt& point, const gp_Dir& projection) override;
  void OnViewPick(int wParam, intptr_t lParam) override;

  bool Picking() const;
  bool Confirming() const;
  recognition::scan::ContourPicks& Picks() { return *picks_; }
  // Called before Accept makes machinings, and after it made them.
  std::function<void()> beforeAccept;
  std::function<void()> onCreated;

 private:
  void Line(const char* key);
  void ResetPicking(int kind);
  void StartPick(int shapeType);
  void EndPick();
  void ShowChain();
  void ShowSide();
  void ShowConfirmation(bool invertible);
  void HideConfirmation();
  bool BuildAndShow();

  CCAMDoc& doc_;
  recognition::RecognitionRun& run_;
  std::unique_ptr<recognition::scan::ContourPicks> picks_;
  WizardPagePick pick_;
  bool shiftSwap_ = false;
  bool flat_ = false;
  std::vector<Handle(AIS_InteractiveObject)> chainObjects_, sideObjects_;

  QPlainTextEdit* result_ = nullptr;
  QLabel* direction_ = nullptr;
  QPushButton* invert_ = nullptr;
  QPushButton* accept_ = nullptr;
};

}  // namespace ui
