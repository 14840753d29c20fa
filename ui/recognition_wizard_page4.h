#pragma once
// The recognition wizard's developer page: a tool-tip path traced on surfaces picked in the 3D
// view and sampled into the moves of a test machining, and the section algorithms, the
// automatic positioning and the axes analysis run on the piece's solid with their logs.
#include <AIS_InteractiveObject.hxx>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/recognition_wizard_pick.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class CyberSpace;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace recognition {
class RecognitionRun;
namespace scan {
class ToolTipPath;
}
}  // namespace recognition
namespace sections {
class CProfileSectionBuilder;
}
namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CFeatRecogPage4 : public QWidget, public view3d::PickTarget {
 public:
  using ViewSource = std::function<view3d::CCAMOpenCascadeView*()>;
  CFeatRecogPage4(CCAMDoc& doc, recognition::RecognitionRun& run, ViewSource view, QWidget* parent);
  ~CFeatRecogPage4() override;

  enum PickMode { kNone = 0, kSurfaces = 1, kStartEdges = 2, kEndEdges = 3, kFollowStart = 11, kFollowEnd = 12,
                  kFollowSurfaces = 13, kOther = 14 };
  enum Test { kTestDxf, kTestPos, kTestPosDxf, kTestOnlyLog };

  void Activate();
  void Pick(int mode);
  void ComputePathModes();
  void Follow(int mode);
  void GenerateMoves();
  void TrimPath();
  void RunTest(Test test);
  void Abort();
  void ShiftChanged(bool down);
  // STEPS and OFFS into the recognition INI (on Cancel of the wizard).
  void SaveStepsAndOffset();

  void OnPickPoint(const gp_Pnt& point, const gp_Dir& projection) override;
  void OnViewPick(int wParam, intptr_t lParam) override;

  int Mode() const { return mode_; }
  recognition::scan::ToolTipPath& Path() { return *path_; }
  // The log a test command writes: program folder, "\LOG_FILES\LOG_DXF\", the piece's file
  // title and the suffix.
  std::string LogPath(const std::string& suffix) const;

  // The wizard's part: a point the page adds to the piece stays when the wizard is cancelled;
  // the pending results are dropped (after the user agreed); Finish becomes available.
  std::function<void(CyberSpace*)> keepObject;
  std::function<bool()> discardPending;
  std::function<void()> enableFinish;
  // The POS test moved the piece: what the searches know of its solid is out of date.
  std::function<void()> pieceMoved;

 private:
  void Status(const std::string& text, bool replace = false);
  void StartPick(int shapeType);
  void EndPick();
  void ResetFollowModes();
  void ShowEdge(const TopoDS_Shape& edge, double r, double g, double b, int width);
  void ComputeToolTipPath();
  sections::CProfileSectionBuilder* PrepareTestBuilder(const std::string& suffix, bool forceLog);

  CCAMDoc& doc_;
  recognition::RecognitionRun& run_;
  std::unique_ptr<recognition::scan::ToolTipPath> path_;
  std::unique_ptr<sections::CProfileSectionBuilder> builder_;
  WizardPagePick pick_;
  int mode_ = kNone;
  bool shift_ = false;
  std::vector<Handle(AIS_InteractiveObject)> shown_;

  QPlainTextEdit* status_ = nullptr;
  QLineEdit *steps_ = nullptr, *offset_ = nullptr, *chord_ = nullptr, *sections_ = nullptr;
  QLabel *minDepth_ = nullptr, *maxDepth_ = nullptr, *moves_ = nullptr, *algorithm_ = nullptr;
  QLabel *kinds_[4] = {nullptr, nullptr, nullptr, nullptr};
  QLabel *listLabels_[3] = {nullptr, nullptr, nullptr};
  QLabel *builderStatus_ = nullptr, *builderElapsed_ = nullptr;
  QPushButton *follow_[4] = {nullptr, nullptr, nullptr, nullptr};
  QCheckBox *log_ = nullptr, *metric_ = nullptr, *mergeArcs_ = nullptr, *mergeOthers_ = nullptr;
  QListWidget* algorithms_ = nullptr;
};

}  // namespace ui
