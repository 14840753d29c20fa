#pragma once
// A small layer over ODBC (unixODBC): connections opened by connection string, prepared statements
// with bound parameters (values are never pasted into SQL), forward-only results with typed values,
// transactions, and the driver's diagnostics in the errors it throws.
//
// Texts are 8-bit Windows-1252 on this side of the layer, as the rest of the system holds them;
// they are converted to the database's Unicode at the boundary.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::odbc {

// A failure reported by the driver manager or the driver.
class OdbcError : public std::runtime_error {
 public:
  OdbcError(std::string sqlState, int32_t nativeError, std::string message)
      : std::runtime_error(message), sqlState_(std::move(sqlState)), nativeError_(nativeError) {}
  const std::string& SqlState() const { return sqlState_; }
  int32_t NativeError() const { return nativeError_; }

 private:
  std::string sqlState_;
  int32_t nativeError_;
};

// One column value: NULL, an integer, a real or a text (Windows-1252).
struct Value {
  enum class Kind : uint8_t { Null, Int, Real, Text };
  Kind kind = Kind::Null;
  int64_t i = 0;
  double d = 0.0;
  std::string s;

  static Value Null() { return {}; }
  static Value Int(int64_t v) { Value x; x.kind = Kind::Int; x.i = v; return x; }
  static Value Real(double v) { Value x; x.kind = Kind::Real; x.d = v; return x; }
  static Value Text(std::string_view v) { Value x; x.kind = Kind::Text; x.s = std::string(v); return x; }
  bool IsNull() const { return kind == Kind::Null; }
  bool operator==(const Value& o) const;
};

enum class Dialect { SQLite, PostgreSQL, Other };

struct Column {
  std::string name;
  int16_t sqlType = 0;
};

class Connection;

// A statement handle. Prepare once, then bind, execute and read as often as needed.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Prepare(std::string_view sql);
  // Binds the parameters (one per '?', in order) and executes. Closes a previous result first.
  void Execute(const std::vector<Value>& params = {});
  // Rows affected by the last action statement (0 when the driver does not know).
  int64_t RowCount();
  // The result's columns (empty for an action statement).
  const std::vector<Column>& Columns() const { return columns_; }
  // Moves to the next row; false at the end.
  bool Fetch();
  // Value of a 0-based column of the current row.
  Value Get(int column);
  // Ends the current result, keeping the prepared statement.
  void CloseCursor();

 private:
  friend class Connection;
  Statement(Connection& connection, void* handle);
  void Check(int16_t rc, const char* what);
  void DescribeColumns();
  void BindAndExecute(const std::vector<Value>& params);
  // A new handle with the same text prepared on it.
  void Renew();

  Connection& connection_;
  void* handle_;
  std::string sql_;  // as prepared (UTF-8); empty before Prepare
  bool stale_ = false;  // to be prepared anew before its next execution
  bool cursorOpen_ = false;
  std::vector<Column> columns_;
  // Buffers that must live until the statement executes.
  std::vector<std::string> textBuffers_;
  std::vector<std::u16string> wideBuffers_;
  std::vector<int64_t> intBuffers_;
  std::vector<double> realBuffers_;
  std::vector<long> indicators_;
};

class Connection {
 public:
  // Connects with the connection string (DRIVER=..., DSN=..., and the driver's own keys).
  // Throws OdbcError with the driver's text on failure; the string itself is never logged.
  static std::unique_ptr<Connection> Open(std::string_view connectionString);
  // True when the driver finds the link to the server gone (or the connection is closed).
  bool IsDead() const;
  // Connects again with the string the connection was opened with, after its link was lost: an
  // open transaction is gone, and so are the prepared statements. Throws OdbcError on failure.
  void Reconnect();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Close();
  Dialect GetDialect() const { return dialect_; }
  // The DBMS name the driver reports ("SQLite", "PostgreSQL", ...).
  const std::string& DbmsName() const { return dbmsName_; }

  // A fresh statement of its own.
  std::unique_ptr<Statement> NewStatement();
  // A prepared statement kept for the life of the connection, one per SQL text; callers must not
  // hold its result open across another use of the same text.
  Statement& Prepared(const std::string& sql);
  // Runs one statement text without parameters; returns the rows affected.
  int64_t ExecuteDirect(std::string_view sql);
  // Runs a script of statements separated by ';' at line ends (DDL files).
  void ExecuteScript(std::string_view script);

  // Transactions. On SQLite a transaction takes the write lock at its start (BEGIN IMMEDIATE):
  // a transaction that read first and wrote later would deadlock with other writers. Once a
  // statement of a transaction has failed, the others are refused until its end, on every database
  // (SQLite may have rolled it back by itself, and what came after would be committed one by one).
  // A Commit that fails rolls the transaction back before it throws; after Commit or Rollback,
  // failed or not, no transaction is open.
  void BeginTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }

  // SQLite: throws when the database file the connection opened has been deleted, or another file
  // put in its place, since the open. Writes to it would go to a file that no other connection
  // sees, and be lost with it. A Commit checks it; a write outside a transaction should first.
  void CheckDatabaseFile() const;

  // True when texts travel as UTF-16 (SQL_C_WCHAR), false when as UTF-8 (SQL_C_CHAR).
  bool WideText() const { return wideText_; }
  void* Handle() const { return handle_; }

 private:
  Connection() = default;
  friend class Statement;
  void Connect();
  void SetAutoCommit(bool on);
  void EndTransaction(bool commit);
  int64_t Run(std::string_view sql);  // ExecuteDirect without the failed-transaction check
  void NoteFailure();
  void CheckUsable() const;
  void RememberDatabaseFile();

  void* handle_ = nullptr;
  bool connected_ = false;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  bool wideText_ = true;
  Dialect dialect_ = Dialect::Other;
  std::string dbmsName_;
  std::string connectionString_;  // for Reconnect; kept in memory only
  std::string databaseFile_;      // SQLite: the file opened, and which file it was
  uint64_t databaseDevice_ = 0, databaseInode_ = 0;
  std::map<std::string, std::unique_ptr<Statement>> prepared_;
};

// True when the server refuses a prepared statement because a table it reads has changed under it
// ("cached plan must not change result type"). A prepared statement renews itself on it.
bool IsPlanInvalidated(const OdbcError& error);

// True when a failure says that the link to the server is gone: a communication failure (SQL state
// class 08) or the server ending the session (57P01 to 57P03, a shut down or restarted server).
bool IsConnectionLost(const OdbcError& error);

// The diagnostics of a handle as an OdbcError (used by the layer; exposed for tests).
OdbcError DiagnosticsOf(int16_t handleType, void* handle, const char* what);

// Text conversions at the boundary.
std::u16string Cp1252ToUtf16(std::string_view text);
std::string Utf16ToCp1252(std::u16string_view text);

}  // namespace platform::odbc
