/*
 * Turns a query id into a compiled statement, runs it and hands back a count or rows. FindQuery
 * supplies the template, ExecuteAction and OpenRows bind the values to it, and ExecuteRendered and
 * QueryRendered take the finished text. Reads and writes go through Reconnecting, so a link lost
 * outside a transaction gets one more try, and driver errors leave as DalError. Rows are copied
 * into memory before the cursor closes, so a result does not depend on its statement. A
 * ScopedTransaction placed around several calls makes them succeed or fail together.
 */
#include "libs/qvpdal/engine/execute.h"

#include <map>

#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset_cache.h"
#include "platform/text.h"

namespace qvpdal {

namespace {
// Compiled templates by file (without case), id and mode. Query files are never re-read once
// parsed, so a compiled text stays right for the life of the process.
std::map<std::string, SqlTemplate>& Compiled() {
  // Built at first use. A std::map keeps its nodes in place, so the pointers FindQuery has handed
  // out stay valid while further templates are added.
  static std::map<std::string, SqlTemplate> compiled;
  return compiled;
}
}  // namespace

// Pointers returned earlier by FindQuery dangle after this, so no caller may keep one across the
// call.
void ClearCompiledQueries() { Compiled().clear(); }

// Must be called from inside a catch block: the bare throw needs an exception in flight, else the
// process terminates. A DalError passes unchanged, and exceptions of other types leave as they
// are.
[[noreturn]] void RethrowAsDalError() {
  try {
    throw;
  } catch (const DalError&) {
    throw;
  } catch (const platform::odbc::OdbcError& e) {
    throw DalError(kErrorFail, e.what());
  }
}

const SqlTemplate* FindQuery(std::string_view file, std::string_view id, bool raw) {
  // "Db.xml" with "GET_VER" gives "DB.XML", a line break and "GET_VER"; the id keeps its case. The
  // raw form has a key of its own because the same text compiles differently in the two modes.
  std::string key = platform::ToUpper(file) + '\n' + std::string(id) + (raw ? "\nraw" : "");
  auto it = Compiled().find(key);
  if (it != Compiled().end()) return &it->second;
  std::optional<std::string> text = GetXmlSqlQuery(file, id);
  // A missing query is not remembered, so the next call looks for it again.
  if (!text) return nullptr;
  SqlTemplate t;
  try {
    t = SqlTemplate::Compile(*text, raw);
  } catch (const DalError& e) {
    // The code is kept and the message gains the file and id, since the compiler sees only the
    // text.
    throw DalError(e.Code(), std::string(file) + " " + std::string(id) + ": " + e.what());
  }
  return &Compiled().emplace(std::move(key), std::move(t)).first->second;
}

int32_t ExecuteRendered(Connection& connection, const std::string& sql, const std::vector<Value>& params) {
  int64_t affected = 0;
  try {
    // A write of its own commits at once: a database file that is gone would take it along.
    // Inside a transaction the commit checks.
    if (!connection.InTransaction()) connection.CheckDatabaseFile();
    // The statement is fetched inside the body, so a second run after a reconnect asks for it anew
    // instead of using a reference that belongs to the lost link.
    affected = Reconnecting(connection, [&] {
      auto& statement = connection.Prepared(sql);
      statement.Execute(params);
      const int64_t n = statement.RowCount();
      statement.CloseCursor();
      return n;
    });
  } catch (...) {
    RethrowAsDalError();
  }
  // Rows saved by the recordset cache no longer tell what the library itself changed.
  if (affected != 0) ForgetCachedRecordsets();
  // 2147483647 is the largest count that can be returned; one more throws, after the statement has
  // run.
  if (affected > INT32_MAX) throw DalError(kErrorOverflow, "Overflow.");
  return static_cast<int32_t>(affected);
}

namespace {
// Names and rows are built in local objects, so a repeat after a lost link starts from an empty
// set and cannot hold rows twice.
std::shared_ptr<const RowSet> FetchOnce(Connection& connection, const std::string& sql,
                                        const std::vector<Value>& params) {
  auto& statement = connection.Prepared(sql);
  statement.Execute(params);
  auto rows = std::make_shared<RowSet>();
  std::vector<std::string> names;
  for (const auto& c : statement.Columns()) names.push_back(c.name);
  rows->SetNames(std::move(names));
  const int count = static_cast<int>(statement.Columns().size());
  while (statement.Fetch()) {
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) row.push_back(statement.Get(c));
    rows->rows.push_back(std::move(row));
  }
  statement.CloseCursor();
  return rows;
}

std::shared_ptr<const RowSet> Fetch(Connection& connection, const std::string& sql, const std::vector<Value>& params) {
  try {
    return Reconnecting(connection, [&] { return FetchOnce(connection, sql, params); });
  } catch (...) {
    RethrowAsDalError();
  }
}

// The keys of the library's advisory locks on PostgreSQL: the ASCII of "qvpDAL", and of "qvpPROP"
// for the propagations.
constexpr int64_t kWriterLock = 0x71767044414C;
constexpr int64_t kPropagationLock = 0x71767050524F50;

void BeginWriting(Connection& connection, WriterLock writerLock) {
  connection.BeginTransaction();
  try {
    if (connection.GetDialect() == platform::odbc::Dialect::PostgreSQL && writerLock != WriterLock::None) {
      // The server ties this lock to the transaction and releases it at commit or rollback, so
      // there is no unlock call.
      auto& lock = connection.Prepared("SELECT pg_advisory_xact_lock(?)");
      lock.Execute({Value::Int(writerLock == WriterLock::Propagation ? kPropagationLock : kWriterLock)});
      lock.CloseCursor();
    }
  } catch (...) {
    // The transaction has to be over before the error goes on, because Reconnecting tries again
    // only when none is open. A failing rollback is swallowed so that the first error is the one
    // passed on.
    try {
      connection.Rollback();
    } catch (...) {
    }
    throw;
  }
}
}  // namespace

