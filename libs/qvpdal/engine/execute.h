#pragma once
// Statements from query ids: the compiled template of a query, action statements with their
// records-affected counts, and results read into memory (optionally through the recordset cache).
#include <memory>
#include <string_view>
#include <vector>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/recordset.h"
#include "libs/qvpdal/engine/sql_template.h"

namespace qvpdal {

// The compiled template of a query, or null when the query is missing (no message). A template
// that cannot be compiled throws DalError. `raw`: the text is used unformatted.
const SqlTemplate* FindQuery(std::string_view file, std::string_view id, bool raw = false);

// Runs an action statement; returns the records affected.
int32_t ExecuteAction(Connection& connection, const SqlTemplate& t, std::string_view id,
                      const std::vector<Value>& values);
// Runs a query and keeps its rows. `viaCache`: open through the recordset cache.
std::shared_ptr<const RowSet> OpenRows(Connection& connection, const SqlTemplate& t, std::string_view id,
                                       const std::vector<Value>& values, bool viaCache);
// The same on an already rendered statement and bound parameters.
int32_t ExecuteRendered(Connection& connection, const std::string& sql, const std::vector<Value>& params);
std::shared_ptr<const RowSet> QueryRendered(Connection& connection, const std::string& sql,
                                            const std::vector<Value>& params, bool viaCache);

// What a write transaction holds against the same work of other processes. On SQLite every write
// transaction takes the database's write lock at its start whatever is asked, so writers always
// queue there. On PostgreSQL:
// - Writers: the library's writers' lock, for a test followed by a write (an existence test and
//   its insert) that only the lock makes atomic; the transactions holding it queue one behind
//   the other and cannot deadlock;
// - Propagation: a lock of the propagations alone: they queue behind each other, and every other
//   writer goes on beside them;
// - None: no lock; for writes that a unique key keeps right (an insert that does nothing on a
//   conflict) and for writes of single rows.
enum class WriterLock { Writers, Propagation, None };

// A write transaction on a connection for the life of the object: begun when none is open (else
// the statements join the caller's, under the caller's lock), committed by Commit(), rolled back
// otherwise, and in every case ended before the object goes.
class ScopedTransaction {
 public:
  explicit ScopedTransaction(Connection& connection, WriterLock lock = WriterLock::Writers);
  ~ScopedTransaction();
  void Commit();
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;

 private:
  Connection& connection_;
  bool own_ = false;
  bool done_ = false;
};

// Turns a driver failure into the engine's error.
[[noreturn]] void RethrowAsDalError();

// Runs `body` on a connection; when it fails because the link to the server was lost, outside a
// transaction, connects again and runs it once more. A failure inside a transaction is passed on:
// the transaction's work is gone with the link.
template <typename F>
auto Reconnecting(Connection& connection, F&& body) {
  try {
    return body();
  } catch (const platform::odbc::OdbcError& e) {
    if (connection.InTransaction() || !(platform::odbc::IsConnectionLost(e) || connection.IsDead())) throw;
  }
  connection.Reconnect();
  return body();
}
// Forgets the compiled query texts (unload; tests).
void ClearCompiledQueries();

}  // namespace qvpdal
