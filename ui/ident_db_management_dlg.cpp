/*
 * Shows who holds locks on the profile identification database and lets an administrator free
 * them. One dialog lists the stations that lock the database, the other the holders of a single
 * section, whose first entry is shown as master. Both fill their grid in Refresh, which runs at
 * construction, on the check button and after a change, so the rows come from a new reading of the
 * locks. Changes go through the administrator callback first, and a missing callback counts as a
 * refusal. InstallIdentDbCommands ties the dialogs to the ribbon and the profile candidate panel.
 */
#include "ui/ident_db_management_dlg.h"

#include <QBrush>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "sections/identification/ident_lookup.h"
#include "platform/text.h"
#include "ui/access_code.h"
#include "ui/profile_candidates.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/save_dialogs.h"

namespace ui {
namespace {

// The ribbon command that opens the dialog of the stations locking the database.
constexpr int kManagementCommand = 5239;

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

// A grid of lock values: bold header cells of the keys, the columns' widths in grid units.
QTableWidget* MakeLockGrid(QWidget* parent, const std::vector<std::pair<const char*, int>>& columns) {
  auto* grid = new QTableWidget(0, static_cast<int>(columns.size()), parent);
  QStringList headers;
  for (const auto& c : columns) headers << Msg(c.first);
  grid->setHorizontalHeaderLabels(headers);
  QFont bold = grid->horizontalHeader()->font();
  bold.setBold(true);
  grid->horizontalHeader()->setFont(bold);
  grid->horizontalHeader()->setStretchLastSection(true);
  // Widths are given in units of 1/15 pixel: 3000 becomes 200, and 1900 becomes 126 by integer
  // division. The last column stretches, so its number has no lasting effect.
  for (size_t i = 0; i < columns.size(); ++i) grid->setColumnWidth(static_cast<int>(i), columns[i].second / 15);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at a time, because the station actions work on the current row alone.
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  return grid;
}

// Appends a row of centred cells; `data` (one per cell, may be short) goes to each cell's user role.
void AddLockRow(QTableWidget* grid, const std::vector<std::string>& texts, const std::vector<std::string>& data,
                const QColor* colour, bool bold) {
  const int row = grid->rowCount();
  grid->insertRow(row);
  for (size_t column = 0; column < texts.size(); ++column) {
    auto* item = new QTableWidgetItem(ToQt(texts[column]));
    item->setTextAlignment(Qt::AlignCenter);
    // A cell beyond the end of `data` gets no user role value; the section dialog passes no data
    // at all.
    if (column < data.size()) item->setData(Qt::UserRole, ToQt(data[column]));
    if (colour) item->setForeground(QBrush(*colour));
    if (bold) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
    // The table takes ownership of the item, so nothing is deleted here.
    grid->setItem(row, static_cast<int>(column), item);
  }
}

}  // namespace

CDBDxfManagement::CDBDxfManagement(sections::IdentDbPlaces places, std::function<bool()> administrator,
                                   QWidget* parent)
    : QDialog(parent), files_(std::move(places)), administrator_(std::move(administrator)) {
  setObjectName("CDBDxfManagement");
  setWindowTitle(Msg("IDS_DB_DXFRECOG_MANAGEMENT"));
  auto* box = new QGroupBox(Msg("IDS_DB_LOCKING_USER"), this);
  auto* grid = new QGridLayout(box);
  unlockAll_ = new QPushButton(Msg("IDS_UNLOCK_ALL"), box);
  unlockAll_->setObjectName("unlockAll");
  auto* check = new QPushButton(Msg("IDS_DB_CHECK"), box);
  check->setObjectName("check");
  grid_ = MakeLockGrid(box, {{"IDS_USER", 3000}, {"IDS_PC", 2000}, {"IDS_LOGIN", 2000}});
  unlockStation_ = new QPushButton(Msg("IDS_UNLOCK_FROM_USER_PC"), box);
  unlockStation_->setObjectName("unlockStation");
  user_ = new QLabel(box);
  pc_ = new QLabel(box);
  user_->setAlignment(Qt::AlignCenter);
  pc_->setAlignment(Qt::AlignCenter);
  grid->addWidget(unlockAll_, 0, 0, 1, 3);
  grid->addWidget(check, 0, 3);
  grid->addWidget(grid_, 1, 0, 1, 4);
  grid->addWidget(unlockStation_, 2, 0, 1, 2);
  grid->addWidget(user_, 2, 2);
  grid->addWidget(pc_, 2, 3);
  auto* exit = new QPushButton(Msg("IDS_APP_EXIT"), this);
  exit->setObjectName("exit");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(exit, 0, Qt::AlignRight);
  connect(unlockAll_, &QPushButton::clicked, this, &CDBDxfManagement::UnlockAll);
  connect(unlockStation_, &QPushButton::clicked, this, &CDBDxfManagement::UnlockStation);
  connect(check, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  // Moving through the grid updates the two labels, which UnlockStation later reads as the station
  // to free.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { RowChanged(); });
  resize(560, 320);
  // Comes last because Refresh uses the grid, both labels and both unlock buttons.
  Refresh();
}

// Reads the locks anew and rebuilds the grid. Returns false when nobody holds a lock; the grid and
// labels are then empty and both unlock buttons are off.
bool CDBDxfManagement::Refresh() {
  grid_->setRowCount(0);
  lines_.clear();
  // Switched off before reading, so that the early return below leaves them off.
  unlockAll_->setEnabled(false);
  unlockStation_->setEnabled(false);
  user_->clear();
  pc_->clear();
  std::vector<std::string> list;
  files_.ListLockingUsers(list);
  databaseLockShown_ = false;
  std::string holder;
  // Only a result of exactly 1 counts as a lock held by another station; other values add no row.
  if (files_.IsDatabaseLockedByOther(&holder, false) == 1) {
    // The holder of the database lock goes in front of the stations. UnlockStation relies on this
    // place: the flag together with row 0 identifies the database lock.
    list.insert(list.begin(), holder);
    databaseLockShown_ = true;
  }
  if (list.empty()) return false;
  lines_ = list;
  for (size_t r = 0; r < lines_.size(); ++r) {
    const sections::LockHolderParts parts = sections::ParseLockHolder(lines_[r], false);
    const bool databaseRow = databaseLockShown_ && r == 0;
    // The label gets a suffix in brackets, while the plain user name goes into the cell's data,
    // from which the unlock takes it.
    const std::string user = databaseRow ? parts.user + " (" + GetMessageText("IDS_LOCKING") + ")" : parts.user;
    const QColor red(255, 0, 0);
    // The data of the row, so that a user name with blanks is never cut from its label.
    AddLockRow(grid_, {user, parts.pc, parts.displayTime}, {parts.user, parts.pc}, databaseRow ? &red : nullptr,
               databaseRow);
  }
  unlockAll_->setEnabled(true);
  unlockStation_->setEnabled(true);
  grid_->setCurrentCell(0, 0);
  // Called directly as well, so that the labels are filled even if setting the current cell sends
  // no change signal. Filling them twice does no harm.
  RowChanged();
  return true;
}

void CDBDxfManagement::RowChanged() {
  const int row = grid_->currentRow();
  // The signal can arrive while the grid is cleared or a row is half filled. Cells are set from
  // left to right, so if column 1 exists, column 0 does too.
  if (row < 0 || !grid_->item(row, 1)) return;
  user_->setText(grid_->item(row, 0)->data(Qt::UserRole).toString());
  pc_->setText(grid_->item(row, 1)->data(Qt::UserRole).toString());
}

// Resets the lock file as a whole, whichever row is selected, and then lists what is left.
void CDBDxfManagement::UnlockAll() {
  if (!administrator_ || !administrator_()) return;
  files_.ResetLockFile();
  Refresh();
}

void CDBDxfManagement::UnlockStation() {
  const int row = grid_->currentRow();
  // The row is checked before the callback, so nobody is asked for the code when no station is
  // selected.
  if (row < 0 || !administrator_ || !administrator_()) return;
  // The labels hold the plain names from the cell data, without the suffix of the database row.
  const std::string user = FromQt(user_->text()), pc = FromQt(pc_->text());
  // The database lock row frees that station's lock, and only that station's.
  if (databaseLockShown_ && row == 0) {
    // The holder is passed as user and PC joined by a bar, such as "user|pc".
    files_.ReleaseDatabaseLockOf(user + "|" + pc);
  }
  // Also runs for the database row, so that station loses its user locks along with the database
  // lock.
  files_.UnlockUserPc(user, pc);
  Refresh();
}

// Lists the holders of one section, which is fixed when the dialog is made. `doc` may be null;
// then no views are updated.
CDBDxfSectionManagement::CDBDxfSectionManagement(sections::IdentDbPlaces places, std::string section,
                                                 std::function<bool()> administrator, CCAMDoc* doc, QWidget* parent)
    : QDialog(parent), files_(std::move(places)), section_(std::move(section)),
      administrator_(std::move(administrator)), doc_(doc) {
  setObjectName("CDBDxfSectionManagement");
  setWindowTitle(Msg("IDS_GET_MASTER_RIGHTS"));
  auto* box = new QGroupBox(Msg("IDS_DB_SECTION_LOCKING_USERS"), this);
  auto* boxLayout = new QVBoxLayout(box);
  grid_ = MakeLockGrid(box, {{"IDS_USER", 1900}, {"IDS_PC", 1800}, {"IDS_LOGIN", 1800}, {"IDS_RIGHTS", 1000}});
  boxLayout->addWidget(grid_);
  master_ = new QPushButton(Msg("IDS_GET_MASTER_RIGHTS"), this);
  master_->setObjectName("master");
  auto* check = new QPushButton(Msg("IDS_DB_CHECK"), this);
  check->setObjectName("check");
  auto* exit = new QPushButton(Msg("IDS_APP_EXIT"), this);
  exit->setObjectName("exit");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(master_);
  buttons->addStretch();
  buttons->addWidget(check);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  connect(master_, &QPushButton::clicked, this, &CDBDxfSectionManagement::GetMasterRights);
  connect(check, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  resize(540, 220);
  Refresh();
}

bool CDBDxfSectionManagement::Refresh() {
  grid_->setRowCount(0);
  lines_.clear();
  master_->setEnabled(false);
  // An empty section means the profile was not found. The grid stays empty and the master button
  // off.
  if (section_.empty()) return false;
  std::vector<std::string> list;
  // With no holders or an error the button stays off and the views are not told.
  if (files_.ListProfileLockers(section_, list, false, true) <= 0) return false;
  lines_ = list;
  const QColor masterColour(0, 120, 0), otherColour(160, 0, 0);
  for (size_t r = 0; r < lines_.size(); ++r) {
    const sections::LockHolderParts parts = sections::ParseLockHolder(lines_[r], false);
    // The order of the list decides the master: row 0 is marked and green, the others are red with
    // an empty rights cell.
    AddLockRow(grid_, {parts.user, parts.pc, parts.displayTime, r == 0 ? "master" : ""}, {},
               r == 0 ? &masterColour : &otherColour, false);
  }
  // Taking the rights makes sense only while this station is not the master already.
  master_->setEnabled(!files_.IsProfileMaster(section_));
  // Sent after each successful listing, including the one from the constructor, so the document's
  // views follow the lock state just read.
  if (doc_) doc_->UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
  return true;
}

void CDBDxfSectionManagement::GetMasterRights() {
  // The section is tested first, so the code is not asked for when there is nothing to take over.
  if (section_.empty() || !administrator_ || !administrator_()) return;
  files_.TakeMasterRights(section_);
  // Reads the holders again, which also updates the master button and the views.
  Refresh();
}

// Builds the section name by which the locks of the current bar's profile are kept: group "A" with
// letters "BC" gives "A_BC". The result is empty without a bar or profile, with an empty series or
// code, or when the lookup returns a negative value. Callers take empty as no section.
std::string ProfileLockSection(const CCAMDoc& doc, const sections::IdentDbPlaces& places) {
  const QBar* bar = doc.m_currentBar;
  if (!bar || !bar->profile || bar->profile->series.empty() || bar->profile->code.empty()) return "";
  sections::IdentLookupDb db(places);
  std::string group, letters;
  if (db.FindProfileEntry(group, bar->profile->series, bar->profile->code, "", letters) < 0) return "";
  return group + "_" + letters;
}

bool AskAdministratorCode(QWidget* parent) {
  // Without runtime data the path is empty instead of a null pointer being read.
  const AccessCode code = AccessCode::FromIni(cpdata ? cpdata->IniPath : std::string());
  // With no code set up, the user gets a message and the action is refused; a missing code does
  // not open the way.
  if (!code.Enabled()) {
    platform::Ui().MessageBox(GetMessageText("IDS_DB_NO_ADMIN_CODE"), GetMessageText("IDS_ACCESSO_AMMINISTRATORE"),
                              platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  CPassFunzioneDlg prompt({code}, parent);
  prompt.setWindowTitle(Msg("IDS_ACCESSO_AMMINISTRATORE"));
  return prompt.exec() == QDialog::Accepted;
}

// `frame` is kept as a plain pointer in the ribbon handler, so it has to outlive the use of that
// command.
void InstallIdentDbCommands(QWidget& frame, CRibbonBar& ribbon) {
  QWidget* owner = &frame;
  ribbon.Router().SetHandler(kManagementCommand, [owner] {
    // The database places are read when the command runs, not when it is installed, so the dialog
    // works with the current settings.
    CDBDxfManagement dialog(sections::IdentDbPlaces::FromRuntime(), [owner] { return AskAdministratorCode(owner); },
                            owner);
    dialog.exec();
  });
  // Gives the panel the number of holders for the document's profile. The names are collected but
  // dropped, and a profile without a section counts as 0.
  CProfileCandidatePanel::LockHolderCounter() = [](const CCAMDoc& doc) {
    const sections::IdentDbPlaces places = sections::IdentDbPlaces::FromRuntime();
    const std::string section = ProfileLockSection(doc, places);
    std::vector<std::string> others;
    return section.empty() ? 0 : sections::IdentDbFiles(places).ListProfileLockers(section, others, false, false);
  };
  // This `owner` is the panel's own widget and hides the frame pointer above; the dialog and the
  // code prompt are both placed over it.
  CProfileCandidatePanel::SectionLocksOpener() = [](CCAMDoc& doc, QWidget* owner) {
    const sections::IdentDbPlaces places = sections::IdentDbPlaces::FromRuntime();
    // The document is passed on so that a refresh can update its views. exec() blocks until the
    // dialog closes, so the references captured here stay valid.
    CDBDxfSectionManagement dialog(places, ProfileLockSection(doc, places),
                                   [owner] { return AskAdministratorCode(owner); }, &doc, owner);
    dialog.exec();
  };
}

}  // namespace ui
