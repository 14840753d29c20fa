/*
 * Runs a modeless dialog that searches the document's current piece for features and lets the user
 * keep or discard the machinings found. The constructor snapshots the piece's cuts2 and objects,
 * and whatever is there later but not in the snapshots counts as the wizard's own. Finish takes an
 * undo step and moves those machinings into the piece's cuts, tied to reference guides where
 * chosen; Cancel deletes them and puts the piece's marks back. Both end in Close, which undoes
 * what the constructor set on the document. The hole search processes events while it runs, so
 * mode_, searching_ and ended_ decide which clicks and keys may act.
 */
#include "ui/recognition_wizard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_observer.h"
#include "document/doc_recognition.h"
#include "document/doc_services.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "recognition/aligned_holes.h"
#include "recognition/feature_machinings.h"
#include "recognition/holes.h"
#include "platform/ui_service.h"
#include "ui/recognition_params_dlg.h"
#include "ui/recognition_tools_dlg.h"
#include "ui/recognition_wizard_found_view.h"
#include "ui/recognition_wizard_page3.h"
#include "ui/recognition_wizard_page4.h"
#include "ui/recognition_wizard_pick.h"
#include "ui/recognition_wizard_widgets.h"
#include "ui/section_test_dlg.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

constexpr int kWizardCommand = 32895, kParamsCommand = 32977, kToolsCommand = 32976;
constexpr char kPositionSection[] = "DLGPOS_FEATURERECOGNITION";
// Default handed to the INI reads, so a coordinate that was never stored can be told from a stored
// 0 or a negative one.
constexpr int kNoPosition = -999999;

// A QPointer turns null by itself when the dialog is deleted along with its parent, so the test in
// OpenRecognitionWizard never sees a dangling pointer.
QPointer<CFeatureRecognitionWizard> g_open;

// The static inside the function is built on first use, so the hook can be set or read at any
// point of start-up. It is empty until SetRecognitionWizardView fills it.
std::function<view3d::CCAMOpenCascadeView*()>& ViewSourceHook() {
  static std::function<view3d::CCAMOpenCascadeView*()> hook;
  return hook;
}

std::string IniPath() { return cpdata ? cpdata->IniPath : std::string(); }

// The guide of the piece named `name`, or a new one at `x` along the bar.
QRLine* Guide(QBar& bar, const std::string& name, double x) {
  // A guide found by name is returned where it stands; x serves a new one only. The new guide goes
  // into the bar's object list, where Commit's undo step must not yet see it.
  for (CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->name == name) return static_cast<QRLine*>(o);
  auto* line = new QRLine(&bar);
  line->kind = 2;
  line->position.start.offset = x;
  line->name = name;
  bar.objects.push_back(line);
  return line;
}

// The "RECOG_REF_X" guide at x, or a new one numbered after those there are.
QRLine* GuideAtX(QBar& bar, double x) {
  // Offsets are compared exactly. With RECOG_REF_X1 at 100 and RECOG_REF_X2 at 250, x = 250
  // returns the second, while x = 400 runs through both, leaves count at 2 and asks for
  // RECOG_REF_X3.
  int count = 0;
  for (CyberSpace* o : bar.objects) {
    if (o->GetType() != OT_QRLINE) continue;
    auto* line = static_cast<QRLine*>(o);
    if (line->name.rfind("RECOG_REF_X", 0) != 0) continue;
    ++count;
    if (line->position.start.offset == x) return line;
  }
  return Guide(bar, "RECOG_REF_X" + std::to_string(count + 1), x);
}

}  // namespace

namespace wizard_detail {

// The hook wins over the search through the top-level windows, and the result may be null. The
// pages receive this function rather than a view, so they can look the view up when they need it.
view3d::CCAMOpenCascadeView* WizardView() {
  if (ViewSourceHook()) return ViewSourceHook()();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* view = w->findChild<view3d::CCAMOpenCascadeView*>()) return view;
  return nullptr;
}

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

