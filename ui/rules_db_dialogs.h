#pragma once
// The windows of the rules-database settings: the connection dialog (a database file, or a
// PostgreSQL or MySQL server) that builds, shows, tests and saves the connection, and the options
// page of the rules database (use it, the connection and its state, the operating branch, the
// rule execution log), a page of its own that the options sheet hosts.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "rules/db/db_config.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CCAMDoc;

namespace BVT_Lib_Controls {
class CMComboBox;
}

namespace ui {

class CMainFrame;
class CRibbonBar;

// How the rules windows run a modal dialog (tests answer it); the default runs it.
extern std::function<int(QDialog& dialog)> RulesExecDialog;

class CDBCF_DBConfigDlg : public QDialog {
  Q_OBJECT
 public:
  // `fileDatabase`: a SQLite file; otherwise a server (PostgreSQL or MySQL).
  CDBCF_DBConfigDlg(bool fileDatabase, QWidget* parent = nullptr);
  bool Load();
  // Builds the string from the fields into the two string fields; false with a message when a
  // field is wrong.
  bool ActionBuildConnString();
  void ActionSetShowDecrypted(bool on);
  void ActionBrowseDBFile();
  // Tests the string of the clear field with a gateway of its own; the message shown.
  std::string ActionTestDBConn();
  bool ActionSave();
  bool Saved() const { return saved_; }
  int DbType() const;

  QLineEdit* file = nullptr;
  QComboBox* serverType = nullptr;
  QLineEdit *server = nullptr, *port = nullptr, *database = nullptr;
  QLineEdit *user = nullptr, *password = nullptr;
  QPlainTextEdit* extra = nullptr;
  QCheckBox* showDecrypted = nullptr;
  QPlainTextEdit *clearString = nullptr, *maskedString = nullptr;
  QPushButton* save = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillFields();
  void ShowStrings(const std::string& clear);
  bool Check(QLineEdit* field, QLabel* label);
  bool fileDatabase_;
  TornixDB::CTornixDBConfigLoader config_;
  bool decrypted_ = false;
  bool saved_ = false;
  QLabel *fileLabel_ = nullptr, *serverLabel_ = nullptr, *portLabel_ = nullptr, *databaseLabel_ = nullptr;
  QLabel* stringLabel_ = nullptr;
};

// The rules-database page of the options sheet.
class CDBConfPage : public QWidget {
  Q_OBJECT
 public:
  explicit CDBConfPage(QWidget* parent = nullptr);
  // Fills the lists, reads the configuration, shows the settings (what the sheet does on open).
  void InitPage();
  // False, with the message shown, when the settings cannot be applied.
  bool Validate();
  // Validate, then store; false when refused.
  bool Apply();
  // The branch list may be empty when the database is not connected.
  void InitControls();
  void Load();
  void ShowSettings();
  void UpdateConnectionStatus();
  void UpdateControlStates();
  void SaveSettings();
  void OnConfigDialog(bool fileDatabase);

  QCheckBox* useDatabase = nullptr;
  QLabel* typeText = nullptr;
  QPushButton *fileConfig = nullptr, *serverConfig = nullptr;
  QLabel* branchLabel = nullptr;
  BVT_Lib_Controls::CMComboBox* branch = nullptr;
  QCheckBox* ruleLog = nullptr;
  QLabel *levelLabel = nullptr, *showModeLabel = nullptr;
  BVT_Lib_Controls::CMComboBox *level = nullptr, *showMode = nullptr;
  QLineEdit* status = nullptr;

 signals:
  void Modified();

 private:
  int dbType_ = 0;
  std::string connString_;
  bool branchesLoaded_ = false;
};

// The rules commands of the ribbon: "Define rules" opens the rules-database page, "Rule list"
// the rule list dialog; and the start-up connection when the rules database is enabled.
void InstallRulesCommands(CMainFrame& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document);

}  // namespace ui
