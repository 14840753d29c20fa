#include "libs/qvpdal/engine/connections.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/logging.h"
#include "libs/qvpdal/engine/mobile.h"
#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace qvpdal {

namespace fs = std::filesystem;

DalComPointers& Com() {
  static DalComPointers com;
  return com;
}

void RenewSlot(Slot slot) { Com()[slot] = std::make_unique<Recordset>(); }

void CloseRecordsetSlot(Slot slot) {
  auto& rs = Com()[slot];
  if (rs && rs->IsOpen()) rs->Close();
  rs.reset();
}

Recordset& SlotRecordset(Slot slot) {
  auto& rs = Com()[slot];
  if (!rs) throw DalError(kErrorPointer, "Invalid pointer");
  return *rs;
}

Connection& MainConnection() {
  auto& c = Com().mainConnection;
  if (!c) throw DalError(kErrorConnection, ComErrorText(kErrorConnection));
  return *c;
}

Connection& MainConnectionToExecute() {
  auto& c = Com().mainConnection;
  if (!c) throw DalError(kErrorPointer, ComErrorText(kErrorPointer));
  return *c;
}

namespace {

constexpr int kMaxTokenDepth = 16;

std::string Expand(std::string_view text, bool nodes, std::vector<std::string>& active) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('[', pos);
    if (open == std::string_view::npos) break;
    size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    std::string name(text.substr(open + 1, close - open - 1));
    std::string section = "SYSTEM", key = name;
    size_t colon = name.find(':');
    if (!nodes && colon != std::string::npos && colon > 0) {
      section = name.substr(0, colon);
      key = name.substr(colon + 1);
    }
    std::string value = GetPrivateProfileString(section, key, "", 1024);
    pos = close + 1;
    if (value.empty()) {
      // Nothing to put in its place: the token stays as written and the search goes on after it.
      out.append(text.substr(open, close + 1 - open));
      continue;
    }
    const std::string id = platform::ToUpper(section + ":" + key);
    for (const std::string& a : active) {
      if (a == id) throw DalError(kErrorFail, "Connection string: the token [" + name + "] refers to itself.");
    }
    if (static_cast<int>(active.size()) >= kMaxTokenDepth)
      throw DalError(kErrorFail, "Connection string: tokens nested too deeply at [" + name + "].");
    active.push_back(id);
    out += Expand(value, nodes, active);
    active.pop_back();
  }
  out.append(text.substr(pos));
  return out;
}

bool BuildFrom(const char* keyName, bool nodes, std::string& out) {
  std::string start = GetPrivateProfileString("SYSTEM", "START_PATH", "", 1024);
  if (start.empty()) return false;
  std::string ini = (platform::ToHostPath(start) / "QvpDbConn.ini").string();
  std::string section = "QV_PRO";
  if (!nodes) {
    std::string choice = GetPrivateProfileString("SYSTEM", "CONN_STR_QV_PRO", "", 256);
    section = choice == "0" ? "QV_PRO" : "QV_PROMYSQL";
  }
  std::string value = GetPrivateProfileString(section, keyName, "", 1024, ini);
  if (value.empty()) return false;
  out = ExpandConnectionTokens(value, nodes);
  return true;
}

}  // namespace

std::string ExpandConnectionTokens(std::string_view text, bool nodes) {
  std::vector<std::string> active;
  return Expand(text, nodes, active);
}

bool BuildDbConnectionString(std::string& out) { return BuildFrom("CONN_STRING", false, out); }
bool BuildNodesConnectionString(std::string& out) { return BuildFrom("CONN_STRING_NODES", true, out); }

void CreateSchema(Connection& connection) {
  // All of the schema or none of it, and one write to the disk instead of one a statement.
  ScopedTransaction tx(connection);
  try {
    connection.ExecuteScript(SchemaDdl(connection.GetDialect()));
  } catch (...) {
    RethrowAsDalError();
  }
  tx.Commit();
}