QPushButton* Button(QWidget* parent, const char* name, const char* key) {
  auto* b = new QPushButton(Text(key), parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  b->setAutoDefault(false);
  return b;
}

// "IDS_FOUND_N_FEATURES" with its count put where the text has "%d" (the text is not a format:
// message files are edited by hand), or "IDS_NO_NEW_FEATURES".
std::string CountLine(size_t count) {
  // With a count of 3, "Found %d holes" becomes "Found 3 holes", and a text without "%d" gets " 3"
  // appended, so the number is shown either way.
  if (count == 0) return GetMessageText("IDS_NO_NEW_FEATURES");
  std::string text = GetMessageText("IDS_FOUND_N_FEATURES");
  const size_t at = text.find("%d");
  if (at == std::string::npos) return text + " " + std::to_string(count);
  return text.replace(at, 2, std::to_string(count));
}

}  // namespace wizard_detail

using namespace wizard_detail;

CFeatureRecognitionWizard::CFeatureRecognitionWizard(CCAMDoc& doc, QWidget* parent)
    : QDialog(parent, Qt::Tool), doc_(doc), bar_(doc.m_currentBar) {
  setObjectName("FeatureRecognitionWizard");
  setWindowTitle(Text("IDS_WIZARD_RICONOSCIMENTO"));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  // The order of the addWidget calls gives the stack indices that Page() returns and that are
  // compared with the page constants; moving a page here changes what those constants mean.
  pages_->addWidget(BuildPage1());
  pages_->addWidget(BuildPage2());
  page3_ = new CFeatRecogPage3(doc_, run_, &WizardView, this);
  // Page 3 creates its machinings between these two callbacks, so BeginStep and EndStep stay
  // paired just as they are around a search.
  page3_->beforeAccept = [this] { BeginStep(); };
  page3_->onCreated = [this] {
    EndStep();
    ShowResult(std::string());
  };
  pages_->addWidget(page3_);
  page4_ = new CFeatRecogPage4(doc_, run_, &WizardView, this);
  // Objects reported here join the snapshot: reject then leaves them in the piece, and Commit
  // leaves them in the state kept for undo.
  page4_->keepObject = [this](CyberSpace* o) {
    if (o) objectsBefore_.push_back(o);
  };
  // True means that nothing is pending any more, either because there was nothing or because the
  // user agreed and the machinings were deleted. On false they are all still there.
  page4_->discardPending = [this] {
    CollectFound();
    if (found_.empty()) return true;
    if (platform::Ui().MessageBox(GetMessageText("IDS_DISCARD_RECOGNISED_MACHININGS"), "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return false;
    DropFound();
    return true;
  };
  page4_->enableFinish = [this] { finish_->setEnabled(true); };
  page4_->pieceMoved = [this] { PrepareRun(); };
  pages_->addWidget(page4_);
  layout->addWidget(pages_);
  auto* buttons = new QHBoxLayout;
  back_ = new QPushButton("<<", this);
  back_->setObjectName("Back");
  next_ = new QPushButton(">>", this);
  next_->setObjectName("Next");
  finish_ = Button(this, "Finish", "IDS_FINE_WIZARD");
  cancel_ = Button(this, "Cancel", "IDS_ANNULLA");
  for (QPushButton* b : {back_, next_, finish_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, &CFeatureRecognitionWizard::PressBack);
  connect(next_, &QPushButton::clicked, this, &CFeatureRecognitionWizard::PressNext);
  connect(finish_, &QPushButton::clicked, this, &CFeatureRecognitionWizard::PressFinish);
  connect(cancel_, &QPushButton::clicked, this, &CFeatureRecognitionWizard::reject);

  // The snapshots are taken before the run is prepared, so that all that recognition adds or marks
  // stands out against them. They hold pointers, not copies of the cuts and objects.
  if (bar_) {
    before_ = bar_->cuts2;
    objectsBefore_ = bar_->objects;
    marksBefore_ = {bar_->autoProcessingState, bar_->docStateShort, bar_->docState[0], bar_->markedFaceKinds};
    PrepareRun();
  }
  facePick_ = std::make_unique<WizardPagePick>(doc_, *this, &WizardView);
  foundView_ = std::make_unique<WizardFoundView>(&WizardView);
  // Close takes back these three settings. While modelessWizard is set, OpenRecognitionWizard
  // refuses a second wizard and the ribbon command is disabled.
  doc_.AddObserver(this);
  doc_.SetFunction(FUNCTION_WIZ_RECOG);
  doc_.app.modelessWizard = true;

  const int x = platform::IniReadInt(IniPath(), kPositionSection, "HORIZ_POS", kNoPosition);
  const int y = platform::IniReadInt(IniPath(), kPositionSection, "VERT_POS", kNoPosition);
  // One missing coordinate is enough to fall back to (300, 200) for both. The place is remembered
  // so that StorePosition can tell whether the user moved the window.
  placed_ = (x == kNoPosition || y == kNoPosition) ? QPoint(300, 200) : QPoint(x, y);
  move(placed_);
  ShowPage(0);
}

// Covers a wizard that is deleted with its parent window without having passed through Close.
CFeatureRecognitionWizard::~CFeatureRecognitionWizard() { doc_.RemoveObserver(this); }

void CFeatureRecognitionWizard::PrepareRun() {
  // Page 4 calls this again after moving the piece, so the piece may have left the document since
  // the wizard opened.
  if (!PieceAlive()) return;
  // The discharged cuts hold the solid they were made with: a moved piece needs new ones.
  run_.dischargeCuts.reset();
  run_.PrepareRecognition(bar_, document::PieceSolid(doc_, *bar_), 1, &doc_.m_tools);
  // The warnings about the machine and its tools are told once per document, as the
  // document's recognition commands tell them.
  run_.documentWarnings = &doc_.m_recognitionWarningsShown;
}

QWidget* CFeatureRecognitionWizard::BuildPage1() {
  auto* page = new QWidget(this);
  page->setObjectName("Page1");
  auto* l = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  auto* search = new QGridLayout;
  QPushButton* inner = Button(page, "FeatInSup", "IDS_FEAT_IN_SUP");
  QPushButton* holes = Button(page, "HolesAuto", "IDS_HOLES_AUTO");
  QPushButton* manHole = Button(page, "ManHole", "IDS_MAN_HOLE");
  QPushButton* blindHole = Button(page, "BlindManHole", "IDS_BLIND_MAN_HOLE");
  QPushButton* completeCuts = Button(page, "CompleteCuts", "IDS_COMPLETE_CUTS");
  search->addWidget(inner, 0, 0);
  search->addWidget(holes, 0, 1);
  search->addWidget(manHole, 1, 0);
  search->addWidget(blindHole, 1, 1);
  search->addWidget(completeCuts, 2, 0);
  auto* searchBox = new QGroupBox(Text("IDS_SEARCH"), page);
  searchBox->setLayout(search);
  l->addWidget(searchBox);
  connect(inner, &QPushButton::clicked, this, [this] { PickFaces(kPickInnerContours); });
  connect(manHole, &QPushButton::clicked, this, [this] { PickFaces(kPickThroughHoles); });
  connect(blindHole, &QPushButton::clicked, this, [this] { PickFaces(kPickBlindHoles); });
  connect(completeCuts, &QPushButton::clicked, this, &CFeatureRecognitionWizard::SearchCompleteCuts);
  QPushButton* all = Button(page, "AutoRecognition", "RIB_GALVORN_WIZARD_AUTO");
  QPushButton* params = Button(page, "RecogParams", "IDS_RECOG_PARAMS");
  QPushButton* tools = Button(page, "RecogTools", "IDS_RECOG_TOOLS");
  auto* alternative = new QGroupBox(Text("IDS_ALTERNATIVE_AUTO_RECOGNITION"), page);
  alternative->setLayout(row);
  for (QPushButton* b : {params, all}) row->addWidget(b);
  connect(tools, &QPushButton::clicked, this, [this] {
    // A running search or pick uses the tool lists, so they must not be rebuilt under it.
    if (mode_ != kIdle) return;
    OpenRecognitionTools(&doc_.m_tools, this);
    // The lists follow what the user changed.
    recognition::BuildRecognitionToolLists(run_.toolLists, run_.tools);
  });
  l->addWidget(alternative);
  auto* more = new QHBoxLayout;
  edgeToShape_ = new QPushButton(page);
  edgeToShape_->setObjectName("EdgeToShape");
  QPushButton* test = new QPushButton("TEST", page);
  test->setObjectName("Test");
  for (QPushButton* b : {edgeToShape_, tools, test}) {
    b->setAutoDefault(false);
    more->addWidget(b);
  }
  l->addLayout(more);
  connect(edgeToShape_, &QPushButton::clicked, this, [this] { GoToPage(kContourPage); });
  connect(test, &QPushButton::clicked, this,
          [this] { OpenSectionTestDialog(doc_, WizardView(), this, &run_, &run_.edgeFaceMap); });
  connect(holes, &QPushButton::clicked, this, &CFeatureRecognitionWizard::SearchHoles);
  connect(all, &QPushButton::clicked, this, &CFeatureRecognitionWizard::RunAutomaticRecognition);
  connect(params, &QPushButton::clicked, this, &CFeatureRecognitionWizard::OpenParameters);
  RelabelEdgeToShape();
  status_ = new QLabel(page);
  status_->setObjectName("Status");
  status_->setAlignment(Qt::AlignCenter);
  result_ = new QPlainTextEdit(page);
  result_->setObjectName("Result");
  result_->setReadOnly(true);
  progress_ = new QProgressBar(page);
  progress_->setObjectName("Progress");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  l->addWidget(status_);
  l->addWidget(result_);
  l->addWidget(progress_);
  return page;
}

int CFeatureRecognitionWizard::Page() const { return pages_->currentIndex(); }

void CFeatureRecognitionWizard::ShowPage(int page) {
  // The results page is left before the stack switches, and the new page is activated after it, so
  // each of these calls runs while its own page is the current one.
  if (Page() == kResultsPage && page != kResultsPage) LeaveResults();
  pages_->setCurrentIndex(page);
  back_->setEnabled(page > 0);
  next_->setVisible(page == kSearchPage || page == kContourPage || page == kResultsPage);
  // Also called with a mode active, so the button follows mode_ rather than being switched on
  // outright.
  next_->setEnabled(mode_ == kIdle);
  finish_->setVisible(page == kResultsPage || page == kDeveloperPage);
  // The developer page finishes once it generated its moves.
  finish_->setEnabled(page == kResultsPage);
  if (page == kResultsPage) ActivateResults();
  if (page == kContourPage) page3_->Activate();
  if (page == kDeveloperPage) page4_->Activate();
}

void CFeatureRecognitionWizard::GoToPage(int page) {
  if (mode_ != kIdle || Page() != kSearchPage || !PieceAlive()) return;
  ShowPage(page);
}

// Rebuilds found_ from the piece while keeping the reference already chosen for each machining. If
// found_ held A and B with kMin and kMax, and B has gone while C is new, the result is A and C
// with kMin and kNone. The two vectors must keep the same length and order, as Commit reads them
// by a common index.
void CFeatureRecognitionWizard::CollectFound() {
  std::vector<QCut*> found;
  std::vector<int> refs;
  for (QCut* c : NewCuts()) {
    const auto at = std::find(found_.begin(), found_.end(), c);
    found.push_back(c);
    refs.push_back(at == found_.end() ? kNone : references_[static_cast<size_t>(at - found_.begin())]);
  }
  found_ = std::move(found);
  references_ = std::move(refs);
  ShowFound();
}

std::vector<QCut*> CFeatureRecognitionWizard::NewCuts() const {
  std::vector<QCut*> cuts;
  // With the piece gone the list is empty, and bar_ is not read.
  if (!PieceAlive()) return cuts;
  for (QCut* c : bar_->cuts2)
    if (std::find(before_.begin(), before_.end(), c) == before_.end()) cuts.push_back(c);
  return cuts;
}

void CFeatureRecognitionWizard::TellWarnings() {
  const std::vector<std::string>& warnings = run_.Warnings();
  // warningsTold_ is the index of the first warning not yet shown. With 2 told and 5 in the list,
  // the box shows the third to the fifth and the index becomes 5.
  if (warningsTold_ >= warnings.size()) return;
  std::string text;
  for (size_t i = warningsTold_; i < warnings.size(); ++i)
    text += (text.empty() ? "" : "\r\n") + GetMessageText(warnings[i]);
  // Advanced before the box opens, so a call made while it is up does not repeat the same lines.
  warningsTold_ = warnings.size();
  platform::Ui().MessageBox(text, GetMessageText("IDS_RECOGNIZING_FEATURES"), platform::MB_OK | platform::MB_ICONINFORMATION);
}

// The count covers all machinings the wizard has now, while resultText_ grows from search to
// search. SearchHoles starts each of its lines with a line break, which keeps the count on a line
// of its own.
void CFeatureRecognitionWizard::ShowResult(const std::string& text) {
  CollectFound();
  resultText_ += text;
  const std::string line = CountLine(found_.size());
  status_->setText(QString::fromStdString(line));
  result_->setPlainText(QString::fromStdString(line + resultText_));
}

bool CFeatureRecognitionWizard::PieceAlive() const {
  // Compares the pointer with the document's list and never reads through it, so the test also
  // works after the piece was deleted.
  return bar_ && std::find(doc_.m_vBar.begin(), doc_.m_vBar.end(), bar_) != doc_.m_vBar.end();
}

void CFeatureRecognitionWizard::SearchHoles() {
  if (!PieceAlive() || mode_ != kIdle) return;
  BeginStep();
  // The loop below lets events in. searching_ makes Cancel and the close button ask for a stop
  // instead of ending the dialog under the loop, and mode_ turns away the other searches and page
  // changes.
  searching_ = true;
  mode_ = kHoleSearch;
  // Escape sets this flag even when nothing is running, so an old request has to be cleared before
  // the loop reads it.
  stopRequested_ = false;
  next_->setEnabled(false);
  status_->setText(Text("IDS_SEARCHING_FEATURES"));
  status_->setStyleSheet("color: red");
  progress_->setRange(0, 10);
  std::string text;
  bool cancelled = false;
  int position = 0;
  // Open CASCADE's indexed maps count from 1, so Extent() itself is a valid index.
  for (int i = 1; i <= run_.faces.Extent(); ++i) {
    // Tested between faces, so the face in hand is always finished. Machinings made before the
    // stop stay in the piece; the joining and the result text are skipped.
    if (stopRequested_) {
      cancelled = true;
      break;
    }
    progress_->setValue(position);
    // The bar shows activity, not a share of the work: it goes from 0 to 9, then repeats 1 to 9.
    // The value 10 is kept for a search that ran to its end.
    position = position >= 9 ? 1 : position + 1;
    try {
      std::unique_ptr<recognition::RecognisedFeature> f = recognition::RecognizeHoles(run_, TopoDS::Face(run_.faces(i)));
      if (f) {
        const int r = recognition::CreateFeatureMachinings(run_, recognition::kOriginAutoHole, *f);
        // Stays 0 when there are no valid discharge cuts, and the result line is then written. If
        // at least one cut was deleted as discharged, this face gets no line.
        int removed = 0;
        if (run_.dischargeCuts && run_.dischargeCuts->IsValid())
          removed = run_.dischargeCuts->DeleteDischargedCuts({}, nullptr, nullptr);
        if (removed < 1) text += "\r\n" + recognition::FormatFeatureResult(r, f->Kind);
      }
    } catch (const Standard_Failure& e) {
      // A face the kernel cannot handle is passed over; the search goes on.
      DebugTrace(std::string("IDS_HOLES_AUTO: face ") + std::to_string(i) + ": " +
                 (e.GetMessageString() ? e.GetMessageString() : ""));
    }
    // The window stays alive; the document is held in the wizard's mode meanwhile.
    QCoreApplication::processEvents();
  }
  searching_ = false;
  mode_ = kIdle;
  status_->setStyleSheet(QString());
  if (cancelled) {
    status_->setText(Text("IDS_RICERCA_ANNULLATA"));
    progress_->setValue(0);
  } else {
    // Joining needs the holes of all faces, so it waits for the end of the loop, and it comes
    // before ShowResult so that the count is that of the joined holes.
    if (run_.options.recog.AutoRecogAlignedholesJoin) recognition::JoinAlignedHoles(run_, 0, 1);
    progress_->setValue(10);
    ShowResult(text);
  }
  EndStep();
  next_->setEnabled(true);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  TellWarnings();
}

void CFeatureRecognitionWizard::RunAutomaticRecognition() {
  if (!PieceAlive() || mode_ != kIdle) return;
  BeginStep();
  // Keeps reject and closeEvent from ending the wizard while the run is at work.
  searching_ = true;
  std::string text;
  run_.AutomaticFeatureRecognition(0, 0, &text);
  searching_ = false;
  EndStep();
  for (const std::string& line : run_.Log()) DebugTrace(line);
  if (run_.Outcome().failed) status_->setText(QString::fromStdString(GetMessageText(run_.Outcome().message)));
  ShowResult(text);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  TellWarnings();
}

// Takes the cut out of the staged list, the piece and the selection without deleting it. The
// caller then owns it: Commit puts it into the piece's cuts, DropFound deletes it. bar_ must still
// be in the document.
void CFeatureRecognitionWizard::Forget(QCut* cut) {
  auto& staged = run_.staged;
  staged.erase(std::remove_if(staged.begin(), staged.end(), [cut](const auto& s) { return s.cut == cut; }), staged.end());
  auto& list = bar_->cuts2;
  list.erase(std::remove(list.begin(), list.end(), cut), list.end());
  auto& sel = doc_.m_selection;
  sel.erase(std::remove(sel.begin(), sel.end(), static_cast<CyberSpace*>(cut)), sel.end());
  // The selected object falls back to the first one still selected, or to null, so it never points
  // to a cut that is about to go.
  if (doc_.m_pSelectedObject == cut) doc_.m_pSelectedObject = sel.empty() ? nullptr : sel.front();
}

void CFeatureRecognitionWizard::PressNext() {
  // A search or a face pick holds the page.
  if (mode_ != kIdle) return;
  // The way forward is search, results, developer page. The contour page is a side branch that
  // returns to the search page, and only if its Leave agrees.
  if (Page() == kSearchPage) ShowPage(kResultsPage);
  else if (Page() == kResultsPage) ShowPage(kDeveloperPage);
  else if (Page() == kContourPage && page3_->Leave()) ShowPage(kSearchPage);
}

void CFeatureRecognitionWizard::PressBack() {
  if (Page() == kContourPage && !page3_->Leave()) return;
  if (Page() == kDeveloperPage) page4_->Abort();
  // Goes straight to the search page from wherever it is, not to the page before.
  if (Page() > 0) ShowPage(kSearchPage);
}

void CFeatureRecognitionWizard::Commit() {
  CollectFound();
  // Steps in order: take the wizard's cuts and points out, store the undo step, put the points
  // back, make the guides, then add the cuts. Guides or cuts added before PushUndo would survive
  // an undo.
  const double guideX = platform::ParseReal(guideX_->text().toStdString());
  // The undo step holds the piece as it was before the wizard's machinings.
  for (QCut* c : found_) Forget(c);
  if (!found_.empty()) {
    // Nor the points that its machinings brought along: undone, the piece is as it was.
    auto& objects = bar_->objects;
    // Each object is kept with its index so that it can return to the same place. From {P, a, Q,
    // b} with a and b new, the pairs are (1, a) and (3, b).
    std::vector<std::pair<size_t, CyberSpace*>> added;
    for (size_t i = 0; i < objects.size(); ++i)
      if (std::find(objectsBefore_.begin(), objectsBefore_.end(), objects[i]) == objectsBefore_.end())
        added.emplace_back(i, objects[i]);
    // Erased from the back, so the smaller indices stay valid: 3 goes, then 1, leaving {P, Q}. The
    // insertion after the undo step runs forward, a at 1 and then b at 3, which restores the
    // original order.
    for (auto it = added.rbegin(); it != added.rend(); ++it) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(it->first));
    doc_.PushUndo("GalvornWizardAutoRecog");
    for (const auto& [at, o] : added) objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), o);
  }
  // Indexed by the reference value. The loop reads guides[r] before it tests for kNone, so every
  // reference value, kNone included, must lie between 0 and 3. A guide is made once, and only for
  // a reference that some machining uses.
  QRLine* guides[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int r : references_) {
    if (guides[r] || r == kNone) continue;
    guides[r] = r == kMin ? Guide(*bar_, "RECOG_REF_MIN", 0)
              : r == kMax ? Guide(*bar_, "RECOG_REF_MAX", bar_->length)
                          : GuideAtX(*bar_, guideX);
  }
  for (size_t i = 0; i < found_.size(); ++i) {
    QCut* c = found_[i];
    const int r = references_[i];
    if (r != kNone) {
      // The start offset becomes a distance from the chosen origin. On a piece 6000 long, a start
      // at 5800 becomes -200 with kMax and stays 5800 with kMin.
      const double origin = r == kMin ? 0 : r == kMax ? bar_->length : guideX;
      c->position.start.SetReference(guides[r]);
      c->position.endV.SetReference(guides[r]);
      c->position.start.offset -= origin;
    }
    bar_->cuts.push_back(c);
    // Compiled last, when the cut has its final references and offset.
    doc_.m_shapes.CompileCut(*c);
  }
  run_.staged.clear();
  // Finishing with nothing found leaves the document unmodified; no undo step was stored either.
  if (!found_.empty()) doc_.SetModifiedFlag(true);
  found_.clear();
  references_.clear();
}

