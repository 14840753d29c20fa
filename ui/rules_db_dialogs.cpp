/*
 * Lets the user point the rules database at a SQLite file or a PostgreSQL or MySQL server and
 * choose the branch and rule-log settings, and connects the database when the commands are
 * installed. The connection dialog works on text: Build turns the fields into a connection string,
 * and Test and Save use that string, not the fields. The options page opens this dialog, reloads
 * what it saved and keeps its own settings in cpdata and an INI file. Both share
 * TornixDB::ProgramGateway(), whose iniFileName InstallRulesCommands sets, so that call must come
 * before either is opened.
 */
#include "ui/rules_db_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/string_lists.h"
#include "core/time_process.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "rules/data/guid_text.h"
#include "rules/db/gateway.h"
#include "rules/db/program_gateway.h"
#include "ui/main_frame.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/rule_list_dlg.h"
#include "ui/exec_rule_list_pane.h"
#include "ui/doc_data_info_dlg.h"
#include "ui/rules_controls.h"
#include "ui/small_dialogs.h"
// After the ODBC layer, whose member Handle the Open CASCADE macro would rewrite.
#include "document/cam_doc.h"
#include "document/command_map.h"

namespace ui {

using BVT_Lib::DbValue;
using TornixDB::CTornixDBConfigLoader;
using TornixDB::CTornixDBGateway;

// The modal dialogs here are run through this replaceable function, so a caller can drive them
// without a real event loop. The result counts for the password question; the connection dialog is
// judged by Saved() instead.
std::function<int(QDialog& dialog)> RulesExecDialog = [](QDialog& d) { return d.exec(); };

namespace {

QString T(const char* key) { return ToQt(GetMessageText(key)); }

void Tell(const std::string& text, unsigned icon = platform::MB_ICONWARNING) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | icon);
}

// The message shown and traced with its method and location.
void Report(const char* method, const std::string& text, const char* source, int line) {
  DebugTraceIfReady(FormatMsgLogLine(FormatMethodError(method, FormatSourceRef(text, source, line))) + "\n");
  Tell(text);
}

std::string Trimmed(const QLineEdit* e) { return std::string(platform::Trim(FromQt(e->text()))); }

QLineEdit* LimitedEdit(QWidget* parent, int limit) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(limit);
  return e;
}

// The server types a server dialog offers.
const int kServerTypes[] = {TornixDB::kDbPostgreSQL, TornixDB::kDbMySQL};

}  // namespace

// ---- connection dialog ----

