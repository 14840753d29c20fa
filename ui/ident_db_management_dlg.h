#pragma once
// The identification database management dialog: the stations holding the database lock or
// profile locks, with the administrator's commands to unlock one station or everything.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "sections/identification/ident_db_files.h"

class CCAMDoc;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

class CRibbonBar;

class CDBDxfManagement : public QDialog {
  Q_OBJECT
 public:
  // `administrator` asks for the administrator's code; true when it was given.
  CDBDxfManagement(sections::IdentDbPlaces places, std::function<bool()> administrator, QWidget* parent = nullptr);
  // Lists the locks again; true when there is at least one.
  bool Refresh();
  void UnlockAll();
  void UnlockStation();
  QTableWidget* Grid() const { return grid_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void RowChanged();
  sections::IdentDbFiles files_;
  std::function<bool()> administrator_;
  std::vector<std::string> lines_;
  bool databaseLockShown_ = false;
  QTableWidget* grid_ = nullptr;
  QPushButton *unlockAll_ = nullptr, *unlockStation_ = nullptr;
  QLabel *user_ = nullptr, *pc_ = nullptr;
};

// The stations registered on the identification entry of the open piece, with the command that
// makes this station the entry's master.
class CDBDxfSectionManagement : public QDialog {
  Q_OBJECT
 public:
  // `section` is the entry's profile lock section (N_<group>_<letters>); `doc` (may be null) is
  // refreshed after each listing.
  CDBDxfSectionManagement(sections::IdentDbPlaces places, std::string section, std::function<bool()> administrator,
                          CCAMDoc* doc, QWidget* parent = nullptr);
  // Lists the stations again; true when there is at least one.
  bool Refresh();
  void GetMasterRights();
  QTableWidget* Grid() const { return grid_; }
  QPushButton* MasterButton() const { return master_; }

 private:
  sections::IdentDbFiles files_;
  std::string section_;
  std::function<bool()> administrator_;
  CCAMDoc* doc_;
  std::vector<std::string> lines_;
  QTableWidget* grid_ = nullptr;
  QPushButton* master_ = nullptr;
};

// The profile lock section of the current piece's identification entry: its group, "_" and the
// letters of its drawing's entry; empty when the drawing is not stored.
std::string ProfileLockSection(const CCAMDoc& doc, const sections::IdentDbPlaces& places);

// The administrator's code of the program INI in the password prompt; false when none is set.
bool AskAdministratorCode(QWidget* parent);
// Puts the dialog behind its ribbon command.
void InstallIdentDbCommands(QWidget& frame, CRibbonBar& ribbon);

}  // namespace ui