void CFeatureRecognitionWizard::PressFinish() {
  // The button's own state is tested too, so a direct call obeys the same limits as a click.
  if (ended_ || searching_ || finish_->isHidden() || !finish_->isEnabled()) return;
  // Set before anything else, so that a reject or a second Finish arriving during the work does
  // nothing.
  ended_ = true;
  // A piece that left the document took its recognised machinings with it.
  if (PieceAlive()) Commit();
  Close();
}

void CFeatureRecognitionWizard::reject() {
  if (ended_) return;
  // The first Cancel during a search merely stops it; the wizard stays open and a further Cancel
  // closes it.
  if (searching_) {
    stopRequested_ = true;
    return;
  }
  ended_ = true;
  page4_->SaveStepsAndOffset();
  // The machinings and the points that the wizard's searches made go; the piece is as it was.
  if (PieceAlive()) {
    // The cuts go before the points, so no cut of the wizard is left when the objects that came
    // with it are deleted below.
    DropFound();
    bar_->autoProcessingState = marksBefore_.autoProcessingState;
    bar_->docStateShort = marksBefore_.docStateShort;
    bar_->docState[0] = marksBefore_.rulesApplied;
    bar_->markedFaceKinds = marksBefore_.markedFaceKinds;
    // Deletes the objects missing from the snapshot. The iterator moves on by itself or through
    // the value erase returns, never both.
    for (auto it = bar_->objects.begin(); it != bar_->objects.end();) {
      if (std::find(objectsBefore_.begin(), objectsBefore_.end(), *it) != objectsBefore_.end()) {
        ++it;
        continue;
      }
      delete *it;
      it = bar_->objects.erase(it);
    }
  }
  Close();
}

