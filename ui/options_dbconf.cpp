/*
 * Builds, tests, stores and drops the connection to the design database, and runs the options page
 * for it. Load reads the stored INI files into the controls, Typed gathers the controls into a
 * DesignDbConnection, Validate checks it, and Apply writes it and then unbinds or binds the
 * library. Text and Parse are the two directions of one string format, so a change to one must be
 * matched in the other. ShowState derives what can be edited from the radio buttons, the
 * do-not-connect box and custom_, and must run after a change to any of them.
 */
#include "ui/options_dbconf.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/option_settings.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ini.h"
#include "platform/odbc/odbc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

// ODBC looks a driver up by its registered name, so these must equal the names under which the
// drivers are installed on the PC.
constexpr const char* kSqliteDriver = "SQLite3";
constexpr const char* kPostgresDriver = "PostgreSQL Unicode";

// The value of `key` in a connection string ("KEY=value;..."), case ignored.
std::string Field(const std::string& text, std::string_view key) {
  // Walks the parts between semicolons and returns the first whose name matches, trimmed:
  // "DRIVER={SQLite3};DATABASE=/a/b.db;" with the key DATABASE gives "/a/b.db". A missing key
  // gives an empty string, the same as an empty value. Braces get no special treatment, which is
  // enough because Text refuses them inside values.
  size_t from = 0;
  // The test includes size() itself, where a trailing ';' leaves one last empty part; `from` then
  // becomes size() + 1 and the loop ends.
  while (from <= text.size()) {
    size_t end = text.find(';', from);
    if (end == std::string::npos) end = text.size();
    const std::string_view part = std::string_view(text).substr(from, end - from);
    from = end + 1;
    // Only the first '=' splits the part, so a value may contain more of them.
    const size_t eq = part.find('=');
    if (eq != std::string_view::npos && platform::EqualsNoCase(platform::Trim(part.substr(0, eq)), key))
      return std::string(platform::Trim(part.substr(eq + 1)));
  }
  return {};
}

int Ask(const char* key) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
}

void Tell(const std::string& text, unsigned icon) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | icon); }

QLineEdit* NamedEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// Null until SetDesignDbBinder is called; Apply then leaves an unbound library as it is.
DesignDbBinder binder = nullptr;

}  // namespace

void SetDesignDbBinder(DesignDbBinder b) { binder = b; }

void UnbindDesignDb(CTornixRuntimeData& data) {
  // The close function lives in the library, so it has to be called before the module is released.
  // The library may lack the entry, hence the null test.
  if (data.dal.State > 0)
    if (auto close = reinterpret_cast<int32_t (*)()>(data.dal.Entry("dalCloseDatabase"))) close();
  // The entries are addresses inside the library, so they are dropped before the module goes and
  // nothing can call into unloaded code. Apply later reads the empty Module as "not bound".
  data.dal.State = -1;
  data.dal.Entries.clear();
  data.dal.Module.reset();
  DebugTraceIfReady("QVPDAL: unbound");
}

std::string DesignDbConnection::Text() const {
  // All five values are checked whatever the kind. A ';' would end its field early and start
  // another, and braces quote in ODBC strings, so one such character makes the whole result empty
  // instead of a string with a different meaning.
  const std::string values[] = {file, host, port, database, user};
  for (const std::string& v : values)
    if (v.find_first_of(";{}") != std::string::npos) return {};
  if (kind == Sqlite) return "DRIVER={" + std::string(kSqliteDriver) + "};DATABASE=" + file + ";";
  std::string text = "DRIVER={" + std::string(kPostgresDriver) + "};SERVER=" + host + ";";
  // Port and user are optional and are left out when empty, so that the driver applies its own
  // defaults. Host "srv" and database "qv" alone give "DRIVER={PostgreSQL
  // Unicode};SERVER=srv;DATABASE=qv;".
  if (!port.empty()) text += "PORT=" + port + ";";
  text += "DATABASE=" + database + ";";
  if (!user.empty()) text += "UID=" + user + ";";
  return text;
}

// The kind is the caller's, since the INI keeps it in a key of its own; the DRIVER part is not
// looked at. Fields of the other kind stay empty.
DesignDbConnection DesignDbConnection::Parse(const std::string& text, Kind kind) {
  DesignDbConnection c;
  c.kind = kind;
  if (kind == Sqlite) {
    c.file = Field(text, "DATABASE");
  } else {
    c.host = Field(text, "SERVER");
    c.port = Field(text, "PORT");
    c.database = Field(text, "DATABASE");
    c.user = Field(text, "UID");
  }
  return c;
}

