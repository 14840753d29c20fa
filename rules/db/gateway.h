#pragma once
// The one door to the rules database: connection by the settings of TornixDB.ini over the
// project's ODBC layer (SQLite file, PostgreSQL or MariaDB server), the version check, the
// execution mode, the login of the workstation, the SQL builders, views and record kinds, and the
// copy of a view into a data table.
#include <memory>
#include <string>
#include <vector>

#include "platform/odbc/odbc.h"
#include "rules/data/data_table.h"
#include "rules/db/db_config.h"
#include "rules/db/records.h"
#include "rules/db/sql_builder.h"

namespace TornixDB {

// A database or library version.
struct CIMExSwVersion {
  int major = 0, minor = 0, build = 0;
  std::string ToText(const std::string& separator, const std::string& def) const;
  int Compare(const CIMExSwVersion& o) const;
};

// The field type codes of a view (1 text, 3 integer, 5 real, 8 GUID; 0 unknown).
int FieldTypeCode(FieldType type);

struct CIMExDBA_FieldInfo {
  std::string name;
  int dataType = 0;
};

// The result of one statement, read whole.
class CIMExDBA_View {
 public:
  explicit CIMExDBA_View(platform::odbc::Connection* connection) : connection_(connection) {}
  // Runs the statement; 0 when it ran, else non-zero (the text in LastError).
  int Load(const SqlStatement& statement);
  const std::vector<CIMExDBA_FieldInfo>& GetFieldsInfo() const { return fields_; }
  std::vector<std::string> GetFieldNameList() const;
  const BVT_Lib::RowBlock& GetRowsArray() const { return rows_; }
  const std::string& LastError() const { return lastError_; }

 private:
  platform::odbc::Connection* connection_;
  std::vector<CIMExDBA_FieldInfo> fields_;
  BVT_Lib::RowBlock rows_;
  std::string lastError_;
};

class CTornixDBGateway {
 public:
  CTornixDBGateway();
  ~CTornixDBGateway();
  CTornixDBGateway(const CTornixDBGateway&) = delete;
  CTornixDBGateway& operator=(const CTornixDBGateway&) = delete;

  std::string dllFileName;  // kept for the version text; the access layer is in-process
  std::string iniFileName;  // TornixDB.ini; empty for a gateway handed its configuration
  CTornixDBConfigLoader configuration;
  bool initialised = false;
  bool connected = false;
  bool execMode = false;

  bool Init();
  bool DBConnect(bool reloadConfiguration);
  // 1 execution mode, -1 failure, -2 database version outside the supported range.
  int DBExecConnect();
  bool GetDALMinDBVersion(CIMExSwVersion& version);
  bool GetDALMaxDBVersion(CIMExSwVersion& version);
  bool GetDBVersion(CIMExSwVersion& version);
  // 1 in range, 0 out of range, -1 error.
  int CheckDBVersion();
  bool RegisterLogin();
  std::string GetDLLFileFormatteVersion() const;
  void DBDisconnect();
  const std::string& GetLastErrorText() const { return lastError_; }

  std::shared_ptr<CIMExSwVersion> CreateSwVersion();
  std::shared_ptr<CSqlSelect> CreateSqlBuilder();
  std::shared_ptr<CIMExDBA_View> CreateView();
  // The syntax object of the connection's dialect.
  CSqlSyntax GetSqlSyntax() const;
  SqlDialect Dialect() const { return dialect_; }

  std::shared_ptr<CRecord> CreateRcBranch();
  std::shared_ptr<CRecord> CreateRcMachine();
  std::shared_ptr<CRecord> CreateRcSeries();
  std::shared_ptr<CRecord> CreateRcProfile();
  std::shared_ptr<CRecord> CreateRcExecRuleGroup();
  std::shared_ptr<CRecord> CreateRcExecRuleGroupMachine();
  std::shared_ptr<CRecord> CreateRcExecRuleGroupProfile();
  std::shared_ptr<CRecord> CreateRcRule();
  std::shared_ptr<CRecord> CreateRcRuleExpr();
  std::shared_ptr<CRecord> CreateRcAction();

  void DataTable_Fill(const CIMExDBA_View& view, BVT_Lib::CMDataTable& table);
  void DataTable_FillColumns(const CIMExDBA_View& view, BVT_Lib::CMDataTable& table);
  void DataTable_FillRows(const CIMExDBA_View& view, BVT_Lib::CMDataTable& table);

  // The ODBC connection string of the configuration (password included): for tests and tools.
  static std::string OdbcConnectionString(int type, const std::string& connString, std::string& error);
  // The open connection, null when not connected.
  platform::odbc::Connection* Connection() const { return connection_.get(); }

 private:
  std::shared_ptr<CRecord> CreateRecord(const char* method, RecordKind kind);
  void RequireInitialised(const char* method) const;
  void RequireConnected(const char* method) const;
  void Trace(const std::string& method, const std::string& message, int line) const;

  std::unique_ptr<platform::odbc::Connection> connection_;
  SqlDialect dialect_ = SqlDialect::SQLite;
  std::string lastError_;
};

// The schema text of the rules database (one text for every dialect).
const char* RulesSchemaDdl();
// Creates the schema on a connection to an empty database.
void CreateRulesSchema(platform::odbc::Connection& connection);
// The workstation name of the login, trimmed to the column's 64 characters.
std::string LoginWorkstationName();

}  // namespace TornixDB
