/*
 * Runs a modeless dialog that assigns probings: the model holds the lists, selections and enabled
 * flags, and the widgets merely mirror it. A user's choice is written into the model, the model
 * reacts, and the widgets are refilled from it. OK and Cancel take the document out of the probing
 * selection once, as does destruction if that selection is still on, while Drop leaves the
 * document as it is. The window's place is kept in the program's ini file.
 */
#include "ui/probe_assignment_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "platform/ini.h"
#include "ui/program_ini.h"

namespace ui {
namespace {

using wizard::ProbeAssignment;

constexpr int kUnplaced = -999999;
constexpr const char* kSection = "TASTATURADLG";
// The controls' numbers, by list.
constexpr const char* kNames[ProbeAssignment::kLists] = {"1598", "1437", "1438", "1439", "1599", "1440", "1441"};

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

// The pointer turns null by itself when the dialog is deleted. It is filled by
// OpenProbeAssignment, not by the constructor, so a dialog built directly is not found here.
QPointer<CAssegnaTastaturaDlg>& Opened() {
  static QPointer<CAssegnaTastaturaDlg> open;
  return open;
}

}  // namespace

CAssegnaTastaturaDlg::CAssegnaTastaturaDlg(CCAMDoc& doc, bool fromWizard, QWidget* parent, QCut* target)
    : QDialog(parent, Qt::Tool), doc_(doc), fromWizard_(fromWizard) {
  setObjectName("CAssegnaTastaturaDlg");
  setModal(false);
  const bool averaged = cpdata && cpdata->MachineDescription.EnableAverageProbeOption;
  const std::string ini = ProgramIni();
  int x = ini.empty() ? kUnplaced : platform::IniReadInt(ini, kSection, "HORIZ_POS", kUnplaced);
  int y = ini.empty() ? kUnplaced : platform::IniReadInt(ini, kSection, "VERT_POS", kUnplaced);
  // Both coordinates fall back together: a stored x of 50 without a y gives 300, 200, not 50, 200.
  if (x == kUnplaced || y == kUnplaced) x = 300, y = 200;
  move(x, y);
  setWindowTitle(Text("IDS_ASSEGNA_TASTATURE"));
  model_ = std::make_unique<ProbeAssignment>(doc, averaged, target);

  auto* layout = new QVBoxLayout(this);
  const char* axes[3] = {"X", "W", "H"};
  for (int l = 0; l < ProbeAssignment::kLists; ++l) {
    // Averaging lists stay null when the option is off, so loops over lists_ must test for null.
    // kGroup is used untested below and must therefore lie before kAverageX.
    if (l >= ProbeAssignment::kAverageX && !averaged) continue;
    lists_[l] = new QComboBox(this);
    lists_[l]->setObjectName(kNames[l]);
  }
  // The X, W and H lists from `first`, each beside its label.
  const auto axisGrid = [&](QWidget* owner, int first) {
    // Relies on three consecutive lists in X, W, H order, so first + 2 is the H list.
    auto* grid = new QGridLayout(owner);
    for (int axis = 0; axis < 3; ++axis) {
      grid->addWidget(new QLabel(axes[axis], owner), axis, 0);
      grid->addWidget(lists_[first + axis], axis, 1);
    }
    return grid;
  };
  if (averaged) {
    // Beside each single probing the one it is averaged with.
    auto* single = new QGroupBox(Text("IDS_SINGOLA"), this);
    auto* average = new QGroupBox(Text("IDS_MEDIATA_CON"), this);
    single->setObjectName("Single");
    average->setObjectName("Averaged");
    axisGrid(single, ProbeAssignment::kX);
    axisGrid(average, ProbeAssignment::kAverageX);
    auto* row = new QHBoxLayout;
    row->addWidget(single);
    row->addWidget(average);
    layout->addLayout(row);
  } else {
    auto* axesBox = new QWidget(this);
    axisGrid(axesBox, ProbeAssignment::kX)->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(axesBox);
  }
  auto* group = new QHBoxLayout;
  group->addWidget(new QLabel("PG", this));
  group->addWidget(lists_[ProbeAssignment::kGroup], 1);
  layout->addLayout(group);
  angular_ = new QCheckBox(Text("IDS_ANGULAR_CORR"), this);
  angular_->setObjectName("1730");
  layout->addWidget(angular_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton(Text("IDS_ANNULLA"), this);
  ok->setObjectName("OK");
  cancel->setObjectName("Cancel");
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CAssegnaTastaturaDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CAssegnaTastaturaDlg::reject);
  Show();
  for (int l = 0; l < ProbeAssignment::kLists; ++l) {
    if (!lists_[l]) continue;
    // activated fires on the user's choice alone, so Show can set indices without coming back
    // here. Show refills all the lists, so whatever Changed altered in the model becomes visible.
    connect(lists_[l], &QComboBox::activated, this, [this, l](int index) {
      model_->selected[l] = index;
      model_->Changed(l);
      Show();
    });
  }
  connect(angular_, &QCheckBox::clicked, this, [this](bool on) {
    model_->angular = on;
    model_->AngularClicked();
    Show();
  });
}

// The test of the function leaves the document alone if it has meanwhile moved to another mode.
CAssegnaTastaturaDlg::~CAssegnaTastaturaDlg() {
  // Closed any other way: the selection of probings ends as with Cancel.
  if (!ended_ && doc_.m_nFunction == FUNCTION_SEL_TAST) End();
}

void CAssegnaTastaturaDlg::Show() {
  for (int l = 0; l < ProbeAssignment::kLists; ++l) {
    QComboBox* c = lists_[l];
    if (!c) continue;
    const QSignalBlocker block(c);
    c->clear();
    for (const auto& e : model_->lists[l]) c->addItem(QString::fromStdString(e.text), e.data);
    // Must follow the refill, since clear drops the current index.
    c->setCurrentIndex(model_->selected[l]);
    c->setEnabled(model_->enabled[l]);
  }
  angular_->setChecked(model_->angular);
}

void CAssegnaTastaturaDlg::End() {
  if (ended_) return;
  // Set before calling the document, so that a call leading back here returns at once.
  ended_ = true;
  if (fromWizard_) doc_.SetFunction(FUNCTION_LAV);
  else doc_.ResetFunction();
}

void CAssegnaTastaturaDlg::accept() {
  // When the model refuses, the dialog stays open and the probing selection goes on.
  if (!model_->Ok()) return;
  End();
  QDialog::accept();
  close();
}

void CAssegnaTastaturaDlg::reject() {
  End();
  QDialog::reject();
  close();
}

void CAssegnaTastaturaDlg::Drop() {
  // Keeps the destructor, which runs later from the event loop, from changing the document's
  // function.
  ended_ = true;
  hide();
  deleteLater();
}

void CAssegnaTastaturaDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is the window's creation: the stored place stays.
  if (!moved_) {
    moved_ = true;
    return;
  }
  if (const std::string ini = ProgramIni(); !ini.empty()) {
    // The event reports the client area's corner while move() takes the frame's; an event at (303,
    // 219) is stored as 300, 200.
    platform::IniWriteString(ini, kSection, "HORIZ_POS", std::to_string(event->pos().x() - 3));
    platform::IniWriteString(ini, kSection, "VERT_POS", std::to_string(event->pos().y() - 19));
  }
}

CAssegnaTastaturaDlg* OpenedProbeAssignment() { return Opened().data(); }

void OpenProbeAssignment(CCAMDoc& doc, QWidget* parent) {
  // Closing a visible dialog goes through reject, so the old one ends its selection before the new
  // model is built. By the time it is deleted, ended_ keeps its destructor from resetting the new
  // dialog's mode.
  if (CAssegnaTastaturaDlg* open = Opened().data()) open->close();
  auto* dialog = new CAssegnaTastaturaDlg(doc, false, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  Opened() = dialog;
  dialog->show();
}

}  // namespace ui