// An empty optional means success, and a value means failure with the text to show. A connection
// that Text refuses is reported without being opened. The attempt runs on the calling thread, so
// the page waits until the driver answers.
std::optional<std::string> TestDesignDbConnection(const DesignDbConnection& c) {
  const std::string text = c.Text();
  if (text.empty()) return GetMessageText("IDS_CONNESSIONE_CARATTERI_NON_VALIDI");
  try {
    auto connection = platform::odbc::Connection::Open(text);
    connection->Close();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

std::string CQVPDBConfPage::PrivateIniPath() {
  return (platform::UserAppData() / "BREVANTA" / "QV_PRO" / "QV_PRO.INI").string();
}

bool CQVPDBConfPage::ProductInstalled() {
  // The product's own INI of the system folder names an installation that holds its
  // connection file.
  const std::string system = (platform::WindowsFolder() / "QV_PRO.INI").string();
  const std::string start = platform::IniReadString(system, "SYSTEM", "START_PATH", "");
  // The error_code overload makes an unreachable or unreadable path count as "not installed" where
  // the other overload would throw.
  std::error_code ec;
  return !start.empty() && fs::is_regular_file(platform::ToHostPath(start) / "QvpDbConn.ini", ec);
}

CQVPDBConfPage::CQVPDBConfPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_QVPDBCONF", parent), data_(data) {
  setObjectName("CQVPDBConfPage");
  auto text = [](const char* key) { return ToQt(GetMessageText(key)); };
  auto* layout = new QVBoxLayout(this);
  installed_ = new QRadioButton(text("IDS_QVPRO_PRESENTE"), this);
  installed_->setObjectName("1680");
  // This pair only reports what ProductInstalled found when the page was loaded; the user cannot
  // change it.
  installed_->setEnabled(false);
  manual_ = new QRadioButton(text("IDS_CONF_MANUALE"), this);
  manual_->setObjectName("1681");
  manual_->setEnabled(false);
  layout->addWidget(installed_);
  layout->addWidget(manual_);
  auto* buttons = new QHBoxLayout;
  setUp_ = new QPushButton(text("IDS_IMPOSTA_CONN_DB_RETE"), this);
  setUp_->setObjectName("1682");
  remove_ = new QPushButton(text("IDS_RIMUOVI_CONN_DB_RETE"), this);
  remove_->setObjectName("1683");
  buttons->addWidget(setUp_);
  buttons->addWidget(remove_);
  buttons->addStretch();
  layout->addLayout(buttons);
  // Qt makes radio buttons exclusive among those with the same parent. The database kind has the
  // group box as parent, so choosing it does not uncheck the installed/manual pair, which belongs
  // to the page.
  auto* kindBox = new QGroupBox(text("IDS_DATABASE_IN_USO"), this);
  auto* kind = new QVBoxLayout(kindBox);
  sqlite_ = new QRadioButton("SQLite", kindBox);
  sqlite_->setObjectName("1685");
  postgres_ = new QRadioButton("PostgreSQL", kindBox);
  postgres_->setObjectName("1686");
  kind->addWidget(sqlite_);
  auto* fileRow = new QHBoxLayout;
  file_ = NamedEdit(kindBox, "file");
  auto* browse = new QPushButton("...", kindBox);
  browse->setObjectName("browse");
  fileRow->addWidget(file_);
  fileRow->addWidget(browse);
  kind->addLayout(fileRow);
  kind->addWidget(postgres_);
  auto* server = new QFormLayout;
  host_ = NamedEdit(kindBox, "host");
  port_ = NamedEdit(kindBox, "port");
  database_ = NamedEdit(kindBox, "database");
  user_ = NamedEdit(kindBox, "user");
  server->addRow(text("IDS_DB_SERVER"), host_);
  server->addRow(text("IDS_DB_PORTA"), port_);
  server->addRow(text("IDS_DB_NOME"), database_);
  server->addRow(text("IDS_DB_UTENTE"), user_);
  kind->addLayout(server);
  layout->addWidget(kindBox);
  test_ = new QPushButton(text("IDS_PROVA_CONNESSIONE"), this);
  test_->setObjectName("test");
  layout->addWidget(test_, 0, Qt::AlignLeft);
  doNotConnect_ = new QCheckBox(text("IDS_DO_NOT_CONNECT_TO_QVP"), this);
  doNotConnect_->setObjectName("1955");
  layout->addWidget(doNotConnect_);
  layout->addStretch();

  // Setting up or removing a connection changes only custom_ and the enabled controls. Files and
  // runtime data stay as they are until Apply.
  connect(setUp_, &QPushButton::clicked, this, [this] {
    if (Ask("IDS_IMPOSTARE_CONNESSIONE_QVPDB") != platform::IDYES) return;
    custom_ = true;
    ShowState();
    emit Modified();
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    if (Ask("IDS_RIMUOVERE_CONNESSIONE_QVPDB") != platform::IDYES) return;
    custom_ = false;
    ShowState();
    emit Modified();
  });
  connect(test_, &QPushButton::clicked, this, [this] {
    if (const auto error = TestDesignDbConnection(Typed()))
      Tell(GetMessageText("IDS_CONNESSIONE_FALLITA") + "\n" + *error, platform::MB_ICONEXCLAMATION);
    else
      Tell(GetMessageText("IDS_CONNESSIONE_RIUSCITA"), platform::MB_ICONINFORMATION);
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    // A save dialog lets the user name a database file that does not exist yet. The overwrite
    // question is switched off because choosing an existing file only selects it.
    const QString f = QFileDialog::getSaveFileName(this, "SQLite", file_->text(), "SQLite (*.db *.sqlite);;* (*)",
                                                   nullptr, QFileDialog::DontConfirmOverwrite);
    if (!f.isEmpty()) file_->setText(f), emit Modified();
  });
  // One signal is enough for the pair: checking either button toggles the SQLite one.
  connect(sqlite_, &QRadioButton::toggled, this, [this] { ShowState(); });
  connect(doNotConnect_, &QCheckBox::toggled, this, [this] { ShowState(); });
  WatchChanges();
}

// Returns the texts unchecked and fills the fields of both kinds; only `kind` says which of them
// count.
DesignDbConnection CQVPDBConfPage::Typed() const {
  DesignDbConnection c;
  c.kind = postgres_->isChecked() ? DesignDbConnection::PostgreSql : DesignDbConnection::Sqlite;
  c.file = FromQt(file_->text());
  c.host = FromQt(host_->text());
  c.port = FromQt(port_->text());
  c.database = FromQt(database_->text());
  c.user = FromQt(user_->text());
  return c;
}

// The connection can be edited only when the product is not installed, connecting is not switched
// off and a custom connection was set up. In that state "set up" is disabled and "remove" enabled,
// so at most one of the two can be pressed.
void CQVPDBConfPage::ShowState() {
  const bool product = installed_->isChecked();
  const bool off = doNotConnect_->isChecked();
  const bool editable = !product && !off && custom_;
  setUp_->setEnabled(!product && !off && !custom_);
  remove_->setEnabled(editable);
  for (QWidget* w : std::initializer_list<QWidget*>{sqlite_, postgres_, test_}) w->setEnabled(editable);
  const bool file = editable && sqlite_->isChecked();
  // The browse button has no member and is found by its object name. Renaming it in the
  // constructor would make findChild return null here.
  for (QWidget* w : std::initializer_list<QWidget*>{file_, findChild<QPushButton*>("browse")}) w->setEnabled(file);
  for (QWidget* w : std::initializer_list<QWidget*>{host_, port_, database_, user_})
    w->setEnabled(editable && postgres_->isChecked());
}

void CQVPDBConfPage::Load() {
  (ProductInstalled() ? installed_ : manual_)->setChecked(true);
  custom_ = data_.QvProCustomInstallation != 0;
  doNotConnect_->setChecked(data_.QvProDoNotConnect != 0);
  // Without a stored path the private INI is read, which is where Apply puts a connection set up
  // on this page.
  const std::string ini = data_.QvProIniPath.empty() ? PrivateIniPath() : data_.QvProIniPath;
  const auto kind = platform::IniReadInt(ini, "SYSTEM", "CONN_STR_QV_PRO", 0) != 0 ? DesignDbConnection::PostgreSql
                                                                                  : DesignDbConnection::Sqlite;
  (kind == DesignDbConnection::PostgreSql ? postgres_ : sqlite_)->setChecked(true);
  const std::string start = platform::IniReadString(ini, "SYSTEM", "START_PATH", "");
  // The string is in a second file, in the folder that START_PATH names. Without that key the text
  // fields keep what they hold.
  if (!start.empty()) {
    const std::string conn = (platform::ToHostPath(start) / "QvpDbConn.ini").string();
    // Each kind has its own section; Apply must write to the same names or the connection would
    // not be found again.
    const std::string section = kind == DesignDbConnection::PostgreSql ? "QV_PROMYSQL" : "QV_PRO";
    const DesignDbConnection c = DesignDbConnection::Parse(platform::IniReadString(conn, section, "CONN_STRING", ""), kind);
    file_->setText(ToQt(c.file));
    host_->setText(ToQt(c.host));
    port_->setText(ToQt(c.port));
    database_->setText(ToQt(c.database));
    user_->setText(ToQt(c.user));
  }
  // Called explicitly because `toggled` is not emitted when a button already had the state set
  // above.
  ShowState();
}

// Fields that the present state does not let the user edit are not checked, so they cannot block
// the sheet.
bool CQVPDBConfPage::Validate() {
  if (!custom_ || doNotConnect_->isChecked() || installed_->isChecked()) return true;
  const DesignDbConnection c = Typed();
  // SQLite needs the file, PostgreSQL the host and the database. A missing value is reported
  // before a forbidden character.
  const bool missing = c.kind == DesignDbConnection::Sqlite ? c.file.empty() : (c.host.empty() || c.database.empty());
  if (missing || c.Text().empty()) {
    Tell(GetMessageText(missing ? "IDS_CONNESSIONE_INCOMPLETA" : "IDS_CONNESSIONE_CARATTERI_NON_VALIDI"),
         platform::MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CQVPDBConfPage::Apply() {
  // Taken before the runtime data is overwritten; it tells below whether a connection was removed
  // and whether the library must be let go.
  const bool wasCustom = data_.QvProCustomInstallation != 0;
  data_.QvProDoNotConnect = doNotConnect_->isChecked();
  data_.QvProCustomInstallation = custom_;
  std::error_code ec;
  if (custom_) {
    data_.QvProIniPath = PrivateIniPath();
    const fs::path folder = fs::path(data_.QvProIniPath).parent_path();
    fs::create_directories(folder, ec);
    // The connection file lives beside the private INI; the query files are the program's own.
    const DesignDbConnection c = Typed();
    const std::string start = folder.string() + "/";
    platform::IniWriteString(data_.QvProIniPath, "SYSTEM", "START_PATH", start);
    platform::IniWriteString(data_.QvProIniPath, "SYSTEM", "SQL_PATH",
                             (platform::ToHostPath(data_.ProgramFolder) / "SQL").string() + "/");
    platform::IniWriteString(data_.QvProIniPath, "SYSTEM", "CONN_STR_QV_PRO", c.kind == DesignDbConnection::PostgreSql ? "1" : "0");
    platform::IniWriteString((folder / "QvpDbConn.ini").string(),
                             c.kind == DesignDbConnection::PostgreSql ? "QV_PROMYSQL" : "QV_PRO", "CONN_STRING", c.Text());
  } else if (wasCustom) {
    // The connection set up here is removed with its files.
    if (!data_.QvProIniPath.empty()) {
      // Reached only when a custom connection existed until now, so the INI of a product
      // installation is not deleted. With the error code a file that is already gone is no
      // failure.
      const fs::path ini = platform::ToHostPath(data_.QvProIniPath);
      fs::remove(ini.parent_path() / "QvpDbConn.ini", ec);
      fs::remove(ini, ec);
    }
    // The cleared path is written to the program's INI below, so the next Load falls back to the
    // private path.
    data_.QvProIniPath.clear();
  }
  platform::IniClearCache();
  WriteProgramKeys(data_, {{"QVPRO", "CUSTOM_INSTALLATION"}, {"QVPRO", "QV_PRO_INI_PATH"}, {"QVPRO", "DO_NOT_CONNECT"}});
  // The library follows the new settings: let go when it must not connect or its connection
  // was set up or removed here, bound again where it may.
  if (data_.QvProDoNotConnect || custom_ != wasCustom) UnbindDesignDb(data_);
  // Module is null here after the unbinding above, or when the library was not bound at all; a
  // library still bound is not bound twice.
  if (!data_.QvProDoNotConnect && !data_.dal.Module && binder) binder(data_);
}

}  // namespace ui