CDBCF_DBConfigDlg::CDBCF_DBConfigDlg(bool fileDatabase, QWidget* parent) : QDialog(parent), fileDatabase_(fileDatabase) {
  // Builds one of two layouts. File mode creates the file field and no server widgets, server mode
  // the reverse, so code using file, serverType, server, port or database has to check the mode
  // first.
  setObjectName(fileDatabase ? "rulesDbFileDialog" : "rulesDbServerDialog");
  setWindowTitle(T(fileDatabase ? "IDS_FILE_DB" : "IDS_SERVER_DB"));
  auto* form = new QFormLayout;
  if (fileDatabase_) {
    file = new QLineEdit(this);
    auto* browse = new QPushButton("...", this);
    auto* row = new QHBoxLayout;
    row->addWidget(file);
    row->addWidget(browse);
    fileLabel_ = new QLabel(T("IDS_DB_FULL_FILE_NAME"), this);
    form->addRow(fileLabel_, row);
    connect(browse, &QPushButton::clicked, this, &CDBCF_DBConfigDlg::ActionBrowseDBFile);
  } else {
    serverType = new QComboBox(this);
    // The type number travels as the item's data; DbType() and the findData call in Load depend on
    // it, not on the shown text or the position.
    for (int t : kServerTypes) serverType->addItem(ToQt(TornixDB::DbTypeToText(t)), t);
    form->addRow(new QLabel(T("IDS_DB_TYPE"), this), serverType);
    server = new QLineEdit(this);
    port = LimitedEdit(this, 10);
    database = new QLineEdit(this);
    serverLabel_ = new QLabel(T("IDS_DB_SERVER"), this);
    portLabel_ = new QLabel(T("IDS_DB_PORT"), this);
    databaseLabel_ = new QLabel(T("IDS_DB_DATABASE_NAME"), this);
    form->addRow(serverLabel_, server);
    form->addRow(portLabel_, port);
    form->addRow(databaseLabel_, database);
  }
  user = LimitedEdit(this, 50);
  password = LimitedEdit(this, 50);
  password->setEchoMode(QLineEdit::Password);
  extra = new QPlainTextEdit(this);
  extra->setMaximumHeight(60);
  form->addRow(new QLabel(T("IDS_DB_USER"), this), user);
  form->addRow(new QLabel(T("IDS_DB_PASSWORD"), this), password);
  form->addRow(new QLabel(T("IDS_DB_EXTRA_PARAMS"), this), extra);
  auto* build = new QPushButton(T("IDS_BUILD_DB_CONN_STRING"), this);
  build->setObjectName("build");
  form->addRow(QString(), build);
  stringLabel_ = new QLabel(T("IDS_DB_CONN_STRING"), this);
  showDecrypted = new QCheckBox(T("IDS_SHOW_DECRYPTED"), this);
  form->addRow(stringLabel_, showDecrypted);
  clearString = new QPlainTextEdit(this);
  maskedString = new QPlainTextEdit(this);
  for (QPlainTextEdit* e : {clearString, maskedString}) {
    e->setReadOnly(true);
    e->setMaximumHeight(70);
  }
  clearString->setObjectName("clearString");
  maskedString->setObjectName("maskedString");
  form->addRow(clearString);
  form->addRow(maskedString);
  auto* buttons = new QHBoxLayout;
  auto* test = new QPushButton(T("IDS_TEST_DB_CONN"), this);
  test->setObjectName("test");
  save = new QPushButton(T("IDS_SAVE"), this);
  save->setObjectName("save");
  auto* exit = new QPushButton(T("IDS_EXIT"), this);
  buttons->addWidget(test);
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // Hidden from the start, yet still filled: this box holds the working string that Test and Save
  // read, whether or not the user can see it.
  clearString->setVisible(false);
  connect(build, &QPushButton::clicked, this, &CDBCF_DBConfigDlg::ActionBuildConnString);
  connect(showDecrypted, &QCheckBox::clicked, this, &CDBCF_DBConfigDlg::ActionSetShowDecrypted);
  // ActionTestDBConn returns its outcome as text alone, so success is recognised by comparing with
  // the success message. Changing what that method returns on success would turn the icon into a
  // warning.
  connect(test, &QPushButton::clicked, this, [this] {
    const std::string m = ActionTestDBConn();
    Tell(m, m == GetMessageText("IDS_DB_CONNECTION_SUCCEEDED") ? platform::MB_ICONINFORMATION : platform::MB_ICONWARNING);
  });
  connect(save, &QPushButton::clicked, this, &CDBCF_DBConfigDlg::ActionSave);
  // None of these buttons accepts the dialog: Save leaves it open and Exit rejects. Whoever runs
  // it has to ask Saved(), not the exec result.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// File mode has a fixed type and no serverType combo to ask; in server mode the answer follows the
// combo's current choice, even before anything is built or saved.
int CDBCF_DBConfigDlg::DbType() const {
  return fileDatabase_ ? TornixDB::kDbSQLite : serverType->currentData().toInt();
}

void CDBCF_DBConfigDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Save stays disabled when the stored configuration could not be read. The fields are filled in
  // either case, from whatever config_ then holds.
  save->setEnabled(Load());
  FillFields();
}

