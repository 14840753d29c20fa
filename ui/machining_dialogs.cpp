/*
 * Supplies the program's dialogs for machinings: the order of the tools and the five axis values
 * of a rapid move. InstallMachiningDialogs registers an object through which the document code
 * opens them. The rapid move dialog remembers the document and an index, not the operation, and
 * looks the operation up both when it fills its boxes and when it stores them.
 */
#include "ui/machining_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/tool_choice_dialogs.h"

namespace ui {

namespace {

QString Text(const std::string& key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }

// Null when there is no list, the index is out of range or the operation is no positioning. The
// list keeps ownership of the result.
COperation* RapidMove(CCAMDoc& doc, int index) {
  COperationList* list = document::OperationListOf(doc);
  if (!list || index < 0 || index >= static_cast<int>(list->items.size())) return nullptr;
  COperation* op = list->items[index].get();
  return op->kind == COperation::kPositioning ? op : nullptr;
}

// Y is the height: the dialog shows it upwards, the record keeps it downwards.
constexpr double kSign[5] = {1, -1, 1, 1, 1};

class ProgramMachiningDialogs : public document::MachiningDialogs {
 public:
  void ArrangeToolOrder(CCAMDoc& doc) override {
    if (!HasDisplay()) return;
    CSelezionaOrdineUtensiliDlg dialog(doc, DialogOwner());
    dialog.exec();
  }
  void EditRapidMove(CCAMDoc& doc, int index) override {
    // Without a display or a rapid move at the index nothing opens.
    if (!HasDisplay() || !RapidMove(doc, index)) return;
    CMoveG0Dlg dialog(doc, index, DialogOwner());
    dialog.exec();
  }
};

}  // namespace

CMoveG0Dlg::CMoveG0Dlg(CCAMDoc& doc, int index, QWidget* parent) : QDialog(parent), doc_(doc), index_(index) {
  setObjectName("CMoveG0Dlg");
  setWindowTitle(Text("IDS_INSERISCI_MOVEG0"));
  auto* form = new QFormLayout(this);
  const COperation* op = RapidMove(doc_, index_);
  const std::array<double, 5> values = op ? op->Values() : std::array<double, 5>{};
  static const char* const labels[5] = {"X", "Y", "Z", "B", "C"};
  for (int i = 0; i < 5; ++i) {
    // Adding 0.0 turns the -0 that a zero Y gets from its sign into a plain 0; a stored Y of -120
    // is shown as 120.
    boxes_[i] = new QLineEdit(QString::fromStdString(platform::FormatGeneral(kSign[i] * values[i] + 0.0, 10)), this);
    boxes_[i]->setObjectName(labels[i]);
    form->addRow(labels[i], boxes_[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CMoveG0Dlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void CMoveG0Dlg::accept() {
  COperation* op = RapidMove(doc_, index_);
  if (!op) return QDialog::reject();
  std::array<double, 5> values{};
  for (int i = 0; i < 5; ++i) {
    // A box that does not parse gets the focus and the dialog stays open. The values are still
    // local, so the operation is unchanged.
    if (!platform::ParseWholeReal(boxes_[i]->text().toStdString(), values[i])) {
      boxes_[i]->setFocus();
      boxes_[i]->selectAll();
      return;
    }
    // The same factor undoes the sign of the display: a typed Y of 120 is stored as -120.
    values[i] *= kSign[i];
  }
  // A temporary operation turns the five values into the record's form; only data1 is copied, so
  // the operation's other members stay as they are.
  const COperation edited(values);
  op->data1 = edited.data1;
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  QDialog::accept();
}

void InstallMachiningDialogs() { document::SetMachiningDialogs(std::make_unique<ProgramMachiningDialogs>()); }

}  // namespace ui