std::shared_ptr<const RowSet> QueryRendered(Connection& connection, const std::string& sql,
                                            const std::vector<Value>& params, bool viaCache) {
  if (!viaCache) return Fetch(connection, sql, params);
  return RecordsetCacheOpen(sql, params, [&] { return Fetch(connection, sql, params); });
}

ScopedTransaction::ScopedTransaction(Connection& connection, WriterLock lock) : connection_(connection) {
  // Inside a caller's transaction own_ stays false, which turns Commit and the destructor into
  // no-ops and leaves the outcome to the caller.
  if (connection_.InTransaction()) return;
  try {
    Reconnecting(connection_, [&] { BeginWriting(connection_, lock); });
  } catch (...) {
    RethrowAsDalError();
  }
  own_ = true;
}

ScopedTransaction::~ScopedTransaction() {
  // Also reached while another exception unwinds the stack, so nothing may be thrown from here.
  if (own_ && !done_) {
    try {
      connection_.Rollback();
    } catch (...) {
    }
  }
}

void ScopedTransaction::Commit() {
  if (!own_ || done_) return;
  // Set before the attempt: a second Commit does nothing, and the destructor sends no rollback
  // after it.
  done_ = true;
  try {
    connection_.Commit();
  } catch (...) {
    RethrowAsDalError();
  }
}

int32_t ExecuteAction(Connection& connection, const SqlTemplate& t, std::string_view id,
                      const std::vector<Value>& values) {
  return ExecuteRendered(connection, t.Sql(), t.Bind(values, id));
}

std::shared_ptr<const RowSet> OpenRows(Connection& connection, const SqlTemplate& t, std::string_view id,
                                       const std::vector<Value>& values, bool viaCache) {
  return QueryRendered(connection, t.Sql(), t.Bind(values, id), viaCache);
}

}  // namespace qvpdal
