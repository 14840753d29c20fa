// The recognition wizard's first page, the commands that work face by face: faces picked in the
// 3D view (through holes, blind holes, the features of a face's inner contours) and the search of
// complete cuts over the end faces of the solid; and the older parameters dialog it opens.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_join.h"
#include "document/doc_observer.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "recognition/contours.h"
#include "recognition/end_cuts.h"
#include "recognition/feature_machinings.h"
#include "recognition/holes.h"
#include "ui/recognition_params_dlg.h"
#include "ui/recognition_wizard.h"
#include "ui/recognition_wizard_pick.h"
#include "ui/recognition_wizard_widgets.h"

namespace ui {

using wizard_detail::CountLine;
using wizard_detail::Text;

namespace {

bool IsFacePick(int mode) {
  return mode == CFeatureRecognitionWizard::kPickThroughHoles || mode == CFeatureRecognitionWizard::kPickInnerContours ||
         mode == CFeatureRecognitionWizard::kPickBlindHoles;
}

// Asks for the keyboard's state now, not the state at the last event Qt delivered.
bool ShiftDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

// What the discharged cuts took back of the run's new machinings.
int DeleteDischarged(recognition::RecognitionRun& run) {
  if (!run.dischargeCuts || !run.dischargeCuts->IsValid()) return 0;
  return run.dischargeCuts->DeleteDischargedCuts({}, nullptr, nullptr);
}

// Repaints at once because the search that often follows blocks the event loop, and a normal
// update would show only after it.
void Red(QLabel* status, const char* key) {
  status->setStyleSheet("color: red");
  status->setText(Text(key));
  status->repaint();
}

}  // namespace

// Shows the shape label only when the setting is 1; any other value, or no runtime data, gives the
// standard label.
void CFeatureRecognitionWizard::RelabelEdgeToShape() {
  edgeToShape_->setText(Text(cpdata && cpdata->CadImportSettings.ShpCreationEnable == 1 ? "IDS_EDGE_TO_SHAPE"
                                                                                        : "IDS_EDGE_TO_STANDARD"));
}

void CFeatureRecognitionWizard::OpenParameters() {
  // The run's options are replaced below, which must not happen in the middle of a search or an
  // open pick.
  if (mode_ != kIdle) return;
  // The searches that follow use what the user stored.
  if (OpenOlderRecognitionParams(this)) run_.options = recognition::RunOptions::FromRuntimeData();
  // The dialog may have switched shape creation.
  RelabelEdgeToShape();
}

// Opens a pick that lasts until EndFacePick, with Next disabled meanwhile. Calling it during
// another face pick just switches the mode.
void CFeatureRecognitionWizard::PickFaces(PageMode mode) {
  if (!PieceAlive() || searching_ || !IsFacePick(mode)) return;
  mode_ = mode;
  next_->setEnabled(false);
  Red(status_, mode == kPickInnerContours ? "IDS_SELECT_FACE" : mode == kPickThroughHoles ? "IDS_MAN_HOLE" : "IDS_BLIND_MAN_HOLE");
  facePick_->Start(4);
}

void CFeatureRecognitionWizard::EndFacePick() {
  if (!IsFacePick(mode_)) return;
  Red(status_, "IDS_FINISHED");
  mode_ = kIdle;
  facePick_->End();
  next_->setEnabled(true);
}

// Sends picks on the results page to ResultsPick. During a face pick, wParam 4 runs the
// recognition on the picked face; any other value ends the pick without recognising anything. Both
// ways then refresh the found list and the views.
void CFeatureRecognitionWizard::OnViewPick(int wParam, intptr_t) {
  if (Page() == kResultsPage && mode_ == kIdle) {
    ResultsPick(wParam);
    return;
  }
  if (!IsFacePick(mode_) || !PieceAlive()) return;
  // Read before the recognition runs, so letting go of Shift during a slow search does not close
  // the pick.
  const bool shift = ShiftDown();
  if (wParam == 4) {
    BeginStep();
    Red(status_, "IDS_SEARCHING_FEATURES");
    resultText_.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TopoDS_Shape picked = WizardPagePick::FirstPicked(TopAbs_FACE);
    std::string text;
    if (!picked.IsNull()) {
      const TopoDS_Face face = TopoDS::Face(picked);
      try {
        if (mode_ == kPickInnerContours) {
          recognition::RecognizeInnerContoursOfFace(run_, run_.edgeFaceMap, face, text);
        } else if (std::unique_ptr<recognition::RecognisedFeature> f = recognition::RecognizeHoles(run_, face)) {
          // Both hole modes recognise the face in the same way; only the origin passed on tells a
          // through hole from a blind one.
          const int origin = mode_ == kPickThroughHoles ? recognition::kOriginManualHole : recognition::kOriginBlindHole;
          const int r = recognition::CreateFeatureMachinings(run_, origin, *f);
          text += "\r\n" + recognition::FormatFeatureResult(r, f->Kind);
        }
      } catch (const Standard_Failure& e) {
        // A face the kernel cannot handle gives nothing; the wizard goes on.
        DebugTrace(std::string("IDS_SELECT_FACE: ") + (e.GetMessageString() ? e.GetMessageString() : ""));
      }
    }
    // Comes before EndStep, so machinings created and taken back within one pick do not count as a
    // change.
    if (DeleteDischarged(run_) > 0) doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
    QApplication::restoreOverrideCursor();
    resultText_ = text;
    EndStep();
  }
  // Shift held keeps the pick open for the next face.
  if (wParam != 4 || !shift) EndFacePick();
  CollectFound();
  result_->setPlainText(QString::fromStdString(CountLine(found_.size()) + resultText_));
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  TellWarnings();
}

// Goes through the solid's faces one by one and builds blade cuts on those accepted as head or
// tail faces. Without a blade tool it returns before BeginStep, so neither the found list nor the
// history is touched.
void CFeatureRecognitionWizard::SearchCompleteCuts() {
  if (!PieceAlive() || mode_ != kIdle) return;
  if (!recognition::FirstBladeTool(run_)) {
    platform::Ui().MessageBox(GetMessageText("IDS_BLADE_TOOL_NOT_FOUND"), "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  BeginStep();
  Red(status_, "IDS_SEARCHING_COMPLETE_CUTS");
  result_->setPlainText(" ");
  progress_->setRange(0, 40);
  progress_->setValue(0);
  mode_ = kCompleteCutSearch;
  // The processEvents call in the loop lets the user press buttons during the search. These flags
  // make commands such as PickFaces, JoinFound and StepFound refuse until it ends.
  searching_ = true;
  stopRequested_ = false;
  next_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool cancelled = false;
  // OpenCASCADE's indexed maps count from 1, so the last face is at Extent() itself.
  for (int i = 1; i <= run_.faces.Extent(); ++i) {
    if (stopRequested_) {
      cancelled = true;
      break;
    }
    // The bar's own step: round and round over the faces.
    progress_->setValue(progress_->value() >= 40 ? 1 : progress_->value() + 1);
    // The try is inside the loop so that one face the kernel fails on is traced and the search
    // goes on with the next.
    try {
      const TopoDS_Face face = TopoDS::Face(run_.faces(i));
      gp_Dir out(1, 0, 0);
      if (recognition::CheckHeadTailFace(nullptr, run_, run_.solid, face, out, nullptr) &&
          recognition::BuildBladeCuts(run_, face, out, nullptr, nullptr)) {
        CollectFound();
        result_->setPlainText(QString::fromStdString(CountLine(found_.size()) + resultText_));
      }
    } catch (const Standard_Failure& e) {
      DebugTrace(std::string("IDS_COMPLETE_CUTS: face ") + std::to_string(i) + ": " +
                 (e.GetMessageString() ? e.GetMessageString() : ""));
    }
    QCoreApplication::processEvents();
  }
  QApplication::restoreOverrideCursor();
  searching_ = false;
  mode_ = kIdle;
  status_->setText(Text(cancelled ? "IDS_RICERCA_ANNULLATA" : "IDS_RICERCA_TERMINATA"));
  progress_->setValue(cancelled ? 0 : 40);
  next_->setEnabled(true);
  // Also reached after a stop: the cuts found until then stay and are undone together as one step.
  EndStep();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  TellWarnings();
}

}  // namespace ui

namespace ui {

// Copies the found machinings and leaves the originals in place. A staged record copied here still
// points to the original; PutFound sets it to the copy when the state returns.
FoundState CFeatureRecognitionWizard::CopyFound() {
  CollectFound();
  FoundState state;
  for (size_t i = 0; i < found_.size(); ++i) {
    const QCut* c = found_[i];
    FoundEntry e;
    // The copy is the same machining: same piece, same references, same id.
    e.cut = std::make_unique<QCut>(bar_, *c, CutCopy::Undo);
    e.cut->id = c->id;
    e.reference = references_[i];
    for (const auto& s : run_.staged)
      if (s.cut == c) e.staged = s;
    state.push_back(std::move(e));
  }
  return state;
}

// Moves the machinings themselves into the state, unlike CopyFound. Each one goes through Forget
// before its entry takes ownership, and found_ and references_ end up empty, ready for PutFound.
FoundState CFeatureRecognitionWizard::TakeFound() {
  CollectFound();
  FoundState state;
  for (size_t i = 0; i < found_.size(); ++i) {
    QCut* c = found_[i];
    FoundEntry e;
    e.reference = references_[i];
    for (const auto& s : run_.staged)
      if (s.cut == c) e.staged = s;
    Forget(c);
    e.cut.reset(c);
    state.push_back(std::move(e));
  }
  found_.clear();
  references_.clear();
  return state;
}

// Hands ownership back to the piece's recognised list. It appends to found_ and references_ in
// step, so both must be empty beforehand, as TakeFound leaves them.
void CFeatureRecognitionWizard::PutFound(FoundState state) {
  for (FoundEntry& e : state) {
    QCut* c = e.cut.release();
    bar_->cuts2.push_back(c);
    if (e.staged) {
      e.staged->cut = c;
      run_.staged.push_back(*e.staged);
    }
    found_.push_back(c);
    references_.push_back(e.reference);
  }
}

void CFeatureRecognitionWizard::BeginStep() {
  // If the piece is gone, stepBefore_ stays empty and the matching EndStep does nothing.
  stepBefore_.reset();
  if (!PieceAlive()) return;
  stepBefore_ = CopyFound();
  stepFound_ = found_;
}

void CFeatureRecognitionWizard::EndStep(bool changedInPlace) {
  if (!stepBefore_ || !PieceAlive()) return;
  CollectFound();
  // The lists are compared by pointer, which shows machinings added or removed: two before and
  // three after make a step. One altered in place keeps its address, so the caller has to pass
  // changedInPlace. Without a change nothing is pushed and the redo steps survive.
  if (changedInPlace || found_ != stepFound_)
    history_.Push(std::move(*stepBefore_), static_cast<size_t>(std::max(1, doc_.settings.undoLevels)));
  stepBefore_.reset();
  stepFound_.clear();
}

void CFeatureRecognitionWizard::ShowFoundState() {
  result_->setPlainText(QString::fromStdString(CountLine(found_.size()) + resultText_));
  if (Page() == kResultsPage) FillGrid();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatureRecognitionWizard::UndoFound() { StepFound(false); }

void CFeatureRecognitionWizard::RedoFound() { StepFound(true); }

// Takes the current machinings out, exchanges them for the stored state and puts that in. With A
// and B found and a copy of A on the undo stack, Undo moves A and B to the redo stack and the copy
// of A becomes the found one. It has the same id but another address, so older pointers to A must
// not be used to look it up.
void CFeatureRecognitionWizard::StepFound(bool redo) {
  if (mode_ != kIdle || searching_ || !PieceAlive() || !(redo ? history_.CanRedo() : history_.CanUndo())) return;
  DebugTrace(redo ? "REDO" : "UNDO");
  FoundState state = TakeFound();
  if (redo)
    history_.Redo(state);
  else
    history_.Undo(state);
  PutFound(std::move(state));
  ShowFoundState();
}

void CFeatureRecognitionWizard::JoinFound() {
  if (mode_ != kIdle || searching_ || !PieceAlive()) return;
  CollectFound();
  const bool drillings = std::all_of(found_.begin(), found_.end(), [](const QCut* c) { return c->Lav.kind == 1; });
  // Three drillings, or two with a pocket among them, skip the join without a message and just
  // refresh the display. The size test also excludes an empty list, for which all_of gives true.
  if ((found_.size() == 2 || found_.size() == 4) && drillings) {
    BeginStep();
    const std::vector<CyberSpace*> holes(found_.begin(), found_.end());
    QCut* joined = nullptr;
    if (document::JoinHoles(holes, document::JoinTolerancesOf(doc_), bar_->cuts2, &joined) == 0) {
      // The holes went into the joined machining.
      for (CyberSpace* h : holes) {
        Forget(static_cast<QCut*>(h));
        delete h;
      }
      EndStep();
    } else {
      // The join failed, so the copy is dropped and no step enters the history.
      stepBefore_.reset();
      platform::Ui().MessageBox(GetMessageText("IDS_UNION_NOT_POSSIBLE"), "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
    }
  }
  CollectFound();
  ShowFoundState();
}

}  // namespace ui
