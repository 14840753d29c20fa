/*
 * Places the machining head at one machining and moves it there by buttons or a timed sweep.
 * OpenHeadPositionDialog creates or reuses the dialog held in g_dialog and runs Init, which resets
 * the selectors, fills the encumbrance list and places the head. Buttons and sweep ticks both work
 * on selectors_ and end in Place, which turns them into a tool path point for the simulation host.
 * Closing can start from the window or from CloseHeadPositionDialog; g_dialog and closing_ keep it
 * from running twice.
 */
#include "ui/head_position_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "ui/dialog_position.h"

namespace ui {
namespace {

// Becomes null by itself when Qt deletes the dialog, so deletion on close leaves no dangling
// pointer.
QPointer<CPosDrillDlg> g_dialog;

constexpr char kPositionSection[] = "DLGPOSDRILL";
// The sweep's period: the tick of the other simulation timers (a 1 ms timer would sweep many
// times faster than the machine's own program ever showed it).
constexpr int kSweepPeriodMs = 10;
// FEATURES bit that leaves the centre button out.
constexpr int kFeatureNoCentre = 0x4;

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

bool IsBladeCut(const QCut* cut) { return cut && cut->IsBlade(); }

// Null when nothing is selected or the selected object is not a cut.
QCut* MachiningUnderDefinition(const CCAMDoc& doc) {
  CyberSpace* o = doc.m_pSelectedObject;
  return o && o->GetType() == OT_QCUT ? static_cast<QCut*>(o) : nullptr;
}

}  // namespace

// blade_ is settled here because it decides which buttons are built; a machining of the other kind
// needs a new dialog. The document and the cut, by contrast, are replaced when the dialog is
// reused.
CPosDrillDlg::CPosDrillDlg(CCAMDoc& doc, QCut* cut, QWidget* parent)
    : QDialog(parent, Qt::Tool), doc_(&doc), cut_(cut), blade_(IsBladeCut(cut ? cut : MachiningUnderDefinition(doc))) {
  setObjectName("HeadPosition");
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  // The document and the machining stay the opener's; the dialog only places the head.
  setWindowTitle(blade_ ? "Simulazione Lama" : "Mandrino");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  struct Button {
    const char* name;
    QString text;
    int row, column;
    wizard::HeadButton press;
  };
  using B = wizard::HeadButton;
  std::vector<Button> buttons;
  if (blade_) {
    buttons = {{"ZMinus", Text("IDS_Z-"), 0, 0, B::ZMinus}, {"Ins", Text("IDS_INS"), 0, 1, B::Ins},
               {"ZPlus", Text("IDS_Z+"), 0, 2, B::ZPlus},   {"ZDis", Text("IDS_ZDIS"), 0, 3, B::ZDis},
               {"Blade1", "1", 1, 0, B::Blade1},            {"Blade2", "2", 1, 1, B::Blade2},
               {"BladeCentre", "C", 1, 2, B::BladeCentre},  {"Blade3", "3", 1, 3, B::Blade3},
               {"Blade4", "4", 1, 4, B::Blade4}};
  } else {
    buttons = {{"ZMinus", Text("IDS_Z-"), 0, 0, B::ZMinus}, {"YPlus", Text("IDS_Y+"), 0, 1, B::YPlus},
               {"ZPlus", Text("IDS_Z+"), 0, 2, B::ZPlus},   {"XMinus", "X-", 1, 0, B::XMinus},
               {"Centre", Text("IDS_CENTRO"), 1, 1, B::Centre}, {"XPlus", "X+", 1, 2, B::XPlus},
               {"ZDis", Text("IDS_ZDIS"), 2, 0, B::ZDis},   {"YMinus", Text("IDS_Y-"), 2, 1, B::YMinus},
               {"Ins", Text("IDS_INS"), 2, 2, B::Ins}};
  }
  for (const Button& b : buttons) {
    auto* button = new QPushButton(b.text, this);
    button->setObjectName(b.name);
    // Otherwise Enter in the dialog could press one of these buttons and move the head.
    button->setAutoDefault(false);
    grid->addWidget(button, b.row, b.column);
    // The button code is captured by value, since the list is local to the constructor.
    connect(button, &QPushButton::clicked, this, [this, press = b.press] { Press(press); });
  }
  // Only the spindle layout has this button; for a blade the search gives null. The feature bit
  // disables it rather than removing it: Features 0x6 contains 0x4 and greys it out, 0x3 does not.
  if (auto* centre = findChild<QPushButton*>("Centre"))
    centre->setEnabled(!(cpdata && (cpdata->MachineDescription.Features & kFeatureNoCentre)));
  auto* sweep = new QPushButton("<-->", this);
  sweep->setObjectName("Sweep");
  sweep->setAutoDefault(false);
  layout->addWidget(sweep);
  connect(sweep, &QPushButton::clicked, this, &CPosDrillDlg::StartSweep);
  auto* group = new QGroupBox(Text("IDS_DEF_INGOMBRO"), this);
  auto* groupLayout = new QVBoxLayout(group);
  encumbrance_ = new QComboBox(group);
  encumbrance_->setObjectName("Encumbrance");
  groupLayout->addWidget(encumbrance_);
  layout->addWidget(group);
  // activated reports user choices only, so filling the list and setting its index in Init doesn't
  // raise the question in EncumbranceChosen.
  connect(encumbrance_, &QComboBox::activated, this, &CPosDrillDlg::EncumbranceChosen);
  timer_.setInterval(kSweepPeriodMs);
  connect(&timer_, &QTimer::timeout, this, &CPosDrillDlg::Tick);
}

CPosDrillDlg::~CPosDrillDlg() { timer_.stop(); }

// With no fixed cut the document's selection is read anew at each call, so the result may change
// or become null between two ticks. Callers check it each time.
QCut* CPosDrillDlg::Machining() const { return cut_ ? cut_ : MachiningUnderDefinition(*doc_); }

// Runs at each opening, also for a reused dialog, and so drops the selectors and any sweep left
// from the machining before. Returns false before changing anything when there is no machining.
bool CPosDrillDlg::Init() {
  QCut* cut = Machining();
  if (!cut) return false;
  PlaceDialog(*this, kPositionSection);
  selectors_ = {};
  sweep_.Stop();
  timer_.stop();
  setWindowTitle(Text("IDS_MANDRINO"));
  encumbrance_->clear();
  for (const std::string& key : wizard::EncumbranceKeys(*cut)) encumbrance_->addItem(Text(key.c_str()));
  // A class outside the list shows as no choice: with three entries, class 2 selects the last and
  // class 3 gives -1.
  encumbrance_->setCurrentIndex(cut->obstructionClass < encumbrance_->count() ? cut->obstructionClass : -1);
  const bool option = cpdata && cpdata->MachineDescription.EnableManualObstructionDefinition;
  encumbrance_->setEnabled(
      wizard::EncumbranceEditable(*cut, option, doc_->m_nFunction == FUNCTION_LAV, doc_->settings.machineType));
  // The head carries the machining's tool and stands at it.
  machine::DocMachine& m = machine::MachineOf(*doc_);
  if (m.placeHeadOnCut) m.placeHeadOnCut(*cut);
  Place();
  return true;
}

// Asks the cut for the tool path point that matches the selectors and hands it to the host's view.
// Without a machining, a host or a point the head stays where it is. The percentage along the path
// depends on whether the sweep is of the path kind.
void CPosDrillDlg::Place() {
  QCut* cut = Machining();
  machine::SimulationHost* host = machine::MachineOf(*doc_).Host();
  if (!cut || !host) return;
  const bool onPath = sweep_.Kind() == wizard::kSweepPath;
  const auto p = cut->GetToolPathPnt3d(selectors_.x, selectors_.y, selectors_.z, selectors_.Percentage(onPath), 0,
                                       selectors_.repetition);
  if (p) host->View().PlaceHeadOnMachining(*cut, p->x, p->y, p->z);
}

// A running sweep isn't stopped; it goes on from the selectors as the button left them.
void CPosDrillDlg::Press(wizard::HeadButton button) {
  wizard::ApplyButton(selectors_, button);
  Place();
}

void CPosDrillDlg::StartSweep() {
  QCut* cut = Machining();
  if (!cut) return;
  // Clears a hit left by an earlier move, which would otherwise count against the new sweep.
  machine::MachineOf(*doc_).collisionFound = false;
  sweep_.Start(wizard::SweepKindOf(*cut), selectors_, cpdata ? cpdata->SimStep : 1);
  timer_.start();
}

// Passes one step to the sweep, which calls back to place the head or to report a collision. The
// timer stops itself when the machining is gone or the sweep is over.
void CPosDrillDlg::Tick() {
  QCut* cut = Machining();
  if (!cut || !sweep_.Running()) {
    timer_.stop();
    return;
  }
  const machine::DocMachine& m = machine::MachineOf(*doc_);
  const bool active = cpdata && cpdata->CollisionDetectionEnabled;
  const bool stopOnCollision = cpdata && cpdata->StopSimOnCollision;
  const wizard::HeadSweep::Actions actions{[this] {
                                             // No ticks while the box is open.
                                             timer_.stop();
                                             platform::Ui().MessageBox(GetMessageText("IDS_COLLISION_FOUND"), "Tornix",
                                                                       platform::MB_OK);
                                           },
                                           [this] { Place(); }};
  // A message box can process events while open, and the dialog may be closed and deleted in that
  // time. After the sweep's tick no member may be used until this pointer has been checked.
  QPointer<CPosDrillDlg> alive(this);
  sweep_.Tick(selectors_, active, m.collisionFound, stopOnCollision, cut->depthRepeat.count, actions);
  if (!alive) return;
  // The box stopped the timer, so it is started again here, but only if the sweep goes on and this
  // is still the open dialog. When the dialog was closed meanwhile, g_dialog no longer points to
  // it and the timer stays off.
  if (sweep_.Running() && g_dialog == this) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

// Takes a choice only in the machining function and asks before changing the class. Choosing the
// present class again asks nothing.
void CPosDrillDlg::EncumbranceChosen(int index) {
  QCut* cut = Machining();
  if (!cut || doc_->m_nFunction != FUNCTION_LAV || index < 0) return;
  if (index == cut->obstructionClass) return;
  const int answer = platform::Ui().MessageBox(GetMessageText("IDS_MODIFICA_INGOMBRO"), "Tornix",
                                               platform::MB_YESNO | platform::MB_ICONQUESTION);
  if (answer != platform::IDYES) {
    // The combo box already shows the refused choice, so it is put back to the cut's class.
    encumbrance_->setCurrentIndex(cut->obstructionClass < encumbrance_->count() ? cut->obstructionClass : -1);
    return;
  }
  cut->obstructionClass = static_cast<uint8_t>(index);
  // A machining of the piece changes the piece now; the wizard's draft changes with its Finish.
  const QBar* bar = doc_->m_currentBar;
  // The search compares pointers: a draft with the same data as a cut of the bar doesn't mark the
  // document as modified.
  if (bar && std::find(bar->cuts.begin(), bar->cuts.end(), cut) != bar->cuts.end()) doc_->SetModifiedFlag(true);
}

void CPosDrillDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is the dialog's own placing.
  if (!moved_) {
    moved_ = true;
    return;
  }
  // Moves during the closing are not the user's, so they don't replace the stored position.
  if (!closing_) StoreDialogPosition(kPositionSection, event->pos());
}

// Calls QWidget's handler, not QDialog's: that one calls reject, which is empty here, and then
// ignores the close because the dialog is still visible. When CloseHeadPositionDialog began the
// closing, closing_ is already set and the simulation command is not called.
void CPosDrillDlg::closeEvent(QCloseEvent* event) {
  if (closing_) return QWidget::closeEvent(event);
  closing_ = true;
  timer_.stop();
  // Cleared before OnSimula, so a CloseHeadPositionDialog call made from there finds no dialog and
  // returns.
  if (g_dialog == this) g_dialog = nullptr;
  machine::DocMachine& m = machine::MachineOf(*doc_);
  // The simulate command's dialog ends its simulation with it.
  if (doc_->m_nFunction == FUNCTION_SIMULATE && m.jogOpen) m.OnSimula();
  QWidget::closeEvent(event);
}

CPosDrillDlg* OpenHeadPositionDialog(CCAMDoc& doc, QCut* cut, QWidget* parent) {
  QCut* target = cut ? cut : MachiningUnderDefinition(doc);
  if (!target) return nullptr;
  // The open one again, unless it was made for the other kind of machining.
  if (g_dialog && g_dialog->Blade() != target->IsBlade()) CloseHeadPositionDialog();
  if (!g_dialog) {
    auto* dialog = new CPosDrillDlg(doc, cut, parent ? parent : QApplication::activeWindow());
    g_dialog = dialog;
  }
  CPosDrillDlg* dialog = g_dialog.data();
  dialog->doc_ = &doc;
  // The argument is kept, not target: a null cut lets Machining follow the document's selection
  // later on.
  dialog->cut_ = cut;
  // A dialog without a machining is never shown; it is closed again and the caller gets null.
  if (!dialog->Init()) {
    CloseHeadPositionDialog();
    return nullptr;
  }
  dialog->show();
  dialog->raise();
  return dialog;
}

CPosDrillDlg* OpenedHeadPositionDialog() { return g_dialog.data(); }

void CloseHeadPositionDialog() {
  CPosDrillDlg* dialog = g_dialog.data();
  if (!dialog) return;
  g_dialog = nullptr;
  dialog->timer_.stop();
  // Inside its own close the dialog is already on its way.
  if (dialog->closing_) return;
  // Set before close() so that closeEvent takes its short way. Qt then deletes the dialog because
  // of WA_DeleteOnClose.
  dialog->closing_ = true;
  dialog->close();
}

}  // namespace ui
