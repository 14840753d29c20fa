/*
 * Shows the clamp positions of one step at a time and passes each change to the ClampPositionsEdit
 * object it owns. The step and clamp buttons change that object and then call Fill, which reads
 * the step number and the table back from it, so both are only copies. The model lists differ:
 * they write a choice to the object and refresh nothing. A double click goes through EditRow to an
 * input box. Closing ends in accept or reject, which call Ok or Cancel on the object before the
 * dialog goes away.
 */
#include "ui/clamp_positions_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace ui {
namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever has the focus. Turning that off here leaves Enter to OK, which the constructor makes
// the default button.
QPushButton* Button(QWidget* parent, const QString& text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CPosMorseDlg::CPosMorseDlg(CCAMDoc& doc, QWidget* parent)
    : QDialog(parent), edit_(std::make_unique<wizard::ClampPositionsEdit>(doc)) {
  setObjectName("CPosMorseDlg");
  setWindowTitle(Text("IDS_EDIT_POSMORSE"));
  auto* layout = new QVBoxLayout(this);
  // The clamp and block models of the machine, the XML files of their folders.
  auto* models = new QGroupBox(Text("IDS_CLAMP_MODEL"), this);
  auto* modelRow = new QFormLayout(models);
  for (const bool block : {false, true}) {
    auto* list = new QComboBox(models);
    list->setObjectName(block ? "BlockModel" : "ClampModel");
    for (const std::string& name : edit_->Models(block)) list->addItem(QString::fromStdString(name));
    // findText gives -1 when the current model is not in the list, and the box then shows no
    // choice instead of the first entry.
    list->setCurrentIndex(list->findText(QString::fromStdString(edit_->CurrentModel(block))));
    modelRow->addRow(Text(block ? "IDS_BLOCK" : "IDS_CLAMP"), list);
    // The activated signal comes only from a choice by the user, so an index set from code does
    // not reach ChooseModel. The captures are copies because both variables end with the loop
    // pass.
    connect(list, &QComboBox::activated, this, [this, list, block] { edit_->ChooseModel(block, list->currentText().toStdString()); });
  }
  layout->addWidget(models);
  auto* steps = new QGroupBox(Text("IDS_PASSI_MORSE"), this);
  auto* stepRow = new QHBoxLayout(steps);
  QPushButton* previous = Button(steps, "-", "PreviousStep");
  step_ = new QLineEdit(steps);
  step_->setObjectName("Step");
  // The step changes only through the buttons beside the box; text typed here would not reach the
  // edit object.
  step_->setReadOnly(true);
  QPushButton* next = Button(steps, "+", "NextStep");
  QPushButton* newStep = Button(steps, Text("IDS_NUOVO_PASSO"), "NewStep");
  QPushButton* deleteStep = Button(steps, Text("IDS_ELIMINA_PASSO"), "DeleteStep");
  // The casts give the braced list a single element type, which a mix of QPushButton and QLineEdit
  // pointers does not have.
  for (QWidget* w : {static_cast<QWidget*>(previous), static_cast<QWidget*>(step_), static_cast<QWidget*>(next),
                     static_cast<QWidget*>(newStep), static_cast<QWidget*>(deleteStep)})
    stepRow->addWidget(w);
  layout->addWidget(steps);
  list_ = new QTableWidget(0, 3, this);
  list_->setObjectName("Clamps");
  list_->setHorizontalHeaderLabels({Text("103"), Text("IDS_QUOTA"), Text("IDS_RANGE")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // With cell editing off, a double click is free to open the input box of EditRow. Text typed
  // straight into a cell would stay in the table and be lost at the next Fill.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->setColumnWidth(0, 50);
  list_->setColumnWidth(1, 90);
  list_->setColumnWidth(2, 90);
  layout->addWidget(list_);
  auto* clampRow = new QHBoxLayout;
  QPushButton* add = Button(this, "+", "AddClamp");
  QPushButton* remove = Button(this, "-", "RemoveClamp");
  clampRow->addWidget(add);
  clampRow->addWidget(remove);
  clampRow->addStretch();
  QPushButton* ok = Button(this, Text("IDS_OK"), "OK");
  QPushButton* cancel = Button(this, Text("IDS_ANNULLA"), "Cancel");
  ok->setDefault(true);
  clampRow->addWidget(ok);
  clampRow->addWidget(cancel);
  layout->addLayout(clampRow);
  // Wraps a change in a slot that applies it and then refreshes the widgets. The change is
  // captured by value, since the slot runs long after this constructor has returned.
  auto act = [this](auto change) {
    return [this, change] {
      change(*edit_);
      Fill();
    };
  };
  connect(previous, &QPushButton::clicked, this, act([](wizard::ClampPositionsEdit& e) { e.PreviousStep(); }));
  connect(next, &QPushButton::clicked, this, act([](wizard::ClampPositionsEdit& e) { e.NextStep(); }));
  connect(newStep, &QPushButton::clicked, this, act([](wizard::ClampPositionsEdit& e) { e.NewStep(); }));
  connect(deleteStep, &QPushButton::clicked, this, act([](wizard::ClampPositionsEdit& e) { e.DeleteStep(); }));
  connect(add, &QPushButton::clicked, this, act([](wizard::ClampPositionsEdit& e) { e.AddClamp(); }));
  // Written out instead of using act, because it needs the table's current row, and that has to be
  // read before Fill replaces the cells.
  connect(remove, &QPushButton::clicked, this, [this] {
    edit_->RemoveClamp(list_->currentRow());
    Fill();
  });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
  connect(ok, &QPushButton::clicked, this, &CPosMorseDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CPosMorseDlg::reject);
  // The first fill needs both step_ and list_, so it has to come after they are created.
  Fill();
}

CPosMorseDlg::~CPosMorseDlg() = default;

void CPosMorseDlg::Fill() {
  // Current() counts from 0 and the box from 1, so index 2 reads 3. With no steps at all the box
  // shows 0.
  step_->setText(QString::number(edit_->StepCount() ? edit_->Current() + 1 : 0));
  const int rows = static_cast<int>(edit_->Positions().size());
  list_->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const auto cells = edit_->Row(r);
    // The table owns its items and deletes the one that setItem replaces, so a refill leaks
    // nothing.
    for (int c = 0; c < 3; ++c) list_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
  }
}

// The row is checked because this is public and may be called without a double click. Stored
// positions are divided by 1000 for the box, so 250000 is offered as 250, while the typed number
// goes to SetPosition unscaled. The title counts from 1: row 0 is "#1".
void CPosMorseDlg::EditRow(int row) {
  const auto positions = edit_->Positions();
  if (row < 0 || row >= static_cast<int>(positions.size())) return;
  const std::string title = platform::Format("%s #%d", GetMessageText("IDS_MORSA").c_str(), row + 1);
  const auto typed = platform::Ui().AskRealValue(GetMessageText("IDS_QUOTA_MORSA"), title, positions[row] / 1000.0);
  // A refused position leaves the clamp where it was.
  if (typed) edit_->SetPosition(row, *typed);
  Fill();
}

// Overrides the QDialog method so that Enter on the default button and a click on OK both finish
// the edit before the dialog closes.
void CPosMorseDlg::accept() {
  edit_->Ok();
  QDialog::accept();
}

// QDialog also sends Escape and the window's close button here, so those undo the edit through
// Cancel just as the button does.
void CPosMorseDlg::reject() {
  edit_->Cancel();
  QDialog::reject();
}

}  // namespace ui