// Fills config_ and returns whether saving may be offered. An uninitialised gateway or a read
// error is reported and gives false; a stored configuration of the other kind is no error and
// gives true with an empty builder's string.
bool CDBCF_DBConfigDlg::Load() {
  const char* method = "CDBCF_DBConfigDlg::Load";
  CTornixDBGateway& g = TornixDB::ProgramGateway();
  if (!g.initialised) {
    Report(method, "Not initialized DB Gateway: cannot load data", "DBCF_DBConfigDlg", __LINE__);
    return false;
  }
  // Defaults go in first, so config_ is already consistent with this dialog's type if reading
  // throws or the stored type belongs to the other mode.
  config_.DbType = DbType();
  config_.DbConnString = TornixDB::NewConnStringBuilder(config_.DbType)->ToString(false);
  try {
    CTornixDBConfigLoader read;
    read.LoadFromIniFile(g.iniFileName, nullptr);
    // A file dialog takes over a stored SQLite configuration and a server dialog a PostgreSQL or
    // MySQL one. With MySQL stored, for example, the file dialog keeps its defaults instead of
    // showing server data as a file name.
    const bool mine = fileDatabase_ ? read.DbType == TornixDB::kDbSQLite
                                    : (read.DbType == TornixDB::kDbPostgreSQL || read.DbType == TornixDB::kDbMySQL);
    if (mine) {
      config_ = read;
      // The combo must follow the loaded type before FillFields runs, because the connection
      // string is parsed by a builder chosen through DbType().
      if (serverType) serverType->setCurrentIndex(serverType->findData(read.DbType));
    }
  } catch (const std::exception& e) {
    Report(method, std::string("DB Configuration load error: ") + e.what(), "DBCF_DBConfigDlg", __LINE__);
    return false;
  }
  return true;
}

// Puts the working string in one box and a display copy in the other. The copy is made by parsing
// and rewriting the string, so it depends on DbType() matching the string's type; an empty
// password stays empty rather than becoming asterisks.
void CDBCF_DBConfigDlg::ShowStrings(const std::string& clear) {
  clearString->setPlainText(ToQt(clear));
  // In place of the encrypted string: the same with the password hidden.
  auto b = TornixDB::NewConnStringBuilder(DbType());
  b->FromString(clear, false);
  if (!b->password.empty()) b->password = "*****";
  maskedString->setPlainText(ToQt(b->ToString(false)));
}

// Shows config_ in the boxes and spreads its parts over the edit fields. With an empty string the
// fields keep what they had.
void CDBCF_DBConfigDlg::FillFields() {
  showDecrypted->setChecked(decrypted_);
  clearString->setVisible(decrypted_);
  maskedString->setVisible(!decrypted_);
  ShowStrings(config_.DbConnString);
  if (config_.DbConnString.empty()) return;
  auto b = TornixDB::NewConnStringBuilder(DbType());
  b->FromString(config_.DbConnString, false);
  // The cast is unchecked. It relies on the builder for SQLite, PostgreSQL and MySQL being of this
  // class or derived from it; a new type offered by the dialog has to keep to that.
  auto* m = static_cast<TornixDB::CDBCS_MySQLDBConnStringBuilder*>(b.get());
  if (fileDatabase_) {
    file->setText(ToQt(m->database));
  } else {
    server->setText(ToQt(m->server));
    // Port 0 stands for no port given and is shown as blank, matching ActionBuildConnString, which
    // leaves the builder's port alone when the field is blank.
    port->setText(m->port > 0 ? QString::number(m->port) : QString());
    database->setText(ToQt(m->database));
  }
  user->setText(ToQt(b->user));
  password->setText(ToQt(b->password));
  extra->setPlainText(ToQt(b->extraParams));
}

// True when the field holds more than blanks; otherwise the user is told, with the label's text
// naming the field.
bool CDBCF_DBConfigDlg::Check(QLineEdit* field, QLabel* label) {
  if (!Trimmed(field).empty()) return true;
  Tell(FromQt(label->text()) + ": " + GetMessageText("IDS_NOT_VALID_VALUE"));
  return false;
}

// Turns the fields into a string shown by ShowStrings; config_ and the INI file do not change
// until ActionSave. The first field found invalid is reported and stops the build, leaving the
// previous string in place.
bool CDBCF_DBConfigDlg::ActionBuildConnString() {
  TornixDB::CDBCS_MySQLDBConnStringBuilder b;
  if (fileDatabase_) {
    if (!Check(file, fileLabel_)) return false;
    b.driver = "SQLite3";
    b.database = Trimmed(file);
  } else {
    if (!Check(server, serverLabel_)) return false;
    const std::string p = Trimmed(port);
    // A blank port is allowed, otherwise digits alone: "5432" passes, while "54a2" and "-1" are
    // refused before ParseInt sees them.
    if (!p.empty() && p.find_first_not_of("0123456789") != std::string::npos) {
      Tell(FromQt(portLabel_->text()) + ": " + GetMessageText("IDS_NOT_VALID_VALUE"));
      return false;
    }
    if (!Check(database, databaseLabel_)) return false;
    // One builder class serves all three types, so the driver name is what tells MySQL from
    // PostgreSQL in the finished string.
    b.driver = DbType() == TornixDB::kDbMySQL ? "MySQL ODBC 3.51 Driver" : "PostgreSQL Unicode";
    b.server = Trimmed(server);
    if (!p.empty()) b.port = platform::ParseInt(p);
    b.database = Trimmed(database);
  }
  b.user = Trimmed(user);
  b.password = Trimmed(password);
  b.extraParams = FromQt(extra->toPlainText());
  // One line: the string is stored on one INI line.
  for (char& c : b.extraParams)
    if (c == '\n' || c == '\r') c = ';';
  ShowStrings(b.ToString(false));
  return true;
}