namespace {

// The first value of a query without parameters.
Value FirstValue(Connection& c, const std::string& sql, int column = 0) {
  auto& s = c.Prepared(sql);
  s.Execute();
  Value v = s.Fetch() ? s.Get(column) : Value::Null();
  s.CloseCursor();
  return v;
}

// The file beside an SQLite design database that says the database has been there: a missing
// database is then reported instead of being made again, empty. Without it (a first run) the
// library makes the database.
fs::path KnownMarker(const fs::path& database) { return fs::path(database.string() + ".qvpdal"); }

void MarkKnown(const fs::path& database) {
  std::error_code ec;
  if (database.empty() || fs::exists(KnownMarker(database), ec)) return;
  std::FILE* f = std::fopen(KnownMarker(database).c_str(), "w");
  if (!f) return;  // a folder without rights to write: nothing to remember it by
  std::fputs("While this file is here, qvpDAL reports the design database beside it as missing when it is "
             "gone, instead of making a new empty one. Delete it with the database to start afresh.\n",
             f);
  std::fclose(f);
}

// The schema's indexes that a database made by an earlier version lacks (the query texts of SQLite
// name some of them): each CREATE INDEX of the schema, run again with IF NOT EXISTS.
void AddMissingIndexes(Connection& c) {
  const std::string_view ddl = SchemaDdl(c.GetDialect());
  constexpr std::string_view kCreate = "CREATE INDEX ";
  for (size_t at = ddl.find(kCreate); at != std::string_view::npos; at = ddl.find(kCreate, at + 1)) {
    const size_t end = ddl.find(';', at);
    if (end == std::string_view::npos) break;
    const std::string_view rest = ddl.substr(at + kCreate.size(), end - at - kCreate.size());
    c.ExecuteDirect("CREATE INDEX IF NOT EXISTS " + std::string(rest));
  }
}

// The unique keys of the schema that a database made by an earlier version lacks. A key that the
// stored rows break (duplicates kept from before) is left out: the duplicate tests still stand.
// Only the missing ones are made, so that an open does not lock a table of a shared server.
void AddMissingUniqueKeys(Connection& c) {
  const std::string_view ddl = SchemaDdl(c.GetDialect());
  constexpr std::string_view kCreate = "CREATE UNIQUE INDEX ";
  const std::string existing = c.GetDialect() == platform::odbc::Dialect::SQLite
                                   ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"
                                   : "SELECT COUNT(*) FROM pg_indexes WHERE indexname = lower(?)";
  for (size_t at = ddl.find(kCreate); at != std::string_view::npos; at = ddl.find(kCreate, at + 1)) {
    const size_t end = ddl.find(';', at);
    if (end == std::string_view::npos) break;
    const std::string_view rest = ddl.substr(at + kCreate.size(), end - at - kCreate.size());
    const std::string name(rest.substr(0, rest.find(' ')));
    try {
      auto& probe = c.Prepared(existing);
      probe.Execute({Value::Text(name)});
      const bool present = probe.Fetch() && probe.Get(0).i > 0;
      probe.CloseCursor();
      if (!present) c.ExecuteDirect("CREATE UNIQUE INDEX " + std::string(rest));
    } catch (const platform::odbc::OdbcError&) {
    }
  }
}

// An SQLite design database: the schema on a first run, a report when a known database is gone,
// and the write-ahead log, so that readers never wait for writers and writers queue.
void PrepareSqliteDatabase(std::shared_ptr<Connection>& c) {
  const int64_t tables = FirstValue(*c, "SELECT COUNT(*) FROM sqlite_master").i;
  const fs::path file = AsText(FirstValue(*c, "PRAGMA database_list", 2));
  if (tables == 0) {
    std::error_code ec;
    if (!file.empty() && fs::exists(KnownMarker(file), ec)) {
      // The driver has just made the file: take it away again, and say what is missing.
      c->Close();
      c.reset();
      if (fs::file_size(file, ec) == 0) fs::remove(file, ec);
      throw DalError(kErrorFail, "The design database " + file.string() +
                                     " is missing; it is not made again, empty. Restore it, or delete " +
                                     KnownMarker(file).string() + " to start with a new one.");
    }
    CreateSchema(*c);
  } else {
    AddMissingIndexes(*c);
    AddMissingUniqueKeys(*c);
  }
  MarkKnown(file);
  // A database that another process holds cannot change its journal now; it does at a later open.
  try {
    c->ExecuteDirect("PRAGMA journal_mode = WAL");
  } catch (const platform::odbc::OdbcError&) {
  }
}

}  // namespace

