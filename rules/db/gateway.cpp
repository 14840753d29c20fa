/*
 * Opens the rules database over ODBC and takes it through three states: initialised, connected and
 * execution mode. DBConnect turns the configuration into an ODBC string, opens it and creates the
 * schema for a new SQLite file; DBExecConnect then checks the version stored in the database
 * before records may be created. Statements run through a view, which converts each ODBC value to
 * the declared field type, and the DataTable_Fill methods copy that result into a data table.
 * Version, login and Create calls made too early throw, while database errors give a return code
 * and leave their text in lastError_.
 */
#include "rules/db/gateway.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "core/app_log.h"
#include "core/files.h"
#include "core/string_lists.h"
#include "core/time_process.h"
#include "platform/text.h"

namespace TornixDB {

namespace fs = std::filesystem;
using BVT_Lib::CMDataTable;
using BVT_Lib::DbValue;
using platform::odbc::Connection;

namespace {

// Both bounds are inclusive: 1.0.0 and 1.99.9999 are accepted, while 1.100.0 is refused because
// its minor number 100 is above 99.
const CIMExSwVersion kMinVersion{1, 0, 0};
const CIMExSwVersion kMaxVersion{1, 99, 9999};
const int kProgramCode = 10;  // this program, towards the login table
const size_t kWorkstationWidth = 64;

// DRIVER takes either the path of a driver library or a name registered with the ODBC driver
// manager, so the fallback is such a name for systems that keep the library elsewhere.
std::string FirstExisting(std::initializer_list<const char*> files, const char* fallback) {
  for (const char* f : files)
    if (fs::exists(f)) return f;
  return fallback;
}

// An ODBC value, braced when it holds what the grammar would split at.
std::string OdbcValue(const std::string& v) {
  // Outer spaces also call for braces, as they could be lost when the string is parsed.
  if (v.find_first_of(";{}") == std::string::npos && platform::Trim(v).size() == v.size()) return v;
  std::string out = "{";
  // Inside braces a closing brace is written twice, so that it does not end the value: a;b}c
  // becomes {a;b}}c}.
  for (char c : v) out += c == '}' ? std::string("}}") : std::string(1, c);
  return out + "}";
}

// The closing semicolon belongs to the item, so items can be joined by plain concatenation.
std::string Item(const char* key, const std::string& value) { return std::string(key) + "=" + OdbcValue(value) + ";"; }

// The type declared by the statement decides the result, not the kind the driver reports, because
// drivers may return the same column as text or as a number.
DbValue FromOdbc(const platform::odbc::Value& v, FieldType type) {
  using K = platform::odbc::Value::Kind;
  // Null is settled before the conversions, which would otherwise turn it into 0 or an empty text.
  if (v.kind == K::Null) return DbValue::Null();
  switch (type) {
    // GUIDs are brought to upper case so that the same one reads alike whatever case the database
    // returns.
    case FieldType::Guid: return DbValue::Text(platform::ToUpper(v.kind == K::Text ? v.s : std::to_string(v.i)));
    case FieldType::Int: {
      if (v.kind == K::Int) return DbValue::Int(v.i);
      // The cast drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
      if (v.kind == K::Real) return DbValue::Int(static_cast<int64_t>(v.d));
      DbValue t = DbValue::Text(v.s);
      return DbValue::Int(BVT_Lib::DBValue_ToInt(&t, 0));
    }
    case FieldType::Real:
      if (v.kind == K::Real) return DbValue::Real(v.d);
      if (v.kind == K::Int) return DbValue::Real(static_cast<double>(v.i));
      return DbValue::Real(BVT_Lib::StringToDouble(v.s, 0.0));
    case FieldType::Text: {
      if (v.kind == K::Text) return DbValue::Text(v.s);
      if (v.kind == K::Int) return DbValue::Text(std::to_string(v.i));
      DbValue r = DbValue::Real(v.d);
      return DbValue::Text(BVT_Lib::DBValue_ToString(&r, ""));
    }
  }
  return DbValue::Null();
}

}  // namespace

std::string CIMExSwVersion::ToText(const std::string& separator, const std::string& def) const {
  // All zeros is also what a new object holds, so it counts as "no version" and gives the default
  // text; 0.0.1 is still written out.
  if (major == 0 && minor == 0 && build == 0) return def;
  return std::to_string(major) + separator + std::to_string(minor) + separator + std::to_string(build);
}

// Compares number by number, the first difference deciding: 1.2.0 against 1.10.0 gives -1, where a
// comparison of the texts would put 1.10.0 first.
int CIMExSwVersion::Compare(const CIMExSwVersion& o) const {
  if (major != o.major) return major < o.major ? -1 : 1;
  if (minor != o.minor) return minor < o.minor ? -1 : 1;
  if (build != o.build) return build < o.build ? -1 : 1;
  return 0;
}

// DataTable_FillColumns reads these codes back, so a new field type needs a code here and
// acceptance there.
int FieldTypeCode(FieldType type) {
  switch (type) {
    case FieldType::Text: return 1;
    case FieldType::Int: return 3;
    case FieldType::Real: return 5;
    case FieldType::Guid: return 8;
  }
  return 0;
}

// Earlier results are cleared first, so a view can be loaded again. A failure part way keeps the
// fields and rows read until then; the return code, not the row count, tells whether the result is
// complete.
int CIMExDBA_View::Load(const SqlStatement& statement) {
  fields_.clear();
  rows_.records.clear();
  lastError_.clear();
  if (!connection_) {
    lastError_ = "Not connected";
    return 1;
  }
  try {
    auto st = connection_->NewStatement();
    st->Prepare(statement.text);
    st->Execute(statement.params);
    const auto& cols = st->Columns();
    std::vector<FieldType> types;
    for (size_t i = 0; i < cols.size(); ++i) {
      // Declared types and names are matched to the columns by position. With three columns and
      // two declared types, the third is read as text; a column without a declared name takes the
      // one the driver reports.
      types.push_back(i < statement.fieldTypes.size() ? statement.fieldTypes[i] : FieldType::Text);
      fields_.push_back({i < statement.fieldNames.size() ? statement.fieldNames[i] : cols[i].name,
                         FieldTypeCode(types.back())});
    }
    while (st->Fetch()) {
      std::vector<DbValue> record;
      record.reserve(cols.size());
      for (size_t i = 0; i < cols.size(); ++i) record.push_back(FromOdbc(st->Get(static_cast<int>(i)), types[i]));
      rows_.records.push_back(std::move(record));
    }
    return 0;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return 1;
  }
}

std::vector<std::string> CIMExDBA_View::GetFieldNameList() const {
  std::vector<std::string> names;
  for (const auto& f : fields_) names.push_back(f.name);
  return names;
}

CTornixDBGateway::CTornixDBGateway() = default;
CTornixDBGateway::~CTornixDBGateway() = default;

// A negative line leaves the source reference out, which the progress messages use; error messages
// pass __LINE__.
void CTornixDBGateway::Trace(const std::string& method, const std::string& message, int line) const {
  std::string text = line < 0 ? message : FormatSourceRef(message, "TornixDBGateway", line);
  DebugTraceIfReady(FormatMsgLogLine(FormatMethodError(method, text)) + "\n");
}

// Starts by disconnecting, so calling it on a connected gateway drops the connection and the
// execution mode.
bool CTornixDBGateway::Init() {
  DBDisconnect();
  initialised = false;
  Trace("CTornixDBGateway::Init", "Load TornixDAL library", -1);
  initialised = true;
  return true;
}

void CTornixDBGateway::DBDisconnect() {
  if (connection_) {
    try {
      connection_->Close();
    } catch (const std::exception&) {
      // a connection that cannot even close is gone anyway
    }
    // The connection and both flags go even when Close failed, so a later DBConnect starts from a
    // clean state. Views made earlier hold the plain pointer and must not be loaded after this.
    connection_.reset();
  }
  connected = execMode = false;
}

// An empty result means failure, with the reason in error. The string carries the password in
// clear, so it must not be traced.
std::string CTornixDBGateway::OdbcConnectionString(int type, const std::string& connString, std::string& error) {
  error.clear();
  auto b = NewConnStringBuilder(type);
  if (!b) {
    error = "DB type not supported: " + std::to_string(type);
    return {};
  }
  b->FromString(connString, false);
  if (type == kDbAccess) {
    auto* a = static_cast<CDBCS_AccessDBConnStringBuilder*>(b.get());
    error = "A rules database of type Access (" + a->dataSource +
            ") cannot be opened on this system: use the SQLite rules database " +
            GetDefaultSqliteFilePath(CTornixDBConfigLoader::ProgramFolder()) + " (DbType=SQLite) instead";
    return {};
  }
  // The cast holds because NewConnStringBuilder gives this one builder for MySQL, SQLite and
  // PostgreSQL, and the other two cases have returned above.
  auto* m = static_cast<CDBCS_MySQLDBConnStringBuilder*>(b.get());
  // Only a driver given as an absolute path is used as it stands; any other name is replaced by
  // the default for the type.
  const bool path = !m->driver.empty() && m->driver.front() == '/';
  std::string s;
  if (type == kDbSQLite) {
    s = Item("DRIVER", path ? m->driver : FirstExisting({"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"}, "SQLite3"));
    // SQLite needs just the file, converted to a path of this system; server, port, user and
    // password are not passed on.
    s += Item("DATABASE", ToDiskPath(m->database).string());
  } else {
    if (type == kDbPostgreSQL) {
      s = Item("DRIVER", path ? m->driver
                              : FirstExisting({"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"}, "PostgreSQL Unicode"));
    } else {
      // The drivers that Windows installations name ("MySQL ODBC 3.51 Driver") are not on this
      // system: MariaDB's driver speaks to the same servers.
      s = Item("DRIVER", path ? m->driver
                              : FirstExisting({"/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so"}, "MariaDB Unicode"));
    }
    s += Item("SERVER", m->server);
    // A port of 0 means none was configured, so the item is left out and the driver uses its own
    // default. Server db1 with port 3307 gives SERVER=db1;PORT=3307; before the database.
    if (m->port > 0) s += Item("PORT", std::to_string(m->port));
    s += Item("DATABASE", m->database) + Item("UID", m->user) + Item("PWD", m->password);
    if (type == kDbMySQL && m->option > 0) s += Item("OPTION", std::to_string(m->option));
  }
  // Extra parameters are already in key=value form and are added without quoting; the semicolon is
  // completed only when absent, so A=1 and A=1; both end as A=1;.
  if (!m->extraParams.empty()) s += m->extraParams + (m->extraParams.back() == ';' ? "" : ";");
  return s;
}

// With reloadConfiguration false the settings already in configuration are used, which is how a
// gateway without an INI file connects. A true result means connected, not yet execution mode.
bool CTornixDBGateway::DBConnect(bool reloadConfiguration) {
  const std::string method = "CTornixDBGateway::DBConnect";
  DBDisconnect();
  if (!initialised && !Init()) {
    Trace(method, "Init object error", __LINE__);
    return false;
  }
  if (reloadConfiguration) {
    // The old settings are cleared before the load, so that a failed load does not reconnect to
    // the previous database.
    configuration.DbType = kDbNone;
    configuration.DbConnString.clear();
    try {
      configuration.LoadFromIniFile(iniFileName, nullptr);
    } catch (const std::exception& e) {
      Trace(method, platform::Format("Unable to load DB configuration from file: (%s)\n%s", e.what(), iniFileName.c_str()),
            __LINE__);
    }
  }
  // The trace never shows the password.
  if (auto b = NewConnStringBuilder(configuration.DbType)) {
    b->FromString(configuration.DbConnString, false);
    // The mask goes into this temporary builder, not the configuration that is used to connect. An
    // empty password stays empty, which shows in the trace that none was set.
    if (!b->password.empty()) b->password = "*****";
    Trace(method,
          platform::Format("TornixDAL current parameters: DbType=%d ConnString=[%s]", configuration.DbType,
                           b->ToString(false).c_str()),
          -1);
  }
  std::string error;
  const std::string odbc = OdbcConnectionString(configuration.DbType, configuration.DbConnString, error);
  if (odbc.empty()) {
    lastError_ = error;
    Trace(method, "DBDAL.SetDBType method failed: " + error, __LINE__);
    return false;
  }
  try {
    bool fresh = false;
    if (configuration.DbType == kDbSQLite) {
      CDBCS_MySQLDBConnStringBuilder b;
      b.FromString(configuration.DbConnString, false);
      fs::path file = ToDiskPath(b.database);
      // This must be asked before Open, since SQLite creates a missing file itself and the schema
      // would then not be made. It does not create folders, hence the next line.
      fresh = !fs::exists(file);
      if (fresh && file.has_parent_path()) fs::create_directories(file.parent_path());
    }
    connection_ = Connection::Open(odbc);
    // The dialect comes from the opened connection rather than the configured type, and the SQL
    // builders' syntax follows it.
    switch (connection_->GetDialect()) {
      case platform::odbc::Dialect::SQLite: dialect_ = SqlDialect::SQLite; break;
      case platform::odbc::Dialect::PostgreSQL: dialect_ = SqlDialect::PostgreSQL; break;
      default: dialect_ = SqlDialect::MySQL; break;
    }
    // The embedded database is made on first use.
    if (fresh) CreateRulesSchema(*connection_);
  } catch (const std::exception& e) {
    // Also reached when the schema fails after a successful open; the reset keeps connection_ null
    // whenever connected is false.
    connection_.reset();
    lastError_ = e.what();
    Trace(method, "TornixDAL.DBConnect method failed: " + lastError_, __LINE__);
    return false;
  }
  connected = true;
  return true;
}

// A failed read gives -1 and not 0, so that the caller can tell a broken query from a version
// outside the range.
int CTornixDBGateway::CheckDBVersion() {
  CIMExSwVersion v;
  if (!GetDBVersion(v)) return -1;
  return v.Compare(kMinVersion) >= 0 && v.Compare(kMaxVersion) <= 0 ? 1 : 0;
}

// Connects with the configuration in memory when needed. Once in execution mode it returns 1
// without checking the version again; a disconnect makes the next call check anew.
int CTornixDBGateway::DBExecConnect() {
  if (execMode) return 1;
  if (!connected && !DBConnect(false)) return -1;
  Trace("CTornixDBGateway::DBExecConnect", "Check DB version", -1);
  int r = CheckDBVersion();
  // The connection stays open on -2, so the caller can still read the versions for its message.
  if (r == 0) return -2;
  if (r != 1) {
    Trace("CTornixDBGateway::DBExecConnect",
          platform::Format("TornixDAL.CheckDBVersion method error. Return value = %d", r), __LINE__);
    return -1;
  }
  Trace("CTornixDBGateway::DBExecConnect", "Enable TornixDAL DB Execution", -1);
  execMode = true;
  return 1;
}

void CTornixDBGateway::RequireInitialised(const char* method) const {
  if (!initialised)
    throw std::runtime_error(FormatMethodError(method, "Not initialized DB DAL object: operation not allowed"));
}

void CTornixDBGateway::RequireConnected(const char* method) const {
  if (!connected) throw std::runtime_error(FormatMethodError(method, "Not connected DB. Operation not allowed"));
}

bool CTornixDBGateway::GetDALMinDBVersion(CIMExSwVersion& version) {
  RequireConnected("CTornixDBGateway::GetDALMinDBVersion");
  version = kMinVersion;
  return true;
}

bool CTornixDBGateway::GetDALMaxDBVersion(CIMExSwVersion& version) {
  RequireConnected("CTornixDBGateway::GetDALMaxDBVersion");
  version = kMaxVersion;
  return true;
}

// The check for a connection stands outside the try, so being unconnected throws, while a failing
// query returns false.
bool CTornixDBGateway::GetDBVersion(CIMExSwVersion& version) {
  RequireConnected("CTornixDBGateway::GetDBVersion");
  try {
    auto st = connection_->NewStatement();
    st->Prepare("SELECT VER_MAJOR, VER_MINOR, VER_BUILD FROM DB_VERSION");
    st->Execute();
    // An empty table is thrown into the handler below, to share its error text and trace with the
    // other failures.
    if (!st->Fetch()) throw std::runtime_error("no version row");
    version.major = static_cast<int>(st->Get(0).i);
    version.minor = static_cast<int>(st->Get(1).i);
    version.build = static_cast<int>(st->Get(2).i);
    return true;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    Trace("CTornixDBGateway::GetDBVersion", "DBDAL.GetDBVersion method failed: " + lastError_, __LINE__);
    return false;
  }
}

std::string LoginWorkstationName() {
  char host[256] = {};
  // One byte is held back and the array starts zeroed, so the name is terminated even if
  // gethostname cuts it. A failure gives an empty name, with which the login still goes on.
  if (gethostname(host, sizeof host - 1) != 0) return {};
  std::string name(host);
  if (name.size() > kWorkstationWidth) name.resize(kWorkstationWidth);
  return name;
}

// Replaces this workstation's row for this program with one carrying the present local time, such
// as 2024-03-05 08:07:09. Delete and insert share a transaction, so a failed insert does not lose
// the earlier login.
bool CTornixDBGateway::RegisterLogin() {
  RequireConnected("CTornixDBGateway::RegisterLogin");
  Trace("CTornixDBGateway::RegisterLogin", "Register DB login", -1);
  const std::string ws = LoginWorkstationName();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char when[32] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  using V = platform::odbc::Value;
  try {
    connection_->BeginTransaction();
    auto del = connection_->NewStatement();
    del->Prepare("DELETE FROM DB_LOGIN WHERE LG_WORKSTATION = ? AND LG_PROGRAM_CODE = ?");
    del->Execute({V::Text(ws), V::Int(kProgramCode)});
    auto ins = connection_->NewStatement();
    ins->Prepare("INSERT INTO DB_LOGIN (LG_WORKSTATION, LG_PROGRAM_CODE, LG_LOGIN_TIME) VALUES (?, ?, ?)");
    ins->Execute({V::Text(ws), V::Int(kProgramCode), V::Text(when)});
    connection_->Commit();
    return true;
  } catch (const std::exception& e) {
    // BeginTransaction may itself have failed, and then there is nothing to roll back.
    if (connection_->InTransaction()) connection_->Rollback();
    lastError_ = e.what();
    Trace("CTornixDBGateway::RegisterLogin", "Register login DBDAL method failed:" + lastError_, __LINE__);
    return false;
  }
}

std::string CTornixDBGateway::GetDLLFileFormatteVersion() const { return kMaxVersion.ToText(".", "--"); }

std::shared_ptr<CIMExSwVersion> CTornixDBGateway::CreateSwVersion() {
  RequireInitialised("CTornixDBGateway::CreateSwVersion");
  return std::make_shared<CIMExSwVersion>();
}

std::shared_ptr<CSqlSelect> CTornixDBGateway::CreateSqlBuilder() {
  RequireInitialised("CTornixDBGateway::CreateSqlBuilder");
  return std::make_shared<CSqlSelect>();
}

// The view takes the connection as it is now. One made before DBConnect holds null, and its Load
// keeps answering "Not connected" even after a connection is opened.
std::shared_ptr<CIMExDBA_View> CTornixDBGateway::CreateView() {
  RequireInitialised("CTornixDBGateway::CreateView");
  return std::make_shared<CIMExDBA_View>(connection_.get());
}

// Before the first connection this is the SQLite dialect; after a disconnect it is still the last
// one.
CSqlSyntax CTornixDBGateway::GetSqlSyntax() const { return CSqlSyntax(dialect_); }

// Records need execution mode and not just a connection, which keeps them away from a database
// whose version was not accepted.
std::shared_ptr<CRecord> CTornixDBGateway::CreateRecord(const char* method, RecordKind kind) {
  if (!execMode)
    throw std::runtime_error(FormatMethodError(method, "DBDAL not connected in DBExecMode: operation not allowed"));
  return std::make_shared<CRecord>(kind);
}

// The macro builds the method name from the same token as the function, so the error text names
// the factory that was called.
#define TORNIX_RECORD_FACTORY(Name, Kind) \
  std::shared_ptr<CRecord> CTornixDBGateway::Name() { return CreateRecord("CTornixDBGateway::" #Name, RecordKind::Kind); }
TORNIX_RECORD_FACTORY(CreateRcBranch, Branch)
TORNIX_RECORD_FACTORY(CreateRcMachine, Machine)
TORNIX_RECORD_FACTORY(CreateRcSeries, Series)
TORNIX_RECORD_FACTORY(CreateRcProfile, Profile)
TORNIX_RECORD_FACTORY(CreateRcExecRuleGroup, ExecRuleGroup)
TORNIX_RECORD_FACTORY(CreateRcExecRuleGroupMachine, ExecRuleGroupMachine)
TORNIX_RECORD_FACTORY(CreateRcExecRuleGroupProfile, ExecRuleGroupProfile)
TORNIX_RECORD_FACTORY(CreateRcRule, Rule)
TORNIX_RECORD_FACTORY(CreateRcRuleExpr, RuleExpr)
TORNIX_RECORD_FACTORY(CreateRcAction, Action)
#undef TORNIX_RECORD_FACTORY

void CTornixDBGateway::DataTable_Fill(const CIMExDBA_View& view, CMDataTable& table) {
  // Columns go in before rows, as the rows are appended under the column names.
  table.Clear();
  DataTable_FillColumns(view, table);
  DataTable_FillRows(view, table);
}

void CTornixDBGateway::DataTable_FillColumns(const CIMExDBA_View& view, CMDataTable& table) {
  const char* method = "CTornixDBGateway::DataTable_FillColumns - View";
  table.Clear();
  for (const CIMExDBA_FieldInfo& f : view.GetFieldsInfo()) {
    int type = 0;
    if (f.dataType == 0) throw std::runtime_error(FormatMethodError(method, "Unable to retrieve field data type: " + f.name));
    // Codes 1 to 5 are used as table column types unchanged; GUID, code 8, has a constant of its
    // own in the table. Other codes throw, and columns added before that stay in the table.
    if (f.dataType >= 1 && f.dataType <= 5)
      type = f.dataType;
    else if (f.dataType == 8)
      type = BVT_Lib::kColGuid;
    else
      throw std::runtime_error(FormatMethodError(
          method, platform::Format("Value data type not recognized: %s - type enum = %d", f.name.c_str(), f.dataType)));
    table.CoreAddColumn_Clone({f.name, type});
  }
}

// Does not clear the table, so a second call adds the rows again. Names are checked even when
// there are no rows.
void CTornixDBGateway::DataTable_FillRows(const CIMExDBA_View& view, CMDataTable& table) {
  const std::vector<std::string> names = view.GetFieldNameList();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].empty())
      throw std::runtime_error(FormatMethodError("CTornixDBGateway::DataTable_Fill - View",
                                                 platform::Format("Unable to retrieve field name: index = %d", int(i))));
  if (!view.GetRowsArray().records.empty()) table.AppendRows(&names, &view.GetRowsArray());
}

// Expects an empty database; DBConnect calls it only for an SQLite file that was not there before,
// so server databases must already have their schema.
void CreateRulesSchema(Connection& connection) { connection.ExecuteScript(RulesSchemaDdl()); }

}  // namespace TornixDB