// Switches between the clear and the masked box. Turning the clear view on asks for the password
// when the string in config_ has one; turning it off, or having no password there, needs no
// question.
void CDBCF_DBConfigDlg::ActionSetShowDecrypted(bool on) {
  if (on != decrypted_) {
    bool allowed = true;
    if (on) {
      auto b = TornixDB::NewConnStringBuilder(DbType());
      b->FromString(config_.DbConnString, false);
      if (!b->password.empty()) {
        CAskPasswordDlg ask(b->password, " ", GetMessageText("IDS_PASSWORD"), GetMessageText("IDS_ANNULLA"), this);
        allowed = RulesExecDialog(ask) == QDialog::Accepted;
      }
    }
    if (allowed) decrypted_ = on;
  }
  // The click has already flipped the check box, so it is set back from decrypted_ when the
  // question was refused. The slot hangs on clicked, which setChecked does not emit, so this does
  // not call it again.
  showDecrypted->setChecked(decrypted_);
  clearString->setVisible(decrypted_);
  maskedString->setVisible(!decrypted_);
}

void CDBCF_DBConfigDlg::ActionBrowseDBFile() {
  platform::FileChoice choice;
  choice.title = FromQt(windowTitle());
  choice.filter = "SQLite Files (*.sqlite;*.db)|*.sqlite;*.db||";
  choice.defaultExtension = "sqlite";
  std::string current = Trimmed(file);
  // Browsing starts in the folder of the file already entered, or in the default database folder
  // when the field is blank. Cancelling leaves the field as it was.
  choice.initialPath = current.empty() ? TornixDB::GetDefaultDbFolder(CTornixDBConfigLoader::ProgramFolder())
                                         : ExtractFolderPath(current);
  if (auto chosen = platform::Ui().ChooseFile(choice)) file->setText(ToQt(*chosen));
}

// Tries the string in clearString on a gateway of its own, so the program's running connection is
// not replaced. Edited fields count only after Build. The result is the message to show, for
// failure as well as success.
std::string CDBCF_DBConfigDlg::ActionTestDBConn() {
  CTornixDBGateway test;
  test.configuration.DbType = DbType();
  test.configuration.DbConnString = std::string(platform::Trim(FromQt(clearString->toPlainText())));
  if (!test.DBConnect(false)) {
    const std::string why = test.GetLastErrorText();
    return GetMessageText("IDS_DB_CONNECTION_FAILED") + (why.empty() ? "" : "\n" + why);
  }
  try {
    const int r = test.DBExecConnect();
    // DBExecConnect answers 1 for success, -1 for failure and -2 for a database version outside
    // the supported range. For -2 the message gives the range and the version found, so the user
    // can see which side is too old.
    if (r == -2) {
      TornixDB::CIMExSwVersion lo, hi, db;
      test.GetDALMinDBVersion(lo);
      test.GetDALMaxDBVersion(hi);
      test.GetDBVersion(db);
      return platform::Format("%s.\nDBDAL Version = [%s .. %s]\nDB Version = %s",
                              GetMessageText("IDS_NOT_VALID_DB_VERSION").c_str(), lo.ToText(".", "--").c_str(),
                              hi.ToText(".", "--").c_str(), db.ToText(".", "--").c_str());
    }
    if (r == -1) return GetMessageText("IDS_DB_EXEC_CONNECTION_FAILED");
    if (r != 1) return platform::Format("DBGateway.DBExecConnect  Unknown return code: %d", r);
  } catch (const std::exception& e) {
    return std::string("DBGateway DBExecConnect error: ") + e.what();
  }
  return GetMessageText("IDS_DB_CONNECTION_SUCCEEDED");
}

