/*
 * Edits a piece's list of extra series and code pairs in a two-column tree that serves as the
 * working copy. The constructor fills the tree from the current bar, adding and deleting change
 * rows and the document's modified flag, and accept() writes the rows back to the bar. Series and
 * codes are put in upper case on the way in, so comparing them is plain string equality. The row
 * holding the piece's own pair carries a hidden mark that sorts it first and protects it from
 * single deletion.
 */
#include "ui/piece_codes_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

// Longest series or code written to the piece; accept() cuts longer texts to this length.
constexpr size_t kMaxStored = 19;
// Item data on column 0: 1 for the piece's own pair, 0 for others. SortRows must carry it over,
// since it rebuilds the items.
constexpr int kOwnRole = Qt::UserRole;

struct Row {
  std::string series, code;
  int own = 0;
};

// Gives an empty pair when the bar has no profile, which the constructor takes as nothing to show.
std::pair<std::string, std::string> OwnPair(const QBar& bar) {
  if (!bar.profile) return {};
  return {platform::ToUpper(bar.profile->series), platform::ToUpper(bar.profile->code)};
}

std::string Text(const QTreeWidgetItem* item, int column) { return FromQt(item->text(column)); }

}  // namespace

CCodiciSpecificiDlg::CCodiciSpecificiDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CCodiciSpecificiDlg");
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kList));
  list_->setColumnCount(2);
  list_->setHeaderLabels({"IDS_SERIE", "IDS_CODICE"});
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  add_ = new QPushButton("IDS_AGGIUNGI", this);
  delete_ = new QPushButton("IDS_ELIMINA", this);
  deleteAll_ = new QPushButton("IDS_ELIMINA_TUTTI", this);
  auto* ok = new QPushButton("IDS_OK", this);
  auto* cancel = new QPushButton("IDS_ANNULLA", this);
  ok->setObjectName("OK");
  cancel->setObjectName("Cancel");
  ok->setDefault(true);
  for (QPushButton* b : {add_, delete_, deleteAll_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText("IDS_CODICI_SPECIFICI")));

  connect(add_, &QPushButton::clicked, this, &CCodiciSpecificiDlg::AddChosen);
  connect(delete_, &QPushButton::clicked, this, &CCodiciSpecificiDlg::DeleteSelected);
  connect(deleteAll_, &QPushButton::clicked, this, &CCodiciSpecificiDlg::DeleteAll);
  connect(ok, &QPushButton::clicked, this, &CCodiciSpecificiDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CCodiciSpecificiDlg::reject);

  // Taken before any edit, so that reject() can tell a flag set in here from one that was already
  // up.
  wasModified_ = doc_.IsModified();
  // The document must have a current bar before the dialog is built; there is no null check.
  const QBar& bar = *doc_.m_currentBar;
  const auto own = OwnPair(bar);
  for (const CProfiloCustom& c : bar.customProfiles) {
    const std::string series = platform::ToUpper(c.first), code = platform::ToUpper(c.second);
    AddRow(series, code, series == own.first && code == own.second ? 1 : 0);
  }
  // No stored pairs means the piece is valid for its native code, so that code is shown as the
  // single row.
  if (bar.customProfiles.empty() && (!own.first.empty() || !own.second.empty())) AddRow(own.first, own.second, 1);
  SortRows();
}

void CCodiciSpecificiDlg::Edit(CCAMDoc& doc, QWidget* parent) {
  CCodiciSpecificiDlg dialog(doc, parent);
  dialog.exec();
}

QPushButton* CCodiciSpecificiDlg::Button(int control) const {
  switch (control) {
    case kAdd: return add_;
    case kDelete: return delete_;
    case kDeleteAll: return deleteAll_;
    default: return nullptr;
  }
}

void CCodiciSpecificiDlg::AddRow(const std::string& series, const std::string& code, int own) {
  auto* item = new QTreeWidgetItem(list_, QStringList{ToQt(series), ToQt(code)});
  item->setData(0, kOwnRole, own);
}

// Copies the rows out, sorts them and rebuilds the tree, so item pointers held from before are
// invalid afterwards and the selection moves to the first row.
void CCodiciSpecificiDlg::SortRows() {
  std::vector<Row> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    rows.push_back({Text(item, 0), Text(item, 1), item->data(0, kOwnRole).toInt()});
  }
  // The piece's own pair first, the others by series and code.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Negating the mark puts the own row first, as -1 is below 0. Series and code are compared
    // joined, so AB with C ties with A with BC, and the stable sort keeps their order.
    return std::make_tuple(-a.own, a.series + a.code) < std::make_tuple(-b.own, b.series + b.code);
  });
  list_->clear();
  for (const Row& r : rows) AddRow(r.series, r.code, r.own);
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

