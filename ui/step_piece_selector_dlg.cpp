/*
 * Lets the user pick parts of a STEP assembly from a sortable list with 3D views, then load them
 * into the document or extract them to a folder. The rows go through two lookups: each item
 * carries an index into shown_, and shown_ holds indexes into parts_. Sorting only moves items, so
 * these links survive it. Loading parts or choosing the whole model ends the dialog with a result
 * code, while extraction leaves it open. ShowStepPieceSelector() fills in the file header texts
 * before it runs the dialog and hands that code back.
 */
#include "ui/step_piece_selector_dlg.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "import3d/load_steps.h"
#include "import3d/step_analysis.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "core/files.h"
#include "ui/model3d_commands.h"
#include "ui/occ_control_view.h"
#include "ui/occ_previews.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

QString Text(const char* key) { return ToQt(GetMessageText(key)); }

void Tell(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), GetMessageText("IDS_ATTENZIONE"), platform::MB_OK | platform::MB_ICONWARNING);
}

// Any state other than 1 and -1 counts as the original order.
const char* SortKey(int state) {
  return state == 1 ? "IDS_SORT_ASCENDING" : state == -1 ? "IDS_SORT_DESCENDING" : "IDS_SORT_ORIGINAL";
}

// Strips spaces and tabs at both ends: in "  Nut " the first kept index is 2 and the last 4, so 3
// characters remain. Blank text returns early, because substr() would throw on a start of npos.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CStepPieceSelectorDlg::CStepPieceSelectorDlg(import3d::PieceSink& doc, const std::string& path,
                                             const std::vector<import3d::StepPartItem>& parts, bool operationsMode,
                                             QWidget* parent)
    : QDialog(parent), doc_(doc), parts_(parts), shown_(import3d::ListedParts(parts)) {
  // cpdata may be null throughout this dialog; then there is no trace, the folder is empty and the
  // compression choice starts at the first entry and isn't stored.
  if (cpdata && cpdata->CadImportSettings.MultiStepLog) DebugOutput(import3d::PieceSelectorTrace(parts));
  setObjectName("stepPieceSelector");
  setWindowTitle(Text("IDS_ASSEMBLY_TREE"));
  auto* layout = new QVBoxLayout(this);
  const std::string folder = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
  layout->addWidget(new QLabel(ToQt(platform::Format("%s   [ %s ]", platform::GetFileTitle(path).c_str(), folder.c_str())), this));
  layout->addWidget(new QLabel(
      ToQt(platform::Format("%s  [ %ld ]", GetMessageText("IDS_PARTS_LIST").c_str(), static_cast<long>(shown_.size()))), this));
  // The list's one column header: a click sorts the list.
  auto* headerModel = new QStandardItemModel(0, 1, this);
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setObjectName("partsHeader");
  header_->setModel(headerModel);
  header_->setStretchLastSection(true);
  // A header used outside a table view isn't clickable by default, and sectionClicked would not
  // fire without this.
  header_->setSectionsClickable(true);
  headerModel->setHorizontalHeaderLabels({ToQt(
      platform::Format("%s  [ %s ]", GetMessageText("IDS_ALL").c_str(), GetMessageText(SortKey(0)).c_str()))});
  connect(header_, &QHeaderView::sectionClicked, this, &CStepPieceSelectorDlg::Sort);
  list_ = new QListWidget(this);
  list_->setObjectName("parts");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (size_t i = 0; i < shown_.size(); ++i) {
    auto* item = new QListWidgetItem(ToQt(Trimmed(parts_[shown_[i]].name)), list_);
    // The index into shown_, not the row, identifies the part. With shown_ = {0, 2, 4}, the item
    // holding 1 stands for parts_[2] wherever sorting puts it.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  // Every listed part in a large 3D view, the current one alone in a small one.
  std::vector<TopoDS_Shape> shapes;
  // Built in the order of shown_, so shape i belongs to the item whose stored index is i.
  for (size_t i : shown_) shapes.push_back(parts_[i].shape);
  auto* views = new COccPartViews(*list_, std::move(shapes), this);
  views->Large()->setMinimumSize(260, 260);
  views->Small()->setMinimumSize(160, 120);
  auto* row = new QHBoxLayout;
  auto* listColumn = new QVBoxLayout;
  listColumn->setSpacing(0);
  listColumn->addWidget(header_);
  listColumn->addWidget(list_, 1);
  row->addLayout(listColumn, 1);
  row->addWidget(views->Large(), 2);
  layout->addLayout(row, 1);
  details_ = new QLabel(this);
  details_->setObjectName("details");
  auto* detailsRow = new QHBoxLayout;
  detailsRow->addWidget(details_, 1);
  detailsRow->addWidget(views->Small());
  layout->addLayout(detailsRow);
  connect(list_, &QListWidget::itemSelectionChanged, this, &CStepPieceSelectorDlg::ShowDetails);

  auto* buttons = new QHBoxLayout;
  compression_ = new QComboBox(this);
  compression_->setObjectName("compression");
  compression_->addItem(Text("IDS_NO_COMPRESSION"));
  compression_->addItem(Text("IDS_COMPR_INVENTOR_STYLE"));
  // A stored method other than 1 shows as no compression. The change handler is connected after
  // this line, so opening the dialog doesn't write the setting back.
  compression_->setCurrentIndex(cpdata && cpdata->CadImportSettings.MultiStepCompactPartsMethod == 1 ? 1 : 0);
  // A change by the user goes both to the settings in memory and to the ini file, at once and
  // whether or not anything is loaded later.
  connect(compression_, &QComboBox::currentIndexChanged, this, [](int index) {
    if (!cpdata) return;
    cpdata->CadImportSettings.MultiStepCompactPartsMethod = index;
    platform::IniWriteString(cpdata->IniPath, "MULTI_STEP", "COMPACT_PARTS_METHOD", std::to_string(index));
  });
  buttons->addWidget(compression_);
  buttons->addStretch();
  extract_ = new QPushButton(Text("IDS_EXTRACT"), this);
  extract_->setObjectName("extract");
  connect(extract_, &QPushButton::clicked, this, &CStepPieceSelectorDlg::Extract);
  buttons->addWidget(extract_);
  assembly_ = new QPushButton(Text("IDS_ASSEMBLY"), this);
  all_ = new QPushButton(Text("IDS_ALL"), this);
  selected_ = new QPushButton(Text("IDS_SELECTED"), this);
  auto* cancel = new QPushButton(Text("IDS_ANNULLA"), this);
  assembly_->setObjectName("assembly");
  all_->setObjectName("all");
  selected_->setObjectName("selected");
  cancel->setObjectName("cancel");
  selected_->setDefault(true);
  for (QPushButton* b : {assembly_, all_, selected_, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // In operations mode the whole list can't be loaded in one go, but a selection still can. The
  // assembly button stays enabled even when no part is listed.
  all_->setEnabled(!operationsMode && !shown_.empty());
  selected_->setEnabled(!shown_.empty());
  connect(assembly_, &QPushButton::clicked, this, [this] { done(import3d::kSelectorWholeModel); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(import3d::kSelectorCancelled); });
  // Rows are gathered in their displayed order, so the parts are passed on in the current sort
  // order.
  connect(all_, &QPushButton::clicked, this, [this] {
    std::vector<int> rows;
    for (int r = 0; r < list_->count(); ++r) rows.push_back(r);
    if (rows.empty()) return Tell("IDS_ERRORE");
    LoadRows(rows);
  });
  connect(selected_, &QPushButton::clicked, this, [this] {
    std::vector<int> rows;
    for (int r = 0; r < list_->count(); ++r)
      if (list_->item(r)->isSelected()) rows.push_back(r);
    if (rows.empty()) return Tell("IDS_NO_SELECTED_PIECE");
    LoadRows(rows);
  });
  resize(520, 560);
}

void CStepPieceSelectorDlg::SetStepHeaderInfo(std::string name, std::string authors, std::string organisations,
                                              std::string preprocessor, std::string system, std::string timeStamp) {
  // Turns the separator in an ISO style time into a space: "T12:30:00" ends up as " 12:30:00".
  // Every capital T in the text is replaced.
  std::replace(timeStamp.begin(), timeStamp.end(), 'T', ' ');
  stepHeader_ = {std::move(name), std::move(authors), std::move(organisations), std::move(preprocessor), std::move(system),
             std::move(timeStamp)};
  // The labels were last written, if at all, without these texts, so they are refreshed here.
  ShowDetails();
}

// Shows the name as stored in parts_, not the trimmed list text. With several items selected the
// first one returned by the list counts; with none the name stays blank, while author and time
// come from the file header regardless.
void CStepPieceSelectorDlg::ShowDetails() {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  const std::string name = chosen.isEmpty() ? std::string() : parts_[shown_[chosen.front()->data(Qt::UserRole).toInt()]].name;
  details_->setText(ToQt(GetMessageText("IDS_PART_NAME") + ": " + name + "\n" + GetMessageText("IDS_LDT_AUTHOR") + ": " +
                         stepHeader_.authors + "\n" + GetMessageText("IDS_DATE_TIME") + ": " + stepHeader_.timeStamp));
}

void CStepPieceSelectorDlg::Sort() {
  sort_ = import3d::NextPartSortState(sort_);
  header_->model()->setHeaderData(
      0, Qt::Horizontal,
      ToQt(platform::Format("%s  [ %s ]", GetMessageText("IDS_ALL").c_str(), GetMessageText(SortKey(sort_)).c_str())));
  // The items back in their original order first (their data), then in the state's.
  std::vector<QListWidgetItem*> items(list_->count(), nullptr);
  // Taking items out can change the selection; blocking the list's signals keeps ShowDetails()
  // from running on a half-emptied list.
  const QSignalBlocker blocker(list_);
  while (list_->count() > 0) {
    // takeItem() passes ownership to this function, and addItem() below gives it back to the list.
    QListWidgetItem* item = list_->takeItem(0);
    items[item->data(Qt::UserRole).toInt()] = item;
  }
  std::vector<std::string> texts;
  for (QListWidgetItem* item : items) texts.push_back(item->text().toStdString());
  // Texts and items share the original index, so an order of {2, 0, 1} puts items[2] in the first
  // row.
  for (size_t i : import3d::SortedPartOrder(texts, sort_)) list_->addItem(items[i]);
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  if (!chosen.isEmpty()) list_->scrollToItem(chosen.front());
}

// Returns indexes into parts_, in displayed order, ready for the import3d calls.
std::vector<size_t> CStepPieceSelectorDlg::SelectedParts() const {
  std::vector<size_t> chosen;
  for (int r = 0; r < list_->count(); ++r)
    if (list_->item(r)->isSelected()) chosen.push_back(shown_[list_->item(r)->data(Qt::UserRole).toInt()]);
  return chosen;
}

// Each check leaves before anything is written: no selection, no folder chosen, a folder that
// doesn't exist, or a refused overwrite. The dialog stays open afterwards, so further parts can be
// extracted.
void CStepPieceSelectorDlg::Extract() {
  const std::vector<size_t> chosen = SelectedParts();
  if (chosen.empty()) return Tell("IDS_NO_SELECTED_PIECE");
  const std::string folder =
      ChooseModel3dFolder(cpdata ? cpdata->WorkFolders.Model3dFolder : "", GetMessageText("IDS_EXTRACT_FOLDER_SELECT"));
  if (folder.empty()) return;
  if (!FolderExists(folder)) return Tell("IDS_EXTRACT_FOLDER_MISSING_ERR");
  const std::vector<std::string> targets = import3d::ExtractTargets(parts_, chosen, folder);
  // Counts the targets already present, so that one question covers them all instead of one per
  // file.
  const long existing = std::count_if(targets.begin(), targets.end(), [](const std::string& t) { return FileExists(t); });
  if (existing > 0 &&
      platform::Ui().MessageBox(platform::Format("%s ( %ld )\n", GetMessageText("IDS_EXTRACT_FOLDER_CONTAINS_EQUFILES").c_str(), existing) +
                                    GetMessageText("IDS_OVERWRITE_ALL"),
                                GetMessageText("IDS_ATTENZIONE"), platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
    return;
  const int written = import3d::ExtractParts(parts_, chosen, folder);
  // Reports written against chosen, so a partial result shows up as, for example, "(3 / 5)".
  platform::Ui().MessageBox(platform::Format("%s (%ld / %ld)\n\n", GetMessageText("IDS_EXTRACT_NSTEP_INFOLDER").c_str(),
                                             static_cast<long>(written), static_cast<long>(chosen.size())),
                            "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Expects current list rows, which must be mapped through the item data: after a sort, row 0 may
// hold index 2 and so mean shown_[2].
void CStepPieceSelectorDlg::LoadRows(const std::vector<int>& rows) {
  std::vector<size_t> chosen;
  for (int r : rows) chosen.push_back(shown_[list_->item(r)->data(Qt::UserRole).toInt()]);
  // A count of zero loaded parts keeps the dialog open with a warning; anything else closes it as
  // loaded. The compression choice is read at this moment.
  if (import3d::LoadParts(doc_, parts_, chosen, compression_->currentIndex() == 1) == 0) return Tell("IDS_NO_SELECTED_PIECE");
  done(import3d::kSelectorLoaded);
}

// Passes on only the two results that mean something was chosen; any other value from exec(), such
// as one caused by Esc or the window's close button, becomes the cancelled code.
int CStepPieceSelectorDlg::Run() {
  const int result = exec();
  return result == import3d::kSelectorLoaded || result == import3d::kSelectorWholeModel ? result
                                                                                       : import3d::kSelectorCancelled;
}

// Blocks until the dialog ends. The parts are already loaded into doc when it returns
// kSelectorLoaded; for kSelectorWholeModel the dialog itself loads nothing and leaves that to the
// caller.
int ShowStepPieceSelector(import3d::PieceSink& doc, const std::string& path,
                          const std::vector<import3d::StepPartItem>& parts, const import3d::StepHeaderTexts& header) {
  CStepPieceSelectorDlg dialog(doc, path, parts, doc.OperationsMode());
  dialog.SetStepHeaderInfo(header.name, header.authors, header.organisations, header.preprocessor, header.system,
                           header.timeStamp);
  return dialog.Run();
}

}  // namespace ui