void CFeatureRecognitionWizard::DropFound() {
  // Collected afresh, so that machinings made since the last display are deleted too.
  CollectFound();
  for (QCut* c : found_) {
    // Forgotten before the delete, so that none of the lists is left with a dangling pointer.
    Forget(c);
    delete c;
  }
  found_.clear();
  references_.clear();
  run_.staged.clear();
}

void CFeatureRecognitionWizard::keyPressEvent(QKeyEvent* event) {
  // Escape stops a search or a pick and never closes the wizard.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_End) {
    stopRequested_ = true;
    // The range test relies on the pick modes being consecutive values; a new pick mode has to lie
    // between these two.
    if (mode_ >= kPickThroughHoles && mode_ <= kPickBlindHoles) EndFacePick();
    if (Page() == kContourPage) page3_->Abort();
    if (Page() == kDeveloperPage) page4_->Abort();
    // The event ends here, because QDialog's own handler would turn Escape into reject.
    event->accept();
    return;
  }
  // The search page: U joins the drillings found, Ctrl+Z and Ctrl+Y step through the changes.
  if (Page() == kSearchPage) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_U && !ctrl) JoinFound();
    if (event->key() == Qt::Key_Z && ctrl) UndoFound();
    if (event->key() == Qt::Key_Y && ctrl) RedoFound();
  }
  // The results page: Delete drops the selected rows, Ctrl+R turns them over.
  if (Page() == kResultsPage && event->key() == Qt::Key_Delete) DeleteSelectedRows();
  if (Page() == kResultsPage && event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier))
    ReverseSelectedRows();
  // A held key repeats its press; skipping the repeats tells the pages about Shift once.
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
    if (Page() == kContourPage) page3_->ShiftChanged(true);
    if (Page() == kDeveloperPage) page4_->ShiftChanged(true);
  }
  QDialog::keyPressEvent(event);
}

