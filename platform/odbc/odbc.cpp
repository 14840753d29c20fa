/*
 * Runs SQL through ODBC, with texts in Windows-1252 on the caller's side and UTF-8 or UTF-16 on
 * the driver's. A Connection hands out Statements, which keep a reference to it and so must not
 * outlive it. A Statement is prepared, executed with values bound to buffers it owns, then fetched
 * row by row and read by column. Failures become OdbcError through DiagnosticsOf; a failed
 * statement inside a transaction also sets transactionFailed_, which bars further statements until
 * the rollback. SQLite transactions are sent as SQL, the others go through the autocommit
 * attribute and SQLEndTran.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/text.h"

namespace platform::odbc {

namespace {

SQLHENV Environment() {
  // Made at first use and shared by the connections; if the lambda throws, the static stays unset
  // and the next call tries again.
  static SQLHENV env = [] {
    SQLHENV h = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
      throw OdbcError("HY001", 0, "ODBC environment could not be allocated");
    // The version must be declared before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  return env;
}

std::string Utf16ToUtf8(std::u16string_view w) {
  std::string out;
  out.reserve(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t c = w[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    uint32_t c;
    int extra;
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else { out += u'\uFFFD'; ++i; continue; }
    ++i;
    bool bad = false;
    for (int k = 0; k < extra; ++k, ++i) {
      // The byte that breaks a sequence is not consumed: it is read again as a possible first
      // byte, so a cut character becomes one U+FFFD without swallowing its neighbour.
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { bad = true; break; }
      c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    if (bad) { out += u'\uFFFD'; continue; }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

bool IsLostState(std::string_view state) {
  // SQLSTATE class 08 is a connection exception; the 57P states are PostgreSQL's for a server that
  // is shutting down, has crashed or does not accept connections yet.
  return state.substr(0, 2) == "08" || state == "57P01" || state == "57P02" || state == "57P03";
}

}  // namespace

std::u16string Cp1252ToUtf16(std::string_view text) { return Utf8ToUtf16(Cp1252ToUtf8(text)); }
std::string Utf16ToCp1252(std::u16string_view text) { return Utf8ToCp1252(Utf16ToUtf8(text)); }

// Kinds must match, so Int 1 differs from Real 1.0; two Nulls are equal, unlike in SQL.
bool Value::operator==(const Value& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Null: return true;
    case Kind::Int: return i == o.i;
    case Kind::Real: return d == o.d;
    case Kind::Text: return s == o.s;
  }
  return false;
}

// Must run before another call on the same handle, which would discard its diagnostics. Joins the
// messages of up to four records with line breaks; the native code stays the first record's even
// when the state is taken from a later one.
OdbcError DiagnosticsOf(int16_t handleType, void* handle, const char* what) {
  SQLCHAR state[6] = {0};
  SQLINTEGER native = 0;
  SQLCHAR message[1024] = {0};
  SQLSMALLINT length = 0;
  std::string text;
  std::string firstState;
  int32_t firstNative = 0;
  for (SQLSMALLINT rec = 1; rec <= 4; ++rec) {
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, rec, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    const std::string recordState = reinterpret_cast<char*>(state);
    if (rec == 1) {
      firstState = recordState;
      firstNative = native;
    } else {
      text += "\n";
      // A lost link can stand behind a general first record ("error while preparing parameters").
      if (IsLostState(recordState) && !IsLostState(firstState)) firstState = recordState;
    }
    // Driver messages come in the client's encoding, which is UTF-8 here.
    text += Utf8ToCp1252(reinterpret_cast<char*>(message));
  }
  if (text.empty()) text = std::string(what) + " failed";
  if (firstState.empty()) firstState = "HY000";
  return OdbcError(firstState, firstNative, text);
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Connection& connection, void* handle) : connection_(connection), handle_(handle) {}

Statement::~Statement() {
  if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void Statement::Check(int16_t rc, const char* what) {
  // SQL_NO_DATA is no failure: an UPDATE or DELETE that touched no row may return it.
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
  connection_.NoteFailure();
  throw DiagnosticsOf(SQL_HANDLE_STMT, handle_, what);
}

void Statement::Prepare(std::string_view sql) {
  CloseCursor();
  sql_ = Cp1252ToUtf8(sql);
  Check(SQLPrepare(handle_, reinterpret_cast<SQLCHAR*>(sql_.data()), static_cast<SQLINTEGER>(sql_.size())),
        "SQLPrepare");
}

bool IsPlanInvalidated(const OdbcError& error) {
  // Told by PostgreSQL's message text, because its SQLSTATE also covers other unsupported
  // features.
  return std::string_view(error.what()).find("cached plan must not change result type") != std::string_view::npos;
}

void Statement::Renew() {
  CloseCursor();
  SQLHSTMT h = SQL_NULL_HSTMT;
  // The new handle is allocated before the old one is freed, so that after a throw here handle_ is
  // still valid for the destructor.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection_.handle_, &h)))
    throw DiagnosticsOf(SQL_HANDLE_DBC, connection_.handle_, "SQLAllocHandle");
  SQLFreeHandle(SQL_HANDLE_STMT, handle_);
  handle_ = h;
  Check(SQLPrepare(handle_, reinterpret_cast<SQLCHAR*>(sql_.data()), static_cast<SQLINTEGER>(sql_.size())),
        "SQLPrepare");
}

void Statement::Execute(const std::vector<Value>& params) {
  connection_.CheckUsable();
  if (stale_) {
    Renew();
    // Cleared only after Renew has succeeded; if that throws, the next Execute tries again.
    stale_ = false;
  }
  try {
    BindAndExecute(params);
  } catch (const OdbcError& e) {
    // The server's plan of the statement no longer fits the table (another client changed a
    // column's type): the statement is prepared anew and runs once more. Inside a transaction
    // the failure has ended the transaction's work already: the statement is renewed at its
    // next use, when the server takes statements again.
    if (!IsPlanInvalidated(e) || sql_.empty()) throw;
    if (connection_.InTransaction()) {
      // Check has already marked the transaction as failed, so CheckUsable refuses statements
      // until the rollback, and the renewal comes after it.
      stale_ = true;
      throw;
    }
    Renew();
    BindAndExecute(params);
  }
}

void Statement::BindAndExecute(const std::vector<Value>& params) {
  CloseCursor();
  // The driver still holds the addresses bound last time, so they are dropped before the buffers
  // behind them are replaced.
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  // The vectors get their full size before the first bind: the driver reads the buffers in
  // SQLExecute, and a vector that grew inside the loop would move them.
  textBuffers_.assign(params.size(), {});
  wideBuffers_.assign(params.size(), {});
  intBuffers_.assign(params.size(), 0);
  realBuffers_.assign(params.size(), 0.0);
  indicators_.assign(params.size(), 0);
  const bool wide = connection_.WideText();
  for (size_t n = 0; n < params.size(); ++n) {
    const Value& v = params[n];
    SQLUSMALLINT number = static_cast<SQLUSMALLINT>(n + 1);
    SQLRETURN rc = SQL_SUCCESS;
    SQLLEN* ind = reinterpret_cast<SQLLEN*>(&indicators_[n]);
    switch (v.kind) {
      case Value::Kind::Null:
        *ind = SQL_NULL_DATA;
        rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, ind);
        break;
      case Value::Kind::Int:
        intBuffers_[n] = v.i;
        *ind = 0;
        // 5 goes out as SQL_INTEGER, 3000000000 as SQL_BIGINT.
        if (v.i >= INT32_MIN && v.i <= INT32_MAX) {
          // A 32-bit value in the low half, as SQL_C_SLONG expects on this little-endian machine.
          int32_t narrow = static_cast<int32_t>(v.i);
          std::memcpy(&intBuffers_[n], &narrow, sizeof narrow);
          rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                &intBuffers_[n], 0, ind);
        } else {
          rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                &intBuffers_[n], 0, ind);
        }
        break;
      case Value::Kind::Real:
        realBuffers_[n] = v.d;
        *ind = 0;
        rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                              &realBuffers_[n], 0, ind);
        break;
      case Value::Kind::Text:
        if (wide) {
          wideBuffers_[n] = Cp1252ToUtf16(v.s);
          *ind = static_cast<SQLLEN>(wideBuffers_[n].size() * sizeof(char16_t));
          // The indicator counts bytes, the column size UTF-16 units: "ab" gives 4 and 2. An empty
          // text is bound with length 0 but size 1, since a driver may refuse a size of 0.
          rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                std::max<SQLULEN>(wideBuffers_[n].size(), 1), 0, wideBuffers_[n].data(),
                                *ind, ind);
        } else {
          textBuffers_[n] = Cp1252ToUtf8(v.s);
          *ind = static_cast<SQLLEN>(textBuffers_[n].size());
          rc = SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                std::max<SQLULEN>(textBuffers_[n].size(), 1), 0, textBuffers_[n].data(),
                                *ind, ind);
        }
        break;
    }
    Check(rc, "SQLBindParameter");
  }
  SQLRETURN rc = SQLExecute(handle_);
  Check(rc, "SQLExecute");
  // Set before the columns are described, so that after a throw there the next use still closes
  // the cursor. Action statements set it too; SQL_CLOSE does nothing for them.
  cursorOpen_ = true;
  DescribeColumns();
  if (columns_.empty()) {
    // Action statement: nothing to read, but the row count stays available until the next use.
  }
}

void Statement::DescribeColumns() {
  columns_.clear();
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(handle_, &count))) return;
  for (SQLSMALLINT c = 1; c <= count; ++c) {
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeCol(handle_, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
          "SQLDescribeCol");
    columns_.push_back({Utf8ToCp1252(reinterpret_cast<char*>(name)), type});
  }
}

int64_t Statement::RowCount() {
  SQLLEN n = 0;
  // A driver gives -1 when the count is unknown, which is reported as 0.
  if (!SQL_SUCCEEDED(SQLRowCount(handle_, &n)) || n < 0) return 0;
  return n;
}

bool Statement::Fetch() {
  if (!cursorOpen_ || columns_.empty()) return false;
  SQLRETURN rc = SQLFetch(handle_);
  if (rc == SQL_NO_DATA) return false;
  Check(rc, "SQLFetch");
  return true;
}

// `column` counts from 0, ODBC from 1; an index out of range throws from at(). By the ODBC rules
// SQLGetData gives a column's data once, so a column is to be read once a row.
Value Statement::Get(int column) {
  const SQLUSMALLINT c = static_cast<SQLUSMALLINT>(column + 1);
  const int16_t type = columns_.at(column).sqlType;
  SQLLEN ind = 0;
  switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_BIT: {
      int64_t v = 0;
      Check(SQLGetData(handle_, c, SQL_C_SBIGINT, &v, sizeof v, &ind), "SQLGetData");
      return ind == SQL_NULL_DATA ? Value::Null() : Value::Int(v);
    }
    case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL: {
      double v = 0;
      Check(SQLGetData(handle_, c, SQL_C_DOUBLE, &v, sizeof v, &ind), "SQLGetData");
      return ind == SQL_NULL_DATA ? Value::Null() : Value::Real(v);
    }
    default:
      break;
  }
  // Everything else arrives as text, read in pieces until the driver has no more.
  if (connection_.WideText()) {
    std::u16string out;
    char16_t buffer[512];
    for (;;) {
      SQLRETURN rc = SQLGetData(handle_, c, SQL_C_WCHAR, buffer, sizeof buffer, &ind);
      if (rc == SQL_NO_DATA) break;
      Check(rc, "SQLGetData");
      if (ind == SQL_NULL_DATA) return Value::Null();
      // `ind` is the byte count still to come, this piece included, and a full buffer ends with a
      // terminator. 1200 characters show 2400, 1378 and 356 bytes in turn and give 511 + 511 + 178
      // characters.
      size_t chunk = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buffer))
                         ? sizeof buffer / sizeof(char16_t) - 1
                         : static_cast<size_t>(ind) / sizeof(char16_t);
      out.append(buffer, chunk);
      if (rc == SQL_SUCCESS) break;
    }
    return Value::Text(Utf16ToCp1252(out));
  }
  std::string out;
  char buffer[1024];
  for (;;) {
    SQLRETURN rc = SQLGetData(handle_, c, SQL_C_CHAR, buffer, sizeof buffer, &ind);
    if (rc == SQL_NO_DATA) break;
    Check(rc, "SQLGetData");
    if (ind == SQL_NULL_DATA) return Value::Null();
    size_t chunk = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buffer)) ? sizeof buffer - 1
                                                                                      : static_cast<size_t>(ind);
    out.append(buffer, chunk);
    if (rc == SQL_SUCCESS) break;
  }
  // Converted only when whole, because a piece may end inside a UTF-8 sequence.
  return Value::Text(Utf8ToCp1252(out));
}

void Statement::CloseCursor() {
  if (cursorOpen_) {
    SQLFreeStmt(handle_, SQL_CLOSE);
    cursorOpen_ = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Connection

std::unique_ptr<Connection> Connection::Open(std::string_view connectionString) {
  std::unique_ptr<Connection> c(new Connection);
  SQLHDBC h = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Environment(), &h)))
    throw DiagnosticsOf(SQL_HANDLE_ENV, Environment(), "SQLAllocHandle");
  // From here on the destructor frees the handle if Connect throws.
  c->handle_ = h;
  c->connectionString_ = std::string(connectionString);
  c->Connect();
  return c;
}

void Connection::Connect() {
  std::string in = Cp1252ToUtf8(connectionString_);
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  SQLRETURN rc = SQLDriverConnect(handle_, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                                  static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLength,
                                  SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) throw DiagnosticsOf(SQL_HANDLE_DBC, handle_, "SQLDriverConnect");
  connected_ = true;
  SQLCHAR name[128] = {0};
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetInfo(handle_, SQL_DBMS_NAME, name, sizeof name, &length)))
    dbmsName_ = reinterpret_cast<char*>(name);
  if (EqualsNoCase(dbmsName_.substr(0, 6), "SQLite")) dialect_ = Dialect::SQLite;
  else if (EqualsNoCase(dbmsName_.substr(0, 10), "PostgreSQL")) dialect_ = Dialect::PostgreSQL;
  // The SQLite driver has no Unicode entry points and takes UTF-8 as it is; the others are asked
  // for UTF-16 so that no locale stands between them and the data.
  wideText_ = dialect_ != Dialect::SQLite;
  if (dialect_ == Dialect::SQLite) {
    // LIKE compares with case, as on the server, so that both databases answer alike.
    ExecuteDirect("PRAGMA case_sensitive_like = ON");
    // SQLite keeps both settings per connection, so Reconnect, which comes through here, sends
    // them again.
    ExecuteDirect("PRAGMA foreign_keys = ON");
    RememberDatabaseFile();
  }
}

void Connection::RememberDatabaseFile() {
  databaseFile_.clear();
  auto s = NewStatement();
  s->Prepare("PRAGMA database_list");
  s->Execute();
  if (s->Fetch()) {
    // Column 2 is the file's path; the first row is the main database.
    const Value file = s->Get(2);
    if (file.kind == Value::Kind::Text) databaseFile_ = file.s;
  }
  s->CloseCursor();
  struct stat st {};
  if (databaseFile_.empty() || ::stat(databaseFile_.c_str(), &st) != 0) {
    databaseFile_.clear();  // in memory, or nothing to tell it by
    return;
  }
  databaseDevice_ = st.st_dev;
  databaseInode_ = st.st_ino;
}

void Connection::CheckDatabaseFile() const {
  if (databaseFile_.empty()) return;
  struct stat st {};
  // Device and inode identify the file itself: another file put under the same path has a
  // different inode, since the open one keeps its own in use.
  if (::stat(databaseFile_.c_str(), &st) == 0 && st.st_dev == databaseDevice_ && st.st_ino == databaseInode_) return;
  throw OdbcError("HY000", 0,
                  "The database file " + databaseFile_ +
                      " has been deleted or replaced while it was open: the change is not stored. Close and "
                      "open the database again.");
}

bool Connection::IsDead() const {
  if (!connected_) return true;
  SQLUINTEGER dead = SQL_CD_FALSE;
  return SQL_SUCCEEDED(SQLGetConnectAttr(handle_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

void Connection::Reconnect() {
  // The cached statements belong to the old link and must be freed before SQLDisconnect, which
  // drops statement handles itself. References got from Prepared end here.
  prepared_.clear();
  inTransaction_ = false;
  transactionFailed_ = false;
  if (connected_) {
    SQLDisconnect(handle_);  // the link is gone: whatever the driver says about it
    connected_ = false;
  }
  Connect();
}

bool IsConnectionLost(const OdbcError& error) { return IsLostState(error.SqlState()); }

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
  }
  if (handle_) SQLFreeHandle(SQL_HANDLE_DBC, handle_);
}

void Connection::Close() {
  prepared_.clear();
  if (connected_) {
    if (inTransaction_) {
      try {
        EndTransaction(false);
      } catch (const OdbcError&) {
      }
    }
    SQLRETURN rc = SQLDisconnect(handle_);
    // Cleared before the throw, so that a second Close, as from the destructor, does not
    // disconnect again.
    connected_ = false;
    if (!SQL_SUCCEEDED(rc)) throw DiagnosticsOf(SQL_HANDLE_DBC, handle_, "SQLDisconnect");
  }
}

std::unique_ptr<Statement> Connection::NewStatement() {
  if (!connected_) throw OdbcError("08003", 0, "Connection not open");
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, handle_, &h)))
    throw DiagnosticsOf(SQL_HANDLE_DBC, handle_, "SQLAllocHandle");
  return std::unique_ptr<Statement>(new Statement(*this, h));
}

// The exact SQL text is the key, so two users of the same text share one statement and one cursor:
// executing it again ends the first one's reading. The reference holds until Close or Reconnect. A
// text that fails to prepare is not cached.
Statement& Connection::Prepared(const std::string& sql) {
  auto it = prepared_.find(sql);
  if (it != prepared_.end()) return *it->second;
  auto s = NewStatement();
  s->Prepare(sql);
  return *prepared_.emplace(sql, std::move(s)).first->second;
}

// PostgreSQL refuses further statements after an error in a transaction, while SQLite may go on;
// the flag makes both behave alike.
void Connection::NoteFailure() {
  if (inTransaction_) transactionFailed_ = true;
}

void Connection::CheckUsable() const {
  if (transactionFailed_)
    throw OdbcError("25P02", 0, "A statement of this transaction failed: the transaction can only be rolled back.");
}

int64_t Connection::ExecuteDirect(std::string_view sql) {
  CheckUsable();
  return Run(sql);
}

// Does not ask CheckUsable, which is left to ExecuteDirect; BeginTransaction and EndTransaction
// send their own statements this way. Result rows are dropped with the statement and only the row
// count comes back.
int64_t Connection::Run(std::string_view sql) {
  auto s = NewStatement();
  std::string utf8 = Cp1252ToUtf8(sql);
  SQLRETURN rc = SQLExecDirect(s->handle_, reinterpret_cast<SQLCHAR*>(utf8.data()),
                               static_cast<SQLINTEGER>(utf8.size()));
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    NoteFailure();
    throw DiagnosticsOf(SQL_HANDLE_STMT, s->handle_, "SQLExecDirect");
  }
  return s->RowCount();
}

// A statement ends where ';' is the last character of a trimmed line, so "A; B;" goes out in one
// call and "A; -- note" runs on into the next line. Blank lines and lines starting with "--" are
// dropped even inside a statement. The first failure throws, with the earlier statements already
// run.
void Connection::ExecuteScript(std::string_view script) {
  std::string current;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    start = end + 1;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.substr(0, 2) == "--") continue;
    current.append(line);
    current += '\n';
    if (trimmed.back() == ';') {
      ExecuteDirect(current);
      current.clear();
    }
  }
  if (!Trim(current).empty()) ExecuteDirect(current);
}

void Connection::SetAutoCommit(bool on) {
  SQLRETURN rc = SQLSetConnectAttr(handle_, SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(rc)) throw DiagnosticsOf(SQL_HANDLE_DBC, handle_, "SQLSetConnectAttr");
}

// BEGIN IMMEDIATE takes SQLite's write lock at once, so a busy database shows here and not at a
// later write. ODBC has no begin call: with autocommit off, the next statement opens the
// transaction.
void Connection::BeginTransaction() {
  if (!connected_) throw OdbcError("08003", 0, "Connection not open");
  if (inTransaction_) throw OdbcError("25000", 0, "A transaction is already open");
  // The SQLite driver would begin a deferred transaction of its own: the statement is sent as it
  // is, with the driver left in autocommit mode.
  if (dialect_ == Dialect::SQLite) Run("BEGIN IMMEDIATE");
  else SetAutoCommit(false);
  inTransaction_ = true;
  transactionFailed_ = false;
}

void Connection::Commit() {
  if (inTransaction_) EndTransaction(true);
}

void Connection::Rollback() {
  if (inTransaction_) EndTransaction(false);
}

void Connection::EndTransaction(bool commit) {
  // A failed transaction is rolled back and the caller still gets an error, so that Commit does
  // not return as if the work were stored.
  if (transactionFailed_ && commit) {
    EndTransaction(false);
    throw OdbcError("25P02", 0, "A statement of this transaction failed: the transaction was rolled back.");
  }
  // Cleared first: whatever fails below, no transaction stays recorded, and NoteFailure ignores
  // errors of the COMMIT and ROLLBACK themselves.
  inTransaction_ = false;
  transactionFailed_ = false;
  if (dialect_ == Dialect::SQLite) {
    try {
      if (commit) CheckDatabaseFile();
      Run(commit ? "COMMIT" : "ROLLBACK");
    } catch (const OdbcError& e) {
      // A failed COMMIT leaves the transaction open; some errors (a full disk) have ended it already.
      if (commit) {
        try {
          Run("ROLLBACK");
        } catch (const OdbcError&) {
        }
      }
      // A rollback that finds no transaction counts as done. A failed commit is reported with its
      // own error, not with that of the rollback after it.
      if (commit || std::string_view(e.what()).find("no transaction") == std::string_view::npos) throw;
    }
    return;
  }
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, handle_, commit ? SQL_COMMIT : SQL_ROLLBACK);
  const bool failed = !SQL_SUCCEEDED(rc);
  // Read before the rollback below, whose own diagnostics would replace these on the handle.
  const OdbcError error = failed ? DiagnosticsOf(SQL_HANDLE_DBC, handle_, "SQLEndTran") : OdbcError("", 0, "");
  // Turning autocommit on commits an open transaction, so after a failed commit the rollback has
  // to come before SetAutoCommit(true).
  if (failed && commit) SQLEndTran(SQL_HANDLE_DBC, handle_, SQL_ROLLBACK);
  try {
    SetAutoCommit(true);
  } catch (const OdbcError&) {
    // When both calls fail, the error of SQLEndTran is the one reported.
    if (!failed) throw;
  }
  if (failed) throw error;
}

}  // namespace platform::odbc