// Stores the string of clearString with the dialog's current type; fields edited since the last
// Build are not included. An empty string is refused, and a write error is reported and gives
// false.
bool CDBCF_DBConfigDlg::ActionSave() {
  const std::string text(platform::Trim(FromQt(clearString->toPlainText())));
  if (text.empty()) {
    Tell(FromQt(stringLabel_->text()) + ": " + GetMessageText("IDS_NOT_VALID_VALUE"));
    return false;
  }
  config_.DbType = DbType();
  config_.DbConnString = text;
  try {
    config_.SaveToIniFile(TornixDB::ProgramGateway().iniFileName, nullptr);
  } catch (const std::exception& e) {
    Report("CDBCF_DBConfigDlg::ActionSave", std::string("Connection string save error: ") + e.what(), "DBCF_DBConfigDlg",
           __LINE__);
    return false;
  }
  // Set after the file was written and not reset by a later failed save, so the options page still
  // reloads what an earlier save stored.
  saved_ = true;
  return true;
}

// ---- options page ----

CDBConfPage::CDBConfPage(QWidget* parent) : QWidget(parent) {
  setObjectName("rulesDbPage");
  setWindowTitle(T("IDS_DB_CONF"));
  auto* layout = new QVBoxLayout(this);
  useDatabase = new QCheckBox(T("IDS_CONNETTI_DATABASE"), this);
  layout->addWidget(useDatabase);
  auto* typeRow = new QHBoxLayout;
  typeText = new QLabel(this);
  typeText->setObjectName("typeText");
  fileConfig = new QPushButton(T("IDS_FILE_DB_CONFIG"), this);
  fileConfig->setObjectName("fileConfig");
  serverConfig = new QPushButton(T("IDS_SERVER_DB_CONFIG"), this);
  serverConfig->setObjectName("serverConfig");
  typeRow->addWidget(typeText, 1);
  typeRow->addWidget(fileConfig);
  typeRow->addWidget(serverConfig);
  layout->addLayout(typeRow);
  status = new QLineEdit(this);
  status->setReadOnly(true);
  status->setObjectName("status");
  layout->addWidget(status);
  auto* form = new QFormLayout;
  branchLabel = new QLabel(T("IDS_BRANCH"), this);
  branch = new BVT_Lib_Controls::CMComboBox(this);
  branch->setObjectName("branch");
  form->addRow(branchLabel, branch);
  ruleLog = new QCheckBox(T("IDS_RULE_EXEC_LOG"), this);
  form->addRow(ruleLog);
  levelLabel = new QLabel(T("IDS_RULE_EXEC_LOG_LEVEL"), this);
  level = new BVT_Lib_Controls::CMComboBox(this);
  level->setObjectName("level");
  form->addRow(levelLabel, level);
  showModeLabel = new QLabel(T("IDS_RULE_EXEC_LOG_SHOW_MODE"), this);
  showMode = new BVT_Lib_Controls::CMComboBox(this);
  showMode->setObjectName("showMode");
  form->addRow(showModeLabel, showMode);
  layout->addLayout(form);
  layout->addStretch();
  // These slots use clicked and activated, which Qt emits for user actions and not for setChecked
  // or setCurrentIndex. ShowSettings can therefore fill the controls without raising Modified.
  connect(useDatabase, &QCheckBox::clicked, this, [this] {
    emit Modified();
    UpdateControlStates();
  });
  connect(ruleLog, &QCheckBox::clicked, this, [this] {
    emit Modified();
    UpdateControlStates();
  });
  connect(level, qOverload<int>(&QComboBox::activated), this, &CDBConfPage::Modified);
  connect(showMode, qOverload<int>(&QComboBox::activated), this, &CDBConfPage::Modified);
  connect(fileConfig, &QPushButton::clicked, this, [this] { OnConfigDialog(true); });
  connect(serverConfig, &QPushButton::clicked, this, [this] { OnConfigDialog(false); });
}

// The order matters: the lists must be filled before ShowSettings can select in them, and Load
// supplies the type it shows. A failed branch query throws from here, so the caller needs a
// handler.
void CDBConfPage::InitPage() {
  InitControls();
  Load();
  ShowSettings();
}