void CFeatureRecognitionWizard::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat also sends releases while the key is still down, and those must not end the pick.
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
    // Releasing Shift ends a face pick that Shift kept open.
    if (mode_ >= kPickThroughHoles && mode_ <= kPickBlindHoles) EndFacePick();
    if (Page() == kContourPage) page3_->ShiftChanged(false);
    if (Page() == kDeveloperPage) page4_->ShiftChanged(false);
  }
  QDialog::keyReleaseEvent(event);
}

void CFeatureRecognitionWizard::closeEvent(QCloseEvent* event) {
  if (searching_) {
    // The window stays until the search has stopped.
    stopRequested_ = true;
    event->ignore();
    return;
  }
  // Closing the window counts as Cancel. reject runs Close, which hides the dialog and schedules
  // its deletion, so the base handler is not needed.
  if (!ended_) {
    reject();
    event->accept();
    return;
  }
  QDialog::closeEvent(event);
}

void CFeatureRecognitionWizard::StorePosition() {
  // Only a place the user gave the window is kept.
  if (pos() == placed_ || IniPath().empty()) return;
  platform::IniWriteString(IniPath(), kPositionSection, "HORIZ_POS", std::to_string(pos().x()));
  platform::IniWriteString(IniPath(), kPositionSection, "VERT_POS", std::to_string(pos().y()));
}

