// The remote order database: two integers of one order, read over an ODBC data source named in
// the settings, with a connection opened and closed within each call.
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;

namespace {

std::shared_ptr<Connection> g_remoteConnection;
bool g_remoteOpen = false;

int32_t dalOpenDatabaseRemote(const std::string& connectionString) {
  if (g_remoteOpen && connectionString.empty()) return 0;
  int32_t result = desc::Guarded("dalOpenDatabaseRemote", [&]() -> int32_t {
    // Lets go of the previous connection before a new one is opened, so a failed open leaves the
    // pointer null.
    g_remoteConnection.reset();
    try {
      g_remoteConnection = Connection::Open(connectionString.substr(0, 1023));
    } catch (...) {
      RethrowAsDalError();
    }
    g_remoteOpen = true;
    return 1;
  });
  if (result < 0) g_remoteConnection.reset();
  return result;
}

int32_t dalCloseDatabaseRemote() {
  int32_t result = -1;
  if (g_remoteOpen) {
    result = desc::Guarded("dalCloseDatabaseRemote", [&]() -> int32_t {
      if (!g_remoteConnection) throw DalError(kErrorPointer, "Invalid pointer");
      try {
        g_remoteConnection->Close();
      } catch (...) {
        RethrowAsDalError();
      }
      g_remoteOpen = false;
      return 1;
    });
    if (result < 0) return result;
  }
  g_remoteConnection.reset();
  return result;
}

}  // namespace

extern "C" DAL_EXPORT int32_t dalGetDatabaseRemoteInfo(const char* order, int32_t* ordst, int32_t* ordflg) {
  // Set before anything can fail, so the early returns below leave both outputs at -1.
  if (ordst) *ordst = -1;
  if (ordflg) *ordflg = -1;
  std::string dsn = GetPrivateProfileString("RemoteControl", "DSN_ODBC", "", 255);
  if (dsn.empty()) return -1;
  if (dalOpenDatabaseRemote("DSN=" + dsn) == 0) return -1;
  int32_t result = desc::Guarded("dalGetDatabaseRemoteInfo", [&]() -> int32_t {
    const SqlTemplate* t = FindQuery("REMOTE.XML", "GET_ORDER_INFO");
    if (!t) return -1;
    // Reached with a null pointer when the open above failed; it becomes a DalError before the
    // dereference below.
    if (!g_remoteConnection) throw DalError(kErrorPointer, "Invalid pointer");
    // The order is passed as a bound value, with a null pointer read as empty text.
    auto rows = OpenRows(*g_remoteConnection, *t, "GET_ORDER_INFO", {Value::Text(order ? order : "")}, false);
    Recordset rs(rows);
    if (rs.Eof()) return 0;
    const Value& st = rs.Field("ORDST");
    const Value& flg = rs.Field("ORDFLG");
    // Both columns are converted before either output is written, so a conversion error in the
    // second leaves both at -1. A NULL column also reads as -1.
    int32_t a = st.IsNull() ? -1 : AsInt32(st);
    int32_t b = flg.IsNull() ? -1 : AsInt32(flg);
    if (ordst) *ordst = a;
    if (ordflg) *ordflg = b;
    return 1;
  });
  // Runs whatever the lookup gave, and its own result is dropped: the caller gets 1 for a row
  // found, 0 for no row, or the failure code of the lookup.
  dalCloseDatabaseRemote();
  return result;
}