// Refills the three lists. Branches come from the database and need execMode; levels and show
// modes are fixed and are filled without a connection.
void CDBConfPage::InitControls() {
  CTornixDBGateway& g = TornixDB::ProgramGateway();
  branch->Clear();
  branchesLoaded_ = false;
  // A former call may have hidden the branch row, so it is shown again before deciding anew.
  branchLabel->setVisible(true);
  branch->setVisible(true);
  if (g.execMode) {
    auto record = g.CreateRcBranch();
    auto select = g.CreateSqlBuilder();
    select->AddAllFields(*record);
    select->SetFrom(*record);
    select->AddOrderBy(*record, "Name");
    auto view = g.CreateView();
    BVT_Lib::CMDataTable table;
    if (view->Load(select->GetSqlText(g.Dialect())) != 0)
      throw std::runtime_error(FormatErrorText("CDBConfPage::GetBranchsTable", "View load error", "DBConfPage", __LINE__));
    g.DataTable_Fill(*view, table);
    for (int r = 0; r < table.RowCount(); ++r) {
      // Mind the argument order: GetValue takes column then row, SetValue row then column. The
      // text falls back from column 2 to column 1 and then to a placeholder: an empty description
      // with the name "Milling" is listed as "Milling".
      const DbValue name = table.GetValue(1, r), desc = table.GetValue(2, r);
      std::string text = BVT_Lib::DBValue_ToString(&desc, "");
      if (text.empty()) text = BVT_Lib::DBValue_ToString(&name, "");
      if (text.empty()) text = "<NoName>";
      table.SetValue(r, 2, DbValue::Text(text));
    }
    branch->LoadFromDataTable(record->Column("Id"), record->Column("Description"), table);
    // Reached only when the query and the fill succeeded, even with no rows. SaveSettings needs
    // this to tell a list without a selection from a list that was never filled.
    branchesLoaded_ = true;
    // With a single branch and one already set there is nothing to choose, so the row is hidden.
    // The list stays filled and selectable, and SaveSettings goes on reading it.
    if (branch->count() == 1 && cpdata && cpdata->CurrentBranchIdSet) {
      branchLabel->setVisible(false);
      branch->setVisible(false);
    }
  }
  level->Clear();
  for (int i = 1; i <= 15; ++i) level->AddItem(DbValue::Int(i), std::to_string(i));
  showMode->Clear();
  const char* modes[] = {"IDS_RULE_EXEC_LOG_SHOW__NEVER", "IDS_RULE_EXEC_LOG_SHOW__ON_ERROR", "IDS_RULE_EXEC_LOG_SHOW__ALWAYS"};
  // The stored values are 1 for never, 2 for on error and 3 for always, so the order of modes is
  // part of the settings format.
  for (int i = 0; i < 3; ++i) showMode->AddItem(DbValue::Int(i + 1), GetMessageText(modes[i]));
}

// Reads the stored type and string, which can differ from what the gateway is using until the
// program restarts. When the gateway is not initialised or reading fails, the former values stay.
void CDBConfPage::Load() {
  CTornixDBGateway& g = TornixDB::ProgramGateway();
  if (!g.initialised) return;
  try {
    CTornixDBConfigLoader c;
    c.LoadFromIniFile(g.iniFileName, nullptr);
    dbType_ = c.DbType;
    connString_ = c.DbConnString;
  } catch (const std::exception& e) {
    Report("CDBConfPage::Load", std::string("DB Configuration load error: ") + e.what(), "DBConfPage", __LINE__);
  }
}

void CDBConfPage::ShowSettings() {
  // The box shows the INI value, while UpdateControlStates compares it with RulesDbEnabled in
  // memory.
  useDatabase->setChecked(cpdata && ReadIniInt(cpdata->IniPath, "TornixDB", "DBEnabled", 0) == 1);
  typeText->setText(ToQt(TornixDB::DbTypeToText(dbType_)));
  if (cpdata && cpdata->CurrentBranchIdSet) branch->SelectByValue(BVT_Lib::DbValueToGuid(&cpdata->CurrentBranchId));
  else branch->setCurrentIndex(-1);
  ruleLog->setChecked(cpdata && cpdata->RuleExecLog);
  if (cpdata) {
    // SelectByValue matches kind as well as value, hence DbValue::Int as in InitControls. A stored
    // level of 20 matches none of 1 to 15 and leaves no selection, which Validate then refuses
    // while the log is on.
    level->SelectByValue(DbValue::Int(cpdata->RuleExecLogLevel));
    showMode->SelectByValue(DbValue::Int(cpdata->RuleExecLogShowMode));
  }
  UpdateConnectionStatus();
  UpdateControlStates();
}

