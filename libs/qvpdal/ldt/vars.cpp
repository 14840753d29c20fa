// Variables of handle, hinge and lock rows, and the null-profile statements.
#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr size_t kText = 51;

// The reader's outputs are optional; the position text depends on the row's kind.
int32_t DeliverVars(const Recordset& rs, int32_t* kind, int32_t* key, char* position, char* description) {
  const int32_t pk = AsInt32(rs.Field("PkId"));
  const int32_t tipo = AsInt32(rs.Field("TipoLav"));
  const std::string quota = AsText(rs.Field("Quota"));
  const std::string quota3 = AsText(rs.Field("Quota3"));
  const std::string descr = AsText(rs.Field("Descrizione"));
  if (kind) *kind = tipo;
  if (key) *key = pk;
  if (position) CopyText(tipo == 2 || tipo == 7 ? quota : tipo == 6 ? quota3 : std::string(), position, kText, false);
  if (description) CopyText(descr, description, kText, false);
  return 1;
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetLdtAccessoriVARS_first(int32_t* kind, int32_t* key, char* position, char* description) {
  RenewSlot(Slot::LdtVars);
  return Guarded("dalGetLdtAccessoriVARS_first", [&]() -> int32_t {
    const SqlTemplate* t = FindQuery("LDT.XML", "GET_VARS");
    if (!t) return -1;
    Com()[Slot::LdtVars] = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, "GET_VARS", {}, false));
    Recordset& rs = *Com()[Slot::LdtVars];
    if (rs.Eof()) {
      CloseRecordsetSlot(Slot::LdtVars);
      return 0;
    }
    return DeliverVars(rs, kind, key, position, description);
  });
}

DAL_EXPORT int32_t dalGetLdtAccessoriVARS_next(int32_t* kind, int32_t* key, char* position, char* description,
                                               int32_t stop) {
  return Guarded("dalGetLdtAccessoriVARS_next", [&]() -> int32_t {
    Recordset& rs = SlotRecordset(Slot::LdtVars);
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, ComErrorText(kErrorObjectClosed));
    if (rs.Eof() || stop != 0) {
      CloseRecordsetSlot(Slot::LdtVars);
      return 0;
    }
    rs.MoveNext();
    if (rs.Eof()) {
      CloseRecordsetSlot(Slot::LdtVars);
      return 0;
    }
    return DeliverVars(rs, kind, key, position, description);
  });
}

DAL_EXPORT int32_t dalUpdLdtAccessoriVARS(int32_t kind, int32_t key, const char* position, const char* description) {
  const char* id = kind == 2 ? "UPD_VARS_HND" : kind == 6 ? "UPD_VARS_HNG" : kind == 7 ? "UPD_VARS_LCK" : nullptr;
  if (!id) return -1;
  try {
    const SqlTemplate* t = FindQuery("LDT.XML", id);
    if (!t || !position || !description) return -1;
    const Value p = BoundedText(position, kText);
    const Value d = BoundedText(description, kText);
    std::vector<Value> values = kind == 7 ? std::vector<Value>{p, p, d, Value::Int(key)}
                                          : std::vector<Value>{p, d, Value::Int(key)};
    return ExecuteAction(MainConnectionToExecute(), *t, id, values);
  } catch (const DalError& e) {
    ShowDalComError("dalUpdLdtAccessoriVARS", e.Code(), ComErrorText(e.Code()));
  }
  return -1;
}

DAL_EXPORT int32_t dalUpdLdtAccessoriNullProfiles() {
  try {
    int32_t result = -1;
    for (const char* id : {"UPD_NULL_PROFILE1", "UPD_NULL_PROFILE2", "UPD_NULL_PROFILE3", "UPD_NULL_PROFILE4"}) {
      const SqlTemplate* t = FindQuery("LDT.XML", id);
      if (!t) return -1;
      result = ExecuteAction(MainConnectionToExecute(), *t, id, {});
    }
    return result;
  } catch (const DalError& e) {
    ShowDalComError("dalUpdLdtAccessoriNullProfiles", e.Code(), ComErrorText(e.Code()));
  }
  return -1;
}

}  // extern "C"
