// The mobile material database: time stamps of the materials already read and one material
// writer, on a connection of their own, all under one lock.
#include "libs/qvpdal/engine/mobile.h"

#include <mutex>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/generic_query.h"
#include "libs/qvpdal/qvpdal.h"

namespace qvpdal {

namespace {
// Guards the time stamps and the mobile connection. A std::mutex cannot be taken twice by one
// thread, so code that holds it must not call another function here that locks it.
std::mutex g_mobileLock;
int32_t g_mobileEnabled = 0;
// The stamps read at open plus those added since; they are held in memory and duplicates are kept.
std::vector<std::string> g_timestamps;

// Returns the 0 that the callers give back as their failure result, so a handler can report and
// leave in one statement.
int32_t Report(const char* name, const DalError& e) {
  ShowDalComError(name, e.Code(), e.what());
  return 0;
}
}  // namespace

int dalOpenFWMobileCEDB() {
  std::lock_guard lock(g_mobileLock);
  g_timestamps.clear();
  DalComPointers& com = Com();
  // The mobile connection borrows the main connection's string, so the main one has to exist
  // first. One that is already open is left as it is and the call returns 0.
  if (!g_mobileEnabled || com.mainConnectionString.empty() || !com.mainConnection || com.mobileConnection) return 0;
  try {
    // The outer handler knows only DalError, so the inner one converts driver failures first.
    try {
      com.mobileConnection = Connection::Open(com.mainConnectionString);
    } catch (...) {
      RethrowAsDalError();
    }
    DalGenericArray list;
    // dalGetGeneric compares the kind with the output letter, and "s" accepts only a text array.
    // The tag is already set by the member's default.
    list.kind = DAL_ARRAY_TEXT;
    // Reads through the main connection, not the one just opened. A failure in here is reported by
    // dalGetGeneric itself and does not arrive as an exception.
    dalGetGeneric("MOBILECE.XML", "GET_ALL_TIMESTAMP", "", "s", &list);
    g_timestamps = std::move(list.texts);
  } catch (const DalError& e) {
    // Leaves no connection behind after a failed open, so a later call can try again.
    com.mobileConnection.reset();
    return Report("dalOpenFWMobileCEDB", e);
  }
  return 1;
}

int dalCloseFWMobileCEDB() {
  std::lock_guard lock(g_mobileLock);
  DalComPointers& com = Com();
  if (!com.mobileConnection) return 0;
  try {
    try {
      com.mobileConnection->Close();
    } catch (...) {
      RethrowAsDalError();
    }
  } catch (const DalError& e) {
    return Report("dalCloseFWMobileCEDB", e);
  }
  // Reached only when Close has succeeded; until then the connection counts as open.
  com.mobileConnection.reset();
  return 1;
}

}  // namespace qvpdal

using namespace qvpdal;

extern "C" {

// Any non-zero value opens. The flag is set first because dalOpenFWMobileCEDB tests it, and no
// lock is held here because both functions take it themselves.
DAL_EXPORT int32_t dalInitFWMobileCEDB(int32_t on) {
  g_mobileEnabled = on;
  return on ? dalOpenFWMobileCEDB() : dalCloseFWMobileCEDB();
}

DAL_EXPORT int32_t dalIsOpenFWMobileCEDB() {
  std::lock_guard lock(g_mobileLock);
  return Com().mobileConnection ? 1 : 0;
}

DAL_EXPORT int32_t dalMobileCEMat_GetLastTimestamp(char* buffer) {
  std::lock_guard lock(g_mobileLock);
  RenewSlot(Slot::Mobile);
  const SqlTemplate* t = nullptr;
  try {
    t = FindQuery("MobileCE.XML", "GET_LASTTIMESTAMP", /*raw=*/true);
  } catch (const DalError& e) {
    return Report("dalMobileCEMat_GetLastTimestamp", e);
  }
  if (!t) return 0;
  try {
    auto& mobile = Com().mobileConnection;
    if (!mobile) throw DalError(kErrorConnection, ComErrorText(kErrorConnection));
    // Opened without the recordset cache, so the stamp comes from the database at each call.
    Com()[Slot::Mobile] = std::make_unique<Recordset>(OpenRows(*mobile, *t, "GET_LASTTIMESTAMP", {}, false));
    Recordset& rs = *Com()[Slot::Mobile];
    // No row is a success with an empty text. The recordset reference is used up here, before its
    // slot is closed.
    if (rs.Eof()) CopyText("", buffer, 1);
    else CopyFieldText(rs.Field("TimestampFile"), buffer, 50);
    CloseRecordsetSlot(Slot::Mobile);
  } catch (const DalError& e) {
    return Report("dalMobileCEMat_GetLastTimestamp", e);
  }
  return 1;
}

// Answers from memory with an exact comparison, case included; a null stamp never matches.
DAL_EXPORT int32_t dalMobileCEMat_MatTimeStampLetto(const char* timestamp) {
  std::lock_guard lock(g_mobileLock);
  if (!timestamp) return 0;
  for (const std::string& t : g_timestamps) {
    if (t == timestamp) return 1;
  }
  return 0;
}

DAL_EXPORT void dalMobileCEMat_MatTimeStampLettoAdd(const char* timestamp) {
  std::lock_guard lock(g_mobileLock);
  // A null is stored as an empty string, and no check is made for a stamp that is already there.
  g_timestamps.emplace_back(timestamp ? timestamp : "");
}

// The four values are 32-bit integers, bound as such: none of them is ever read as an address.
DAL_EXPORT int32_t dalMobileCEMat_StoreMat(int32_t first, int32_t second, int32_t third, int32_t fourth) {
  std::lock_guard lock(g_mobileLock);
  try {
    const SqlTemplate* t = FindQuery("MobileCE.XML", "INS_MAT");
    if (!t) return 0;
    auto& mobile = Com().mobileConnection;
    if (!mobile) throw DalError(kErrorConnection, ComErrorText(kErrorConnection));
    // The query expects the second pair first: a call with 1, 2, 3, 4 binds 3, 4, 1, 2.
    int32_t affected = ExecuteAction(*mobile, *t, "INS_MAT",
                                     {Value::Int(third), Value::Int(fourth), Value::Int(first), Value::Int(second)});
    // An insert that ran but added nothing gives 0, without a report.
    return affected > 0 ? 1 : 0;
  } catch (const DalError& e) {
    return Report("dalMobileCEMat_StoreMat", e);
  }
}

}  // extern "C"