// Takes the code from the file name and the series from its folder: dxf/ab12/p7.dxf gives AB12 and
// P7. It only appends the row; sorting and the modified flag are left to AddChosen.
bool CCodiciSpecificiDlg::AddFile(const std::string& path) {
  // The whole path is tested, so a space in a parent folder refuses the file too.
  if (path.find(' ') != std::string::npos) {
    platform::Ui().MessageBox(platform::Format("%s\n%s: \"%s\"", GetMessageText("IDS_DXF_NAME_WITH_SPACE").c_str(),
                                               GetMessageText("IDS_DXF").c_str(), path.c_str()),
                              "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  // Stored paths may use either separator.
  const size_t slash = path.find_last_of("\\/");
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const size_t folderStart = folder.find_last_of("\\/");
  const std::string series = folderStart == std::string::npos ? folder : folder.substr(folderStart + 1);
  const bool longNames = cpdata && cpdata->EnableLongDxfName;
  const char* refusal = nullptr;
  // The file limits include four characters for the extension: 19 + 4 = 23 for long names and 8 +
  // 4 = 12 for short ones. The folder name has no extension and is held to 19 or 8.
  if (file.size() > (longNames ? 23u : 12u))
    refusal = longNames ? "IDS_DXF_MAX_19_CHAR" : "IDS_DXF_MAX_8_CHAR";
  else if (series.size() > (longNames ? 19u : 8u))
    refusal = longNames ? "IDS_SERIE_MAX_19_CHAR" : "IDS_SERIE_MAX_8_CHAR";
  if (refusal) {
    platform::Ui().MessageBox(GetMessageText(refusal), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  const size_t dot = file.find_last_of('.');
  const std::string code = platform::ToUpper(dot == std::string::npos ? file : file.substr(0, dot));
  const std::string upperSeries = platform::ToUpper(series);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    // A pair already in the list is refused without a message.
    if (Text(item, 0) == upperSeries && Text(item, 1) == code) return false;
  }
  AddRow(upperSeries, code, 0);
  return true;
}

void CCodiciSpecificiDlg::AddChosen() {
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_DXF");
  choice.initialPath = cpdata ? cpdata->WorkFolders.DxfFolder : std::string();
  choice.filter = "DXF file (*.dxf)|*.dxf";
  choice.defaultExtension = "dxf";
  const std::optional<std::string> chosen = platform::Ui().ChooseFile(choice);
  if (!chosen || !AddFile(*chosen)) return;
  SortRows();
  doc_.SetModifiedFlag();
}

void CCodiciSpecificiDlg::DeleteSelected() {
  QTreeWidgetItem* item = list_->currentItem();
  // The current item can exist without being selected, so both are tested; the own row stays.
  if (!item || !item->isSelected() || item->data(0, kOwnRole).toInt() == 1) return;
  // Deleting a tree item also takes it out of its tree.
  delete item;
  doc_.SetModifiedFlag();
}

void CCodiciSpecificiDlg::DeleteAll() {
  list_->clear();
  // With the list empty, accept() goes through BackToNative and closes the dialog, so this button
  // needs no further OK.
  accept();
}

void CCodiciSpecificiDlg::BackToNative() {
  QBar& bar = *doc_.m_currentBar;
  bar.customProfiles.clear();
  bar.ldtValidity = 1;
  doc_.SetModifiedFlag();
}

void CCodiciSpecificiDlg::accept() {
  // The own row counts as one, so pairs are stored only when there is at least one more beside it.
  if (list_->topLevelItemCount() > 1) {
    std::vector<CProfiloCustom> codes;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list_->topLevelItem(i);
      codes.push_back({Text(item, 0).substr(0, kMaxStored), Text(item, 1).substr(0, kMaxStored)});
    }
    doc_.m_currentBar->customProfiles = std::move(codes);
  } else {
    BackToNative();
  }
  QDialog::accept();
}

void CCodiciSpecificiDlg::reject() {
  if (list_->topLevelItemCount() > 1) {
    // Adding and deleting have touched just the tree and the flag, so lowering the flag is enough
    // here, and only if it was down at the start.
    if (!wasModified_) doc_.SetModifiedFlag(false);
  } else {
    BackToNative();
  }
  QDialog::reject();
}

}  // namespace ui
