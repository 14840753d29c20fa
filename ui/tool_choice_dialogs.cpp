/*
 * Two choice dialogs whose lists and buttons only show and forward: each row change or move goes
 * to the dialog's choice_ object, which holds the real state. In the order dialog a move changes
 * choice_ first and Refill then rebuilds the list from it. The document's order table is handed
 * over for writing in accept, so Cancel leaves it as it was.
 */
#include "ui/tool_choice_dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"

namespace ui {

namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

QDialogButtonBox* OkCancel(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  // accept is virtual, so this connection reaches the override of the dialog passed in, not just
  // the base version.
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

}  // namespace

CSelectGearhobTool::CSelectGearhobTool(const ToolArray& tools, const std::function<bool(const std::string&)>& hasData,
                                       QWidget* parent)
    : QDialog(parent), choice_(tools, hasData) {
  setWindowTitle(Text("IDS_SELECT_GEARHOB_TOOL"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  for (const QUtensile* t : choice_.Listed()) list_->addItem(QString::fromStdString(t->name));
  layout->addWidget(list_);
  layout->addWidget(OkCancel(this));
  // The row is -1 when the list has no current item, and that is passed on too.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { choice_.Select(row); });
}

void CSelectGearhobTool::accept() {
  if (choice_.Accept()) QDialog::accept();
}

CSelezionaOrdineUtensiliDlg::CSelezionaOrdineUtensiliDlg(CCAMDoc& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), choice_(doc.m_toolOrder) {
  setWindowTitle(Text("IDS_SELECT_TOOL_ORDER"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  list_ = new QListWidget(this);
  row->addWidget(list_);
  auto* buttons = new QVBoxLayout;
  up_ = new QPushButton(Text("IDS_ANTICIPA"), this);
  down_ = new QPushButton(Text("IDS_POSTICIPA"), this);
  buttons->addWidget(up_);
  buttons->addWidget(down_);
  buttons->addStretch();
  row->addLayout(buttons);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
  Refill();
  connect(list_, &QListWidget::currentRowChanged, this, [this](int r) { choice_.Select(r); });
  connect(up_, &QPushButton::clicked, this, [this] {
    choice_.MoveUp();
    Refill();
  });
  connect(down_, &QPushButton::clicked, this, [this] {
    choice_.MoveDown();
    Refill();
  });
}

void CSelezionaOrdineUtensiliDlg::Refill() {
  const int selected = choice_.Selected();
  // Without the blocker, clear() would report row -1 to choice_.Select and the selection would be
  // lost. It lasts to the end of the function, so setCurrentRow is not reported back either.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const std::string& n : choice_.Items()) list_->addItem(QString::fromStdString(n));
  list_->setCurrentRow(selected);
}

void CSelezionaOrdineUtensiliDlg::accept() {
  choice_.Accept(doc_.m_toolOrder);
  QDialog::accept();
}

}  // namespace ui
