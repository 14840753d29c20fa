#pragma once
// CFeatureRecognitionWizard: the modeless recognition wizard beside the 3D view. Page 1 searches
// the current piece's solid for machinings (automatic holes, or the whole automatic
// recognition); page 2 lists what was found, lets the user delete some and choose the reference
// of each (the bar's start, a guide at a typed X, the bar's end). The piece changes only when
// Finish moves the kept machinings into it, as one undo step; Cancel leaves it as it was.
#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/doc_observer.h"
#include "recognition/recognition_run.h"
#include "ui/recognition_wizard_history.h"
#include "ui/view3d_modes.h"

class CCAMDoc;
class CyberSpace;
class QBar;
class QCut;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CFeatRecogPage3;
class CFeatRecogPage4;
class WizardFoundView;
class WizardPagePick;

class CFeatureRecognitionWizard : public QDialog, public view3d::PickTarget, public document::CDocObserver {
  Q_OBJECT
 public:
  CFeatureRecognitionWizard(CCAMDoc& doc, QWidget* parent);
  ~CFeatureRecognitionWizard() override;

  // The pages, in order.
  enum PageIndex { kSearchPage = 0, kResultsPage = 1, kContourPage = 2, kDeveloperPage = 3 };
  // The columns of the results grid.
  enum Column { kColRow = 0, kColName, kColTool, kColV1, kColX, kColW, kColH, kColB, kColC, kColDepth, kColStep, kColRef,
                kColumnCount };
  // Reference kinds of a recognised machining.
  enum Reference { kNone = 0, kMin = 1, kAtX = 2, kMax = 3 };
  // What page 1 is doing.
  enum PageMode { kIdle = 0, kHoleSearch = 1, kPickThroughHoles = 2, kPickInnerContours = 3, kPickBlindHoles = 4,
                  kCompleteCutSearch = 7 };

  // The wizard buttons and the page commands, as the window and the tests press them.
  void PressNext();
  void PressBack();
  // Page 1's way to the contour page and to the developer page.
  void GoToPage(int page);
  void PressFinish();
  void SearchHoles();
  void SearchCompleteCuts();
  // Faces picked in the 3D view become through holes, blind holes or the features of their
  // inner contours (mode 2, 4 or 3); with Shift held the pick stays open for more faces.
  void PickFaces(PageMode mode);
  void RunAutomaticRecognition();
  // Page 1's U: two or four drillings found, and nothing else, become one machining (a longer
  // drilling, a slot or a pocket) among the found ones.
  void JoinFound();
  // Page 1's Ctrl+Z and Ctrl+Y: the found machinings as they were before the wizard's last
  // change, and again after it. The piece is not touched.
  void UndoFound();
  void RedoFound();
  // Page 1's recognition parameters: the older dialog.
  void OpenParameters();
  void DeleteSelectedRows();
  // Keeps the selected rows' machinings and drops the others.
  void LeaveSelectedRows();
  // Turns the selected rows' machinings to the opposite side of the piece.
  void ReverseSelectedRows();
  void ReferAll(Reference kind);
  void reject() override;  // Cancel