std::shared_ptr<Connection> OpenDesignConnection(const std::string& connectionString) {
  std::shared_ptr<Connection> c;
  try {
    c = Connection::Open(connectionString);
    if (c->GetDialect() == platform::odbc::Dialect::SQLite) PrepareSqliteDatabase(c);
    else if (c->GetDialect() == platform::odbc::Dialect::PostgreSQL) AddMissingUniqueKeys(*c);
  } catch (...) {
    RethrowAsDalError();
  }
  return c;
}

void CloseAllSlots() {
  for (size_t n = 0; n < static_cast<size_t>(Slot::Count); ++n) CloseRecordsetSlot(static_cast<Slot>(n));
}

}  // namespace qvpdal

using namespace qvpdal;

extern "C" {

DAL_EXPORT int32_t dalOpenDatabase(const char* connectionString) {
  DalComPointers& com = Com();
  if (com.mainOpen) return 0;
  return desc::Guarded("dalOpenDatabase", [&]() -> int32_t {
    std::string text = connectionString ? connectionString : "";
    if (text.empty()) {
      std::string built;
      if (BuildDbConnectionString(built)) text = built;
    }
    com.mainConnectionString = text.substr(0, 1023);
    if (text.size() > 1023) throw DalError(kErrorFail, "The connection string is longer than 1023 characters.");
    if (text.empty())
      throw DalError(kErrorFail, "No connection string: START_PATH, QvpDbConn.ini or its CONN_STRING is missing.");
    com.mainConnection.reset();
    com.mainConnection = OpenDesignConnection(text);
    CloseRecordsetSlot(Slot::Shared);
    com.mainOpen = true;
    dalOpenFWMobileCEDB();
    return 1;
  });
}

DAL_EXPORT int32_t dalCloseDatabase() {
  DalComPointers& com = Com();
  int32_t result = -1;
  if (com.mainOpen) {
    result = desc::Guarded("dalCloseDatabase", [&]() -> int32_t {
      CloseAllSlots();
      if (!com.mainConnection) throw DalError(kErrorPointer, "Invalid pointer");
      try {
        com.mainConnection->Close();
      } catch (...) {
        RethrowAsDalError();
      }
      com.mainConnectionString.clear();
      dalCloseFWMobileCEDB();
      com.mainOpen = false;
      return 1;
    });
    if (result < 0) return result;
  }
  com.mainConnection.reset();
  DeleteTextTables();
  return result;
}

DAL_EXPORT int32_t dalOpenDatabaseNodes(const char* connectionString) {
  DalComPointers& com = Com();
  if (com.nodesOpen) return 0;
  return desc::Guarded("dalOpenDatabaseNodes", [&]() -> int32_t {
    std::string arg = connectionString ? connectionString : "";
    if (arg == "MYSQL") {
      // Sharing needs something to share: before the main connection there is nothing.
      if (!com.mainConnection) throw DalError(kErrorConnection, ComErrorText(kErrorConnection));
      com.nodesConnection = com.mainConnection;
    } else {
      std::string text = arg;
      if (text.empty()) {
        std::string built;
        if (BuildNodesConnectionString(built)) text = built;
      }
      if (text.size() > 1023) throw DalError(kErrorFail, "The connection string is longer than 1023 characters.");
      com.nodesConnection.reset();
      com.nodesConnection = OpenDesignConnection(text);
    }
    CloseRecordsetSlot(Slot::NodesShared);
    com.nodesOpen = true;
    return 1;
  });
}

DAL_EXPORT int32_t dalCloseDatabaseNodes(int32_t keepOpen) {
  DalComPointers& com = Com();
  int32_t result = -1;
  if (com.nodesOpen) {
    result = desc::Guarded("dalCloseDatabaseNodes", [&]() -> int32_t {
      if (keepOpen == 0) {
        if (!com.nodesConnection) throw DalError(kErrorPointer, "Invalid pointer");
        try {
          com.nodesConnection->Close();
        } catch (...) {
          RethrowAsDalError();
        }
      }
      com.nodesOpen = false;
      return 1;
    });
    if (result < 0) return result;
  }
  com.nodesConnection.reset();
  DeleteTextTables();
  return result;
}

DAL_EXPORT void dalExitFirstNextLoop() { CloseRecordsetSlot(Slot::Shared); }

}  // extern "C"
