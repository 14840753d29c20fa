// Job orders: the lists of jobs (kind 0 and any other), lots (1) and price lists (2), whole or
// filtered, with the year filter of the job list applied here; one entry read, one written.
#include <cstring>
#include <ctime>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/jobs.h"
#include "platform/numbers.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "JOB.XML";
constexpr Slot kJobList = FamilySlot(213);

enum Kind { kJobs, kLots, kPriceLists };
Kind KindOf(int32_t listKind) { return listKind == 1 ? kLots : listKind == 2 ? kPriceLists : kJobs; }
const char* QueryOf(Kind k, const char* jobs, const char* lots, const char* prices) {
  return k == kLots ? lots : k == kPriceLists ? prices : jobs;
}

// The year of the running job walk; 0 when it has none.
int32_t g_yearFilter = 0;

std::string DateOf(const Recordset& rs, const std::string& prefix) {
  char text[32];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d", AsInt16(rs.Field("Anno" + prefix)),
                AsInt16(rs.Field("Mese" + prefix)), AsInt16(rs.Field("Giorno" + prefix)));
  return text;
}

// The entry of the current row: every column converted, then the fields of the kind written.
void StoreEntry(const Recordset& rs, Kind kind, bool withPriceDate, DalJobListRecord* e) {
  const std::string name = AsText(rs.Field(kind == kJobs ? "NomeCommessa" : kind == kLots ? "Nome" : "NomeList"));
  const std::string description = AsText(rs.Field(kind == kPriceLists ? "Descr" : "Descrizione"));
  const std::string user = kind != kPriceLists ? AsText(rs.Field("Utente")) : "";
  int32_t order = 0, archived = 0;
  std::string modified, created;
  if (kind == kJobs) {
    order = AsInt16(rs.Field("Ordine"));
    archived = AsInt16(rs.Field("AnnoArchiviazione"));
    created = DateOf(rs, "Creaz");
    modified = DateOf(rs, "Mod");
  } else if (kind == kPriceLists && withPriceDate) {
    modified = DateOf(rs, "Data");
  }
  if (!e) return;
  CopyText(name, e->Nome, sizeof e->Nome);
  CopyText(description, e->Descrizione, sizeof e->Descrizione);
  if (kind != kPriceLists) CopyText(user, e->Utente, sizeof e->Utente);
  if (kind == kJobs || (kind == kPriceLists && withPriceDate)) CopyText(modified, e->DataModifica, sizeof e->DataModifica);
  if (kind == kJobs) {
    CopyText(created, e->DataCreazione, sizeof e->DataCreazione);
    e->Ordine = order;
    e->AnnoArchiviazione = archived;
  }
}

// The year rule: the modification year when set, else the creation year.
bool InYear(const Recordset& rs, int32_t year) {
  const Value& mod = rs.Field("AnnoMod");
  const Value& created = rs.Field("AnnoCreaz");
  int32_t rowYear = 0;
  if (!mod.IsNull() && AsInt32(mod) != 0) rowYear = AsInt32(mod);
  else if (!created.IsNull()) rowYear = AsInt32(created);
  else return false;
  return rowYear > 0 && rowYear == year;
}

void SkipToYear(Recordset& rs) {
  while (!rs.Eof() && !InYear(rs, g_yearFilter)) rs.MoveNext();
}

Value Flag(bool leftOut) { return Value::Int(leftOut ? 1 : 0); }

int32_t ListFirst(DalJobListRecord* entry, int32_t listKind, const DalJobListFilter* filter) {
  g_yearFilter = 0;
  if (entry) std::memset(entry->Nome, 0, 4);
  RenewSlot(kJobList);
  const Kind kind = KindOf(listKind);
  const char* id = filter ? QueryOf(kind, "GET_JOB_LIST_FILTERED", "GET_LOT_LIST_FILTERED", "GET_PRC_LIST_FILTERED")
                          : QueryOf(kind, "GET_JOB_LIST", "GET_LOT_LIST", "GET_PRC_LIST");
  const SqlTemplate* t = FindQuery(kFile, id, filter == nullptr);
  if (!t || !entry) return -1;
  std::vector<Value> values;
  if (filter) {
    const DalJobListFilter& f = *filter;
    auto text = [](const char* field, size_t size) { return BoundedText(field, size); };
    // A lot number filter of 1 stands for 2; the caller's filter is left as it is.
    const int32_t number = kind == kLots && f.Numero == 1 ? 2 : f.Numero;
    values = {Flag(f.Nome[0] == '\0'),    text(f.Nome, sizeof f.Nome),
              Flag(f.Descrizione[0] == '\0'), text(f.Descrizione, sizeof f.Descrizione),
              Flag(f.Utente[0] == '\0'),  text(f.Utente, sizeof f.Utente),
              Flag(number < 0),           Value::Int(number),
              Flag(f.Filtro4[0] == '\0'), text(f.Filtro4, sizeof f.Filtro4),
              Flag(f.Filtro5[0] == '\0'), text(f.Filtro5, sizeof f.Filtro5)};
  }
  std::unique_ptr<Recordset>& slot = Com()[kJobList];
  slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, id, values, true));
  if (listKind == 0 && filter && filter->Anno[0] != '\0') {
    g_yearFilter = static_cast<int32_t>(
        platform::ParseLongPrefix(std::string_view(filter->Anno, strnlen(filter->Anno, sizeof filter->Anno))));
    SkipToYear(*slot);
  }
  if (slot->Eof()) {
    CloseRecordsetSlot(kJobList);
    return 0;
  }
  StoreEntry(*slot, kind, false, entry);
  return 1;
}

