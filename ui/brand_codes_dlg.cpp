/*
 * Shows the fitting brands with their codes and collects edits to be sent to the database when the
 * dialog is accepted. The library's functions are looked up by name at run time, so each is tested
 * for null before it is called. The constructor fills rows_ and the tree in the same order, which
 * lets one index serve both. A click or a move of the current row sets clicked_, InsertCode()
 * records a change on that row, and accept() walks rows_ and sends what is pending.
 */
#include "ui/brand_codes_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace ui {

namespace {

// Message texts and database texts are held in CP1252, while Qt takes Unicode; InsertCode()
// converts the other way.
QString Qs(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }
QString Text(const char* key) { return Qs(GetMessageText(key)); }

constexpr size_t kMaxCode = 3;  // a brand's code has at most three characters
constexpr size_t kBuffer = 256;

bool Bound() { return cpdata && cpdata->dal.State >= 0; }

// The cast is unchecked, so F must match the real signature of the named function. The result is
// null while the library is not bound.
template <typename F>
F Fn(const char* name) {
  return Bound() ? reinterpret_cast<F>(cpdata->dal.Entry(name)) : nullptr;
}

// Stops at 255 characters, so a text that fills its buffer without a terminator is still read
// within bounds.
std::string Cut(const char* text) { return std::string(text, strnlen(text, kBuffer - 1)); }

void Warn(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

}  // namespace

CCodiciMarcaAccessoriDlg::CCodiciMarcaAccessoriDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CCodiciMarcaAccessoriDlg");
  setWindowTitle(Text("IDS_CODICI_MARCA_ACCESSORI"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kList));
  list_->setColumnCount(2);
  list_->setHeaderLabels({Text("IDS_MARCA"), Text("IDS_IDENTIFICATIVO")});
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setStyleSheet("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }");
  list_->header()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(list_);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Text("IDS_NUOVO_CODICE"), this));
  code_ = new QLineEdit(this);
  code_->setObjectName(QString::number(kNewCode));
  row->addWidget(code_);
  insert_ = new QPushButton(Text("IDS_INSERISCI"), this);
  insert_->setObjectName(QString::number(kInsert));
  row->addWidget(insert_);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(Text("IDS_OK"), this);
  ok_->setObjectName(QString::number(kOk));
  auto* cancel = new QPushButton(Text("IDS_ANNULLA"), this);
  cancel->setObjectName("Cancel");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(insert_, &QPushButton::clicked, this, &CCodiciMarcaAccessoriDlg::InsertCode);
  connect(ok_, &QPushButton::clicked, this, &CCodiciMarcaAccessoriDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { clicked_ = list_->indexOfTopLevelItem(item); });
  // The keyboard's choice of a row counts as its click.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // A null item means that no row is current; the earlier choice is then kept.
    if (item) clicked_ = list_->indexOfTopLevelItem(item);
  });

  auto first = Fn<int32_t (*)(char*, char*)>("dalGetFitBrandCodeAll_first");
  auto next = Fn<int32_t (*)(char*, char*)>("dalGetFitBrandCodeAll_next");
  if (first && next) {
    char brand[kBuffer] = {}, code[kBuffer] = {};
    // A positive result means that a row was delivered; zero or a negative value ends the list.
    // The cap of 10000 rows ends the loop even if the library keeps delivering.
    for (int32_t rc = first(brand, code); rc > 0 && rows_.size() < 10000; rc = next(brand, code)) {
      rows_.push_back({Cut(brand), Cut(code), Cut(code), kNone});
      new QTreeWidgetItem(list_, {Qs(rows_.back().brand), Qs(rows_.back().shown)});
      // Both buffers are cleared so that nothing of this row can remain in the next one.
      std::memset(brand, 0, sizeof brand);
      std::memset(code, 0, sizeof code);
    }
  }
  // Filling the list may have made a row current. The reset leaves none chosen, and InsertCode()
  // refuses until one is.
  clicked_ = -1;
}

QPushButton* CCodiciMarcaAccessoriDlg::Button(int control) const {
  switch (control) {
    case kInsert: return insert_;
    case kOk: return ok_;
    default: return nullptr;
  }
}

int CCodiciMarcaAccessoriDlg::PendingChange(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].change : kNone;
}

bool CCodiciMarcaAccessoriDlg::InsertCode() {
  // The length limit counts CP1252 bytes, so an accented letter counts once: "É12" has three bytes
  // here but four in UTF-8.
  const std::string code = platform::Utf8ToCp1252(code_->text().trimmed().toStdString());
  if (code.size() > kMaxCode) return Warn("IDS_CODICE_TROPPO_LUNGO"), false;
  if (clicked_ < 0 || clicked_ >= static_cast<int>(rows_.size())) return Warn("IDS_SELEZIONA_RIGA"), false;
  // With "AB" stored, typing "CD" gives kUpdateCode, typing "AB" again gives kNone and an empty
  // text gives kDeleteCode. With nothing stored, "CD" gives kInsertCode and an empty text goes
  // back to kNone.
  Row& r = rows_[static_cast<size_t>(clicked_)];
  // Judged against the database, so that a second change of the same row before OK still
  // inserts, updates or deletes what the database holds.
  if (r.stored.empty())
    r.change = code.empty() ? kNone : kInsertCode;
  else
    r.change = code.empty() ? kDeleteCode : code == r.stored ? kNone : kUpdateCode;
  r.shown = code;
  Show(clicked_);
  return true;
}

void CCodiciMarcaAccessoriDlg::Show(int row) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) item->setText(1, Qs(rows_[static_cast<size_t>(row)].shown));
}

void CCodiciMarcaAccessoriDlg::accept() {
  auto insert = Fn<int32_t (*)(const char*, const char*)>("dalInsertFitBrandCode");
  auto update = Fn<int32_t (*)(const char*, const char*)>("dalUpdateFitBrandCode");
  auto erase = Fn<int32_t (*)(const char*)>("dalDeleteFitBrandCode");
  // A row holds a single change, so at most one of the three calls is made for it, and none for
  // kNone.
  for (const Row& r : rows_) {
    if (r.change == kInsertCode && insert) insert(r.brand.c_str(), r.shown.c_str());
    if (r.change == kUpdateCode && update) update(r.brand.c_str(), r.shown.c_str());
    if (r.change == kDeleteCode && erase) erase(r.brand.c_str());
  }
  QDialog::accept();
}

}  // namespace ui