// Describes the configuration the gateway is running with, not the one last saved: the database
// alone for SQLite, otherwise "server - database". Without a connection the description is empty,
// and the wording after the colon depends on execMode alone.
void CDBConfPage::UpdateConnectionStatus() {
  CTornixDBGateway& g = TornixDB::ProgramGateway();
  std::string description;
  if (g.connected || g.execMode) {
    auto b = TornixDB::NewConnStringBuilder(g.configuration.DbType);
    if (b) {
      b->FromString(g.configuration.DbConnString, false);
      if (auto* a = dynamic_cast<TornixDB::CDBCS_AccessDBConnStringBuilder*>(b.get())) description = a->dataSource;
      if (auto* m = dynamic_cast<TornixDB::CDBCS_MySQLDBConnStringBuilder*>(b.get()))
        description = g.configuration.DbType == TornixDB::kDbSQLite ? m->database : m->server + " - " + m->database;
    }
  }
  status->setText(ToQt(description + ": " + GetMessageText(g.execMode ? "IDS_DB_EXEC_CONNECTED" : "IDS_DB_DISCONNECTED")));
}

void CDBConfPage::UpdateControlStates() {
  // The connection buttons work only while the check box agrees with the setting in force. After
  // ticking or clearing it the user has to apply first; without cpdata they stay disabled.
  const bool same = cpdata && useDatabase->isChecked() == cpdata->RulesDbEnabled;
  const bool enabled = TornixDB::ProgramGateway().initialised && same;
  fileConfig->setEnabled(enabled);
  serverConfig->setEnabled(enabled);
  level->setEnabled(ruleLog->isChecked());
  showMode->setEnabled(ruleLog->isChecked());
}

// Level and show mode matter only with the log on, so they are not checked otherwise. One message
// is shown at most; when both are missing it is the one for the show mode.
bool CDBConfPage::Validate() {
  if (!ruleLog->isChecked()) return true;
  std::string message;
  if (level->currentIndex() < 0) message = FromQt(levelLabel->text()) + ": " + GetMessageText("IDS_NOT_VALID_VALUE");
  if (showMode->currentIndex() < 0) message = FromQt(showModeLabel->text()) + ": " + GetMessageText("IDS_NOT_VALID_VALUE");
  if (message.empty()) return true;
  Tell(message);
  return false;
}

bool CDBConfPage::Apply() {
  if (!Validate()) return false;
  SaveSettings();
  return true;
}

// Writes the settings to cpdata and the INI file without checking them; Apply calls Validate
// first.
void CDBConfPage::SaveSettings() {
  if (!cpdata) return;
  // Handled only on a real change, so applying twice does not repeat the restart notice. The
  // restart is needed because the connection is opened from RulesDbEnabled in
  // InstallRulesCommands, not here.
  if (useDatabase->isChecked() != cpdata->RulesDbEnabled) {
    cpdata->RulesDbEnabled = useDatabase->isChecked();
    WriteIniString(cpdata->IniPath, "TornixDB", "DBEnabled", cpdata->RulesDbEnabled ? "1" : "0");
    Tell(GetMessageText("IDS_OCCORRE_RIAVVIARE_TORNIX"), platform::MB_ICONINFORMATION);
  }
  // A list that could not be filled (no database) says nothing about the branch: it stays.
  if (branchesLoaded_) {
    DbValue v;
    // No selection and a null GUID are treated alike: the current branch is cleared in memory and
    // a null GUID is written to the INI file.
    const CMGuid chosen = branch->SelectedValue(v) ? BVT_Lib::DBValue_ToGuid(&v, nullptr) : CMGuid{};
    if (!chosen.IsNull()) {
      cpdata->SetCurrentBranchId(&chosen);
    } else {
      cpdata->CurrentBranchId = {};
      cpdata->CurrentBranchIdSet = 0;
      WriteIniString(cpdata->IniPath, "GENERAL", "BRANCH_ID", BVT_Lib::GuidToString(CMGuid{}));
    }
  }
  cpdata->RuleExecLog = ruleLog->isChecked();
  WriteIniString(cpdata->IniPath, "TornixDB", "ruleExecLog", cpdata->RuleExecLog ? "1" : "0");
  // With the log off, the level and show mode keep their stored values and are there again when it
  // is turned back on.
  if (ruleLog->isChecked()) {
    DbValue v;
    if (level->SelectedValue(v)) cpdata->SetRuleExecLogLevel(BVT_Lib::DBValue_ToInt(&v, 0));
    if (showMode->SelectedValue(v)) cpdata->SetRuleExecLogShowMode(BVT_Lib::DBValue_ToInt(&v, 0));
  }
  // Shows the stored state again. As the check box now agrees with RulesDbEnabled, the connection
  // buttons can become enabled.
  ShowSettings();
}