void CFeatureRecognitionWizard::Close() {
  // A pick in progress gives the view its selection back; what the pages show goes while the
  // view is there.
  page3_->Abort();
  page4_->Abort();
  // Must come before mode_ is reset, since mode_ is what tells that a pick is still open.
  if (mode_ != kIdle) facePick_->End();
  mode_ = kIdle;
  StorePosition();
  // Needs to run before foundView_ is released below and while the results page is still current.
  if (Page() == kResultsPage) LeaveResults();
  // Removed before the function and the views change, so notices caused by that no longer reach a
  // wizard that is ending.
  doc_.RemoveObserver(this);
  foundView_.reset();
  doc_.app.modelessWizard = false;
  doc_.SetFunction(FUNCTION_NONE);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  hide();
  // Cleared at once, because the deletion comes later and a new wizard may be opened before it.
  if (g_open == this) g_open = nullptr;
  // Close runs inside a handler of this dialog or of one of its buttons, so the object has to live
  // until control returns to the event loop.
  deleteLater();
}

CFeatureRecognitionWizard* OpenRecognitionWizard(CCAMDoc& doc, QWidget* parent) {
  // Null means that nothing was opened: a wizard is already up, there is no current piece, or, by
  // the next test, the piece has no solid to search.
  if (g_open || doc.app.modelessWizard || !doc.m_currentBar) return nullptr;
  if (document::PieceSolid(doc, *doc.m_currentBar).IsNull()) return nullptr;
  if (!parent) parent = QApplication::activeWindow();
  // The wizard goes with the main window, never outliving the document it works on.
  if (!parent)
    if (view3d::CCAMOpenCascadeView* view = WizardView()) parent = view->window();
  auto* w = new CFeatureRecognitionWizard(doc, parent);
  g_open = w;
  w->show();
  w->raise();
  return w;
}