int32_t ListNext(DalJobListRecord* entry, int32_t listKind, int32_t stop) {
  if (entry) std::memset(entry->Nome, 0, 4);
  Recordset& rs = SlotRecordset(kJobList);
  if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  if (rs.Eof() || stop != 0) {
    CloseRecordsetSlot(kJobList);
    return 0;
  }
  rs.MoveNext();
  if (listKind == 0 && g_yearFilter > 0) SkipToYear(rs);
  if (rs.Eof()) {
    CloseRecordsetSlot(kJobList);
    return 0;
  }
  StoreEntry(rs, KindOf(listKind), false, entry);
  return 1;
}

int32_t ReadEntry(const char* name, DalJobListRecord* entry, int32_t listKind) {
  if (entry) std::memset(entry, 0, sizeof *entry);
  RenewSlot(Slot::Shared);
  const Kind kind = KindOf(listKind);
  const char* id = QueryOf(kind, "READ_JOB_LIST", "READ_LOT_LIST", "READ_PRC_LIST");
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t || !entry) return -1;
  Recordset rs(OpenRows(MainConnection(), *t, id, {BoundedText(name, DAL_JOB_NAME)}, true));
  CloseRecordsetSlot(Slot::Shared);
  if (rs.Eof()) return 0;
  StoreEntry(rs, kind, true, entry);
  return 1;
}

std::string Trimmed(const char* field, size_t size) {
  std::string s(field, strnlen(field, size));
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

int32_t WriteEntry(const char* name, DalJobListRecord* entry, int32_t listKind) {
  const Kind kind = KindOf(listKind);
  const char* id = QueryOf(kind, "WRITE_JOB_LIST", "WRITE_LOT_LIST", "WRITE_PRC_LIST");
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t || !entry) return -1;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[32];
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  // A date read from NULL columns stands for today; the caller's record is not changed.
  auto date = [&](const char* field, size_t size) {
    const std::string d = Trimmed(field, size);
    return d == "0-00-00" ? std::string(today) : std::string(field, strnlen(field, size));
  };
  const std::string modifiedField = date(entry->DataModifica, sizeof entry->DataModifica);
  const std::string createdField = date(entry->DataCreazione, sizeof entry->DataCreazione);
  const std::string modified = modifiedField.empty() ? today : modifiedField;
  const std::string created = createdField.empty() ? modified : createdField;
  const Value n = BoundedText(name, DAL_JOB_NAME);
  const Value description = BoundedText(entry->Descrizione, sizeof entry->Descrizione);
  const Value user = BoundedText(entry->Utente, sizeof entry->Utente);
  std::vector<Value> values;
  if (kind == kLots) values = {description, user, n};
  else if (kind == kPriceLists) values = {description, Value::Text(modified), n};
  else values = {description, user, Value::Text(created), Value::Text(modified), Value::Int(entry->AnnoArchiviazione), n};
  return ExecuteAction(MainConnectionToExecute(), *t, id, values);
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetJobList_first(DalJobListRecord* entry, int32_t listKind, const DalJobListFilter* filter) {
  return Guarded("dalGetJobList_first", [&] { return ListFirst(entry, listKind, filter); });
}

DAL_EXPORT int32_t dalGetJobList_next(DalJobListRecord* entry, int32_t listKind, int32_t stopFlag) {
  return Guarded("dalGetJobList_next", [&] { return ListNext(entry, listKind, stopFlag); });
}

DAL_EXPORT int32_t dalReadJobList(const char* name, DalJobListRecord* entry, int32_t listKind) {
  return Guarded("dalReadJobList", [&] { return ReadEntry(name, entry, listKind); });
}

DAL_EXPORT int32_t dalWriteJobList(const char* name, DalJobListRecord* entry, int32_t listKind) {
  return Guarded("dalWriteJobList", [&] { return WriteEntry(name, entry, listKind); });
}

}  // extern "C"