// The dialog writes the INI file itself, so a save is followed by rereading it. The running
// gateway keeps its present configuration, hence the restart notice.
void CDBConfPage::OnConfigDialog(bool fileDatabase) {
  CDBCF_DBConfigDlg dialog(fileDatabase, this);
  RulesExecDialog(dialog);
  if (!dialog.Saved()) return;
  Load();
  ShowSettings();
  Tell(GetMessageText("IDS_OCCORRE_RIAVVIARE_TORNIX"), platform::MB_ICONINFORMATION);
}

// ---- the commands ----

namespace {

const int kDefineRules = 1988;
const int kRuleList = 5202;

// The page in a window of its own until the options sheet hosts it.
class RulesOptionsDialog : public QDialog {
 public:
  // The page is created empty; the caller has to run InitPage before showing the dialog.
  explicit RulesOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("rulesOptionsDialog");
    setWindowTitle(T("IDS_DB_CONF"));
    page = new CDBConfPage(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(buttons);
    // OK closes the window only when Apply succeeded, so a refused level or show mode keeps it
    // open. Cancel just closes and does not take back an earlier Apply.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      if (page->Apply()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { page->Apply(); });
  }
  CDBConfPage* page;
};

}  // namespace

// Prepares the gateway, connects when the database is enabled, then registers the commands.
// Handlers keep the frame's pointer and a copy of the document function, so the frame has to
// outlive them.
void InstallRulesCommands(CMainFrame& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document) {
  if (cpdata) {
    CTornixDBConfigLoader::SetProgramFolder(cpdata->ProgramFolder);
    // Set even with the database off, because the options page and the connection dialog use this
    // path for reading and saving.
    TornixDB::ProgramGateway().iniFileName = cpdata->GetTornixDBIniPath();
    std::string message;
    if (cpdata->RulesDbEnabled) {
      // A failed connection is only traced, without a message box, and the commands are installed
      // all the same.
      const bool ok = TornixDB::ConnectTornixDB(*cpdata, &message);
      DebugTraceIfReady(FormatMsgLogLine(ok ? "Database Connected\n\t\tTornixDAL version: " +
                                                  TornixDB::ProgramGateway().GetDLLFileFormatteVersion()
                                            : "Database Connection FAILED: " + message) +
                        "\n");
    }
  }
  QWidget* parent = &frame;
  ribbon.Router().SetHandler(kDefineRules, [parent] {
    try {
      RulesOptionsDialog dialog(parent);
      // InitPage can throw when the branch query fails; the catch turns that into a message, so
      // the exception does not leave the command handler.
      dialog.page->InitPage();
      RulesExecDialog(dialog);
    } catch (const std::exception& e) {
      Tell(std::string("Execution error: ") + e.what());
    }
  });
  // The rule list dialog by the rules of the document's rule commands.
  ribbon.Router().SetHandler(
      kRuleList, [parent, document] { CRuleListDlg::Open(parent, document()); },
      [document] {
        // There may be no document, in which case the rule list is disabled. Otherwise it is
        // enabled exactly when the document's own command 1987 is.
        const CCAMDoc* d = document();
        return document::CommandState{d && CCAMDoc::Commands().State(*d, 1987).enabled};
      });
  InstallExecRuleListPane(frame, ribbon, document);
  RegisterDocDataInfoCommand();
}

}  // namespace ui