CFeatureRecognitionWizard* OpenedRecognitionWizard() { return g_open.data(); }

// An empty function brings back the search through the application's windows.
void SetRecognitionWizardView(std::function<view3d::CCAMOpenCascadeView*()> view) { ViewSourceHook() = std::move(view); }

void InstallRecognitionWizardCommands() {
  // The initialiser of a local static runs once, so repeated calls do not add the command rows
  // again.
  static const bool once = [] {
    document::AddCommandRows({
        {kWizardCommand, "RIB_GALVORN_WIZARD", [](CCAMDoc& d) { OpenRecognitionWizard(d); },
         [](const CCAMDoc& d) {
           // Tests the same conditions as OpenRecognitionWizard, and also that no other function
           // is active, so the command is not offered when opening would be refused.
           const bool on = d.m_nFunction == FUNCTION_NONE && d.m_currentBar && !d.app.modelessWizard &&
                           !document::PieceSolid(d, *d.m_currentBar).IsNull();
           return document::CommandState{on, false};
         },
         true},
        // With Shift held the older dialog opens instead.
        {kParamsCommand, "RIB_GALVORN_PARAMETRI",
         [](CCAMDoc&) {
           if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
             OpenOlderRecognitionParams(QApplication::activeWindow());
           else
             OpenRecognitionParams(QApplication::activeWindow());
         },
         [](const CCAMDoc& d) { return document::CommandState{d.m_nFunction == FUNCTION_NONE, false}; }, false},
        {kToolsCommand, "RIB_GALVORN_UTENSILI",
         [](CCAMDoc& d) { OpenRecognitionTools(&d.m_tools, QApplication::activeWindow()); },
         [](const CCAMDoc& d) { return document::CommandState{d.m_nFunction == FUNCTION_NONE, false}; }, false},
    });
    return true;
  }();
  (void)once;
}

}  // namespace ui
