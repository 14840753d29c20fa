#include "ui/ident_db_management_dlg.h"

#include <QBrush>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/text.h"
#include "ui/access_code.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/save_dialogs.h"

namespace ui {
namespace {

constexpr int kManagementCommand = 5239;

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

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
  grid_ = new QTableWidget(0, 3, box);
  grid_->setHorizontalHeaderLabels({Msg("IDS_USER"), Msg("IDS_PC"), Msg("IDS_LOGIN")});
  QFont bold = grid_->horizontalHeader()->font();
  bold.setBold(true);
  grid_->horizontalHeader()->setFont(bold);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(0, 200);
  grid_->setColumnWidth(1, 133);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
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
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { RowChanged(); });
  resize(560, 320);
  Refresh();
}

bool CDBDxfManagement::Refresh() {
  grid_->setRowCount(0);
  lines_.clear();
  unlockAll_->setEnabled(false);
  unlockStation_->setEnabled(false);
  user_->clear();
  pc_->clear();
  std::vector<std::string> list;
  files_.ListLockingUsers(list);
  databaseLockShown_ = false;
  std::string holder;
  if (files_.IsDatabaseLockedByOther(&holder, false) == 1) {
    list.insert(list.begin(), holder);
    databaseLockShown_ = true;
  }
  if (list.empty()) return false;
  lines_ = list;
  for (size_t r = 0; r < lines_.size(); ++r) {
    const sections::LockHolderParts parts = sections::ParseLockHolder(lines_[r], false);
    const bool databaseRow = databaseLockShown_ && r == 0;
    const std::string user = databaseRow ? parts.user + " (" + GetMessageText("IDS_LOCKING") + ")" : parts.user;
    grid_->insertRow(static_cast<int>(r));
    int column = 0;
    for (const std::string& text : {user, parts.pc, parts.displayTime}) {
      auto* item = new QTableWidgetItem(ToQt(text));
      item->setTextAlignment(Qt::AlignCenter);
      // The data of the row, so that a user name with blanks is never cut from its label.
      item->setData(Qt::UserRole, ToQt(column == 0 ? parts.user : parts.pc));
      if (databaseRow) {
        item->setForeground(QBrush(QColor(255, 0, 0)));
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      grid_->setItem(static_cast<int>(r), column++, item);
    }
  }
  unlockAll_->setEnabled(true);
  unlockStation_->setEnabled(true);
  grid_->setCurrentCell(0, 0);
  RowChanged();
  return true;
}

void CDBDxfManagement::RowChanged() {
  const int row = grid_->currentRow();
  if (row < 0 || !grid_->item(row, 1)) return;
  user_->setText(grid_->item(row, 0)->data(Qt::UserRole).toString());
  pc_->setText(grid_->item(row, 1)->data(Qt::UserRole).toString());
}

void CDBDxfManagement::UnlockAll() {
  if (!administrator_ || !administrator_()) return;
  files_.ResetLockFile();
  Refresh();
}

void CDBDxfManagement::UnlockStation() {
  const int row = grid_->currentRow();
  if (row < 0 || !administrator_ || !administrator_()) return;
  const std::string user = FromQt(user_->text()), pc = FromQt(pc_->text());
  // The database lock row frees that station's lock, and only that station's.
  if (databaseLockShown_ && row == 0) {
    files_.ReleaseDatabaseLockOf(user + "|" + pc);
  }
  files_.UnlockUserPc(user, pc);
  Refresh();
}

bool AskAdministratorCode(QWidget* parent) {
  const AccessCode code = AccessCode::FromIni(cpdata ? cpdata->IniPath : std::string());
  if (!code.Enabled()) {
    platform::Ui().MessageBox(GetMessageText("IDS_DB_NO_ADMIN_CODE"), GetMessageText("IDS_ACCESSO_AMMINISTRATORE"),
                              platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  CPassFunzioneDlg prompt({code}, parent);
  prompt.setWindowTitle(Msg("IDS_ACCESSO_AMMINISTRATORE"));
  return prompt.exec() == QDialog::Accepted;
}

void InstallIdentDbCommands(QWidget& frame, CRibbonBar& ribbon) {
  QWidget* owner = &frame;
  ribbon.Router().SetHandler(kManagementCommand, [owner] {
    CDBDxfManagement dialog(sections::IdentDbPlaces::FromRuntime(), [owner] { return AskAdministratorCode(owner); },
                            owner);
    dialog.exec();
  });
}

}  // namespace ui