  int Page() const;
  PageMode Mode() const { return mode_; }
  void OnViewPick(int wParam, intptr_t lParam) override;
  // The document's selection changed elsewhere (a pane, the view): the results rows follow it.
  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;
  // The machinings the wizard found that are still in the piece's recognised list, in order.
  const std::vector<QCut*>& Found() const { return found_; }
  // The run the searches use, prepared for the piece when the wizard opened.
  recognition::RecognitionRun& Run() { return run_; }
  CFeatRecogPage3& ContourPage() { return *page3_; }
  CFeatRecogPage4& DeveloperPage() { return *page4_; }
  // The found machinings as the 3D view shows them.
  const WizardFoundView& FoundView() const { return *foundView_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QWidget* BuildPage1();
  QWidget* BuildPage2();
  void ShowPage(int page);
  void FillGrid();
  // The results page shown: its grid, and the guide position at the middle of the bar.
  void ActivateResults();
  void CollectFound();
  // The piece's recognised machinings that were not there when the wizard opened.
  std::vector<QCut*> NewCuts() const;
  void ShowResult(const std::string& text);
  // The run's warnings not yet told, in one box.
  void TellWarnings();
  // The run on the piece's solid as it is now (at opening, and after the piece was moved).
  void PrepareRun();
  void EndFacePick();
  void RelabelEdgeToShape();
  std::vector<int> SelectedRows() const;
  // The selected rows' machinings become the document's selection.
  void RowsSelected();
  // The rows of the found machinings that the document holds selected, and the view's colours.
  void ShowDocumentSelection();
  void ShowFound();
  // A pick of the 3D view while the results page is up.
  void ResultsPick(int wParam);
  // The results page is left: its rows' machinings leave the document's selection.
  void LeaveResults();
  void Forget(QCut* cut);
  // The wizard's found machinings go (Cancel, or a developer path after the user agreed).
  void DropFound();
  // The wizard's steps: the found machinings copied before a change, the change kept as a step
  // when it changed them (or always, with `changedInPlace`).
  void BeginStep();
  void EndStep(bool changedInPlace = false);
  FoundState CopyFound();
  // The found machinings out of the piece's recognised list, and others in their place.
  FoundState TakeFound();
  void PutFound(FoundState state);
  void StepFound(bool redo);
  void ShowFoundState();
  void Commit();
  void Close();
  void StorePosition();
  // The piece the wizard opened on is still one of the document's.
  bool PieceAlive() const;

  CCAMDoc& doc_;
  QBar* bar_ = nullptr;
  recognition::RecognitionRun run_;
  std::vector<QCut*> before_;             // the piece's recognised list at opening
  std::vector<CyberSpace*> objectsBefore_;
  // The marks a recognition run sets on the piece, as they were at opening (Cancel puts them back).
  struct PieceMarks {
    uint16_t autoProcessingState = 0, docStateShort = 0;
    int32_t rulesApplied = 0;
    std::vector<uint16_t> markedFaceKinds;
  } marksBefore_;
  std::vector<QCut*> found_;
  std::vector<int> references_;           // per entry of found_
  std::string resultText_;
  QPoint placed_;
  bool ended_ = false;
  bool searching_ = false;
  bool stopRequested_ = false;
  PageMode mode_ = kIdle;
  size_t warningsTold_ = 0;
  std::unique_ptr<WizardPagePick> facePick_;
  std::unique_ptr<WizardFoundView> foundView_;
  bool fillingGrid_ = false;  // rows changed by the wizard, not by the user
  WizardHistory history_;
  std::optional<FoundState> stepBefore_;
  std::vector<QCut*> stepFound_;

  QStackedWidget* pages_ = nullptr;
  QLabel* status_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* grid_ = nullptr;
  CFeatRecogPage3* page3_ = nullptr;
  CFeatRecogPage4* page4_ = nullptr;
  QPushButton* edgeToShape_ = nullptr;
  QLineEdit* guideX_ = nullptr;
  QPushButton *back_ = nullptr, *next_ = nullptr, *finish_ = nullptr, *cancel_ = nullptr;
};

// Opens the wizard on the document's current piece (null when one is open already or the piece
// has no solid).
CFeatureRecognitionWizard* OpenRecognitionWizard(CCAMDoc& doc, QWidget* parent = nullptr);
CFeatureRecognitionWizard* OpenedRecognitionWizard();

// Where the wizard's pages pick: the main window's 3D view (found among the windows when no
// source is set).
void SetRecognitionWizardView(std::function<view3d::CCAMOpenCascadeView*()> view);

// The wizard's command and the scan recognition behind the document's automatic recognition.
void InstallRecognitionWizardCommands();

}  // namespace ui
