// Short bars of the design database and the bar warehouse (a database of its own).
#include "libs/qvpdal/families/bars.h"

#include <cmath>
#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/settings.h"
#include "platform/paths.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace qvpdal {

namespace {

// An ODBC attribute value in braces, its closing braces doubled: read as one value whatever it holds.
std::string Braced(std::string_view v) {
  std::string out = "{";
  for (char c : v) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

bool NeedsBraces(std::string_view v) {
  return v.find_first_of(";{}") != std::string_view::npos || (!v.empty() && (v.front() == ' ' || v.back() == ' '));
}

}  // namespace

bool BuildWarehouseConnectionString(std::string& out) {
  const std::string start = GetPrivateProfileString("SYSTEM", "START_PATH", "", 1024);
  if (start.empty()) return false;
  const std::string ini = (platform::ToHostPath(start) / "QvpDbConn.ini").string();
  const std::string text = GetPrivateProfileString("QV_PRO", "CONN_STRING_WAREHOUSE", "", 1024, ini);
  if (text.empty()) return false;
  std::string built;
  // Attribute by attribute (a ';' inside braces belongs to its value): the tokens of a name must
  // leave it a plain name, those of a value are put in quoted where they would split it.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = pos;
    for (bool braced = false; end < text.size() && (braced || text[end] != ';'); ++end) {
      if (text[end] == '{') braced = true;
      if (text[end] == '}') braced = false;
    }
    const std::string_view attribute(text.data() + pos, end - pos);
    const size_t eq = attribute.find('=');
    const std::string name = ExpandConnectionTokens(attribute.substr(0, eq), true);
    if (name.find_first_of(";={}") != std::string::npos)
      throw DalError(kErrorFail, "Warehouse connection string: a setting put into the attribute name \"" +
                                     std::string(attribute.substr(0, eq)) + "\" would change the string's attributes.");
    built += name;
    if (eq != std::string_view::npos) {
      const std::string_view raw = attribute.substr(eq + 1);
      // A value braced in the file is taken as written.
      std::string value = !raw.empty() && raw.front() == '{' ? std::string(raw) : ExpandConnectionTokens(raw, true);
      if (value != raw && NeedsBraces(value)) value = Braced(value);
      built += "=" + value;
    }
    if (end < text.size()) built += ';';
    pos = end + 1;
  }
  if (built.size() > 1023) throw DalError(kErrorFail, "The warehouse connection string is longer than 1023 characters.");
  out = built;
  return true;
}

}  // namespace qvpdal

namespace {

using B = DalBarRecord;
constexpr const char* kShortFile = "SHORTBAR.XML";
constexpr const char* kWarehouseFile = "WAREHOUSE.XML";
constexpr Slot kShortbars = FamilySlot(200);
constexpr Slot kStorage = FamilySlot(201);
constexpr Slot kLastId = FamilySlot(202);
constexpr uint16_t kCallerText = 51;  // the caller's text of the warehouse exports: 50 characters

// Statements of the warehouse run there and nowhere else: a closed warehouse is an error, never the
// design database.
Connection& WarehouseToExecute() {
  auto& c = Com().warehouseConnection;
  if (!c || !Com().warehouseOpen) throw DalError(kErrorPointer, ComErrorText(kErrorPointer));
  return *c;
}
Connection& WarehouseToRead() {
  auto& c = Com().warehouseConnection;
  if (!c || !Com().warehouseOpen) throw DalError(kErrorConnection, ComErrorText(kErrorConnection));
  return *c;
}

// Short bars.
constexpr Val kShortFilter[] = {ArgText(0, sizeof(B::Serie)),       ArgText(1, sizeof(B::Codice)),
                                ArgText(2, sizeof(B::TrattSupInt)), ArgText(3, sizeof(B::TrattSupExt)),
                                ArgText(4, sizeof(B::ColoreInt)),   ArgText(5, sizeof(B::ColoreExt))};
#define SHORTBAR_COLUMNS(n)                                                                                 \
  DAL_CI(B, PkId, n, "PkId", 0), DAL_CT(B, Serie, n, "Serie", 0), DAL_CT(B, Codice, n, "Codice", 0),        \
      DAL_CT(B, TrattSupInt, n, "TrattSupInt", 0), DAL_CT(B, TrattSupExt, n, "TrattSupExt", 0),             \
      DAL_CT(B, ColoreInt, n, "ColoreInt", 0), DAL_CT(B, ColoreExt, n, "ColoreExt", 0),                     \
      DAL_CI16(B, Qta, n, "Qta", 0), DAL_CI16(B, Multi_Barra, n, "Multi_Barra", 0),                         \
      DAL_CR(B, Lunghezza_Barra, n, "Lunghezza_Barra", 0)
constexpr Col kShortFirstColumns[] = {SHORTBAR_COLUMNS(6)};
constexpr Descriptor kShortFirst{.name = "dalGetShortbar_first", .shape = Shape::First, .file = kShortFile,
                                 .query = "GET_SHORTBAR", .slot = kShortbars, .values = kShortFilter,
                                 .columns = kShortFirstColumns, .requiredArgs = 1u << 6};
constexpr Col kShortNextColumns[] = {SHORTBAR_COLUMNS(0)};
constexpr Descriptor kShortNext{.name = "dalGetShortbar_next", .shape = Shape::Next, .slot = kShortbars,
                                .columns = kShortNextColumns, .stopArg = 1};
constexpr Val kShortInsert[] = {DAL_FT(B, TrattSupInt, 0), DAL_FT(B, TrattSupExt, 0), DAL_FT(B, ColoreInt, 0),
                                DAL_FT(B, ColoreExt, 0),   DAL_FI(B, Qta, 0),         DAL_FI(B, Multi_Barra, 0),
                                DAL_FR(B, Lunghezza_Barra, 0), DAL_FT(B, Serie, 0),   DAL_FT(B, Codice, 0)};
constexpr Descriptor kShortIns{.name = "dalInsShortbar", .file = kShortFile, .query = "INS_SHORTBAR",
                               .values = kShortInsert, .requiredArgs = 1};
constexpr Val kShortFilterOfRecord[] = {DAL_FT(B, Serie, 0),     DAL_FT(B, Codice, 0),   DAL_FT(B, TrattSupInt, 0),
                                        DAL_FT(B, TrattSupExt, 0), DAL_FT(B, ColoreInt, 0), DAL_FT(B, ColoreExt, 0)};

// Takes the quantity out of the stored bars of the same profile, treatments and colours whose
// length is within 0.01: row by row until it is used up, each row giving what it holds; then the
// emptied rows go. One transaction: all of it or nothing.
int32_t TakeShortbars(const DalBarRecord* bar) {
  if (!bar) return -1;
  const SqlTemplate* get = FindQuery(kShortFile, "GET_SHORTBAR");
  if (!get) return -1;
  const SqlTemplate* sub = FindQuery(kShortFile, "SUB_QTY_SHORTBAR");
  const SqlTemplate* del = FindQuery(kShortFile, "DEL_SHORTBAR");
  CloseRecordsetSlot(kShortbars);  // the caller's listing ends here, as the stock changes under it
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const void* args[] = {&bar};
  Recordset rows(OpenRows(c, *get, "GET_SHORTBAR", Values(kShortFilterOfRecord, args), false));
  int32_t result = -1;
  bool matched = false;
  int64_t remaining = bar->Qta;
  for (; !rows.Eof() && remaining > 0; rows.MoveNext()) {
    DalBarRecord row{};
    DalBarRecord* rowPtr = &row;
    const int32_t noStop = 0;
    const void* rowArgs[] = {&rowPtr, &noStop};
    ReadColumns(kShortNext, rows, rowArgs);
    if (!(std::fabs(row.Lunghezza_Barra - bar->Lunghezza_Barra) < 0.01) || row.Qta <= 0) continue;
    matched = true;
    const int32_t take = static_cast<int32_t>(std::min<int64_t>(remaining, row.Qta));
    remaining -= take;
    if (sub) result = ExecuteAction(c, *sub, "SUB_QTY_SHORTBAR", {Value::Int(take), Value::Int(row.PkId)});
  }
  if (matched && del) result = ExecuteAction(c, *del, "DEL_SHORTBAR", {});
  tx.Commit();
  return result;
}

// The warehouse.
constexpr Val kStorageFilter[] = {ArgText(1, kCallerText),     DAL_FT(B, Serie, 0),       DAL_FT(B, Codice, 0),
                                  DAL_FT(B, TrattSupExt, 0),   DAL_FEMPTY(B, TrattSupExt, 0), DAL_FT(B, TrattSupInt, 0),
                                  DAL_FEMPTY(B, TrattSupInt, 0), DAL_FT(B, ColoreExt, 0),   DAL_FEMPTY(B, ColoreExt, 0),
                                  DAL_FT(B, ColoreInt, 0),     DAL_FEMPTY(B, ColoreInt, 0)};
constexpr Val kExportBar[] = {ArgText(1, kCallerText),   DAL_FT(B, Serie, 0),     DAL_FT(B, Codice, 0),
                              DAL_FT(B, TrattSupExt, 0), DAL_FT(B, TrattSupInt, 0), DAL_FT(B, ColoreExt, 0),
                              DAL_FT(B, ColoreInt, 0),   DAL_FI(B, Qta, 0),       DAL_FR(B, Lunghezza_Barra, 0),
                              DAL_FBITS(B, BarFlag, 0, 1, 0), DAL_FIDNULL(B, IdMov, 0)};
constexpr Descriptor kExportUsed{.name = "dalExportBar", .file = kWarehouseFile, .query = "INS_BARUTILIZZATA",
                                 .values = kExportBar, .requiredArgs = 1, .connection = WarehouseToExecute};
constexpr Descriptor kExportOffcut{.name = "dalExportBar", .file = kWarehouseFile, .query = "INS_BARSPEZZONE",
                                   .values = kExportBar, .requiredArgs = 1, .connection = WarehouseToExecute};
constexpr Val kUnoptimized[] = {ArgText(1, kCallerText),   DAL_FT(B, Serie, 0),       DAL_FT(B, Codice, 0),
                                DAL_FT(B, TrattSupExt, 0), DAL_FT(B, TrattSupInt, 0), DAL_FT(B, ColoreExt, 0),
                                DAL_FT(B, ColoreInt, 0),   DAL_FR(B, Lunghezza_Barra, 0),
                                DAL_FBITS(B, BarFlag, 0, 1, 0)};
constexpr Descriptor kExportUnoptimized{.name = "dalExportUnoptimizedBarsRequest", .file = kWarehouseFile,
                                        .query = "INS_UNOPTIMIZEDBARREQUEST", .values = kUnoptimized,
                                        .requiredArgs = 1, .connection = WarehouseToExecute};
constexpr Descriptor kCreaLista{.name = "dalCreaListaDisponibili", .file = kWarehouseFile,
                                .query = "EXECUTE_CREALISTADISPONIBILI", .connection = WarehouseToExecute};
constexpr Descriptor kImpegna{.name = "dalImpegnaListaProfili", .file = kWarehouseFile,
                              .query = "EXECUTE_IMPEGNALISTAPROFILI", .connection = WarehouseToExecute};

// A bar in storage: what is left of it (stored less used), its length and movement.
void StoreStorageRow(const Recordset& rs, DalBarRecord* bar) {
  const int64_t left = int64_t{AsInt32(rs.Field("Qta"))} - AsInt32(rs.Field("QtaUtil"));
  const double length = AsReal(rs.Field("Lunghezza_Barra"));
  const int32_t movement = AsInt32(rs.Field("IdMov"));
  if (left < INT32_MIN || left > INT32_MAX) throw DalError(kErrorOverflow, "Overflow");
  if (!bar) return;
  bar->Qta = static_cast<int32_t>(left);
  bar->Lunghezza_Barra = length;
  bar->IdMov = movement;
}

std::shared_ptr<const RowSet> OpenStorage(const SqlTemplate& t, const DalBarRecord* filter, const char* text) {
  const void* args[] = {&filter, &text};
  return OpenRows(WarehouseToRead(), t, "GET_BAR_FROM_STORAGE", Values(kStorageFilter, args), false);
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetShortbar_first(const char* serie, const char* codice, const char* trattSupInt,
                                        const char* trattSupExt, const char* coloreInt, const char* coloreExt,
                                        DalBarRecord* bar) {
  DAL_RUN(kShortFirst, &serie, &codice, &trattSupInt, &trattSupExt, &coloreInt, &coloreExt, &bar);
}

DAL_EXPORT int32_t dalGetShortbar_next(DalBarRecord* bar, int32_t stopFlag) {
  DAL_RUN(kShortNext, &bar, &stopFlag);
}

DAL_EXPORT int32_t dalInsShortbar(const DalBarRecord* bar) {
  DAL_RUN(kShortIns, &bar);
}

DAL_EXPORT int32_t dalDelShortbar(const DalBarRecord* bar) {
  return Guarded("dalDelShortbar", [&] { return TakeShortbars(bar); });
}

DAL_EXPORT int32_t dalOpenDatabaseWarehouse(const char* connectionString) {
  DalComPointers& com = Com();
  if (com.warehouseOpen) return 0;
  return Guarded("dalOpenDatabaseWarehouse", [&]() -> int32_t {
    std::string text = connectionString ? connectionString : "";
    if (text.empty()) BuildWarehouseConnectionString(text);
    com.warehouseConnection.reset();
    if (text.size() > 1023) throw DalError(kErrorFail, "The warehouse connection string is longer than 1023 characters.");
    if (text.empty())
      throw DalError(kErrorFail,
                     "No warehouse connection string: START_PATH, QvpDbConn.ini or its CONN_STRING_WAREHOUSE is missing.");
    com.warehouseConnection = OpenDesignConnection(text);
    CloseRecordsetSlot(Slot::Shared);
    com.warehouseOpen = true;
    return 1;
  });
}

DAL_EXPORT int32_t dalCloseDatabaseWarehouse(void) {
  DalComPointers& com = Com();
  if (!com.warehouseOpen) {
    com.warehouseConnection.reset();
    return -1;
  }
  return Guarded("dalCloseDatabaseWarehouse", [&]() -> int32_t {
    try {
      if (com.warehouseConnection) com.warehouseConnection->Close();
    } catch (...) {
      RethrowAsDalError();
    }
    com.warehouseOpen = false;
    com.warehouseConnection.reset();
    return 1;
  });
}

DAL_EXPORT int32_t dalClearBarWarehouse(void) {
  return Guarded("dalClearBarWarehouse", []() -> int32_t {
    const char* ids[] = {"CLEAR_OPTPROFILIOTTIMIZZAZIONE", "CLEAR_OPTPROFILIUTILIZZATI", "CLEAR_OPTPROFILISPEZZONI"};
    const SqlTemplate* found[3];
    bool any = false;
    for (int n = 0; n < 3; ++n) any |= (found[n] = FindQuery(kWarehouseFile, ids[n], true)) != nullptr;
    if (!any) return -1;
    Connection& c = WarehouseToExecute();
    ScopedTransaction tx(c);
    int32_t sum = 0;
    for (int n = 0; n < 3; ++n)
      if (found[n]) sum += ExecuteAction(c, *found[n], ids[n], {});
    tx.Commit();
    return sum;
  });
}

DAL_EXPORT int32_t dalCreaListaDisponibili(void) { return Run(kCreaLista, nullptr); }

DAL_EXPORT int32_t dalImpegnaListaProfili(void) { return Run(kImpegna, nullptr); }

DAL_EXPORT int32_t dalExportBar(const DalBarRecord* bar, const char* text, int32_t offcut) {
  DAL_RUN(offcut != 0 ? kExportOffcut : kExportUsed, &bar, &text, &offcut);
}

DAL_EXPORT int32_t dalExportUnoptimizedBars(const DalBarRecord* bar, const char* text) {
  DAL_RUN(kExportUnoptimized, &bar, &text);
}

DAL_EXPORT int32_t dalGetBarsCountFromWarehouse(const DalBarRecord* filter, const char* text) {
  return Guarded("dalGetBarsCountFromWarehouse", [&]() -> int32_t {
    RenewSlot(kStorage);
    const std::optional<std::string> storage = GetXmlSqlQuery(kWarehouseFile, "GET_BAR_FROM_STORAGE");
    if (!storage || storage->empty() || !filter) return -1;
    const SqlTemplate count = SqlTemplate::Compile("SELECT COUNT(*) AS nRec FROM (" + *storage + ") AS T1");
    Recordset rs(OpenStorage(count, filter, text));
    CloseRecordsetSlot(kStorage);
    return rs.Eof() ? 0 : AsInt32(rs.Field("nRec"));
  });
}

DAL_EXPORT int32_t dalGetBarsFromWarehouse_first(DalBarRecord* bar, const char* text) {
  return Guarded("dalGetBarsFromWarehouse_first", [&]() -> int32_t {
    if (!bar) return -1;
    bar->Lunghezza_Barra = 0.0;
    bar->Qta = 0;
    RenewSlot(kStorage);
    const SqlTemplate* t = FindQuery(kWarehouseFile, "GET_BAR_FROM_STORAGE");
    if (!t) {
      CloseRecordsetSlot(kStorage);
      return 0;
    }
    std::unique_ptr<Recordset>& slot = Com()[kStorage];
    slot = std::make_unique<Recordset>(OpenStorage(*t, bar, text));
    if (slot->Eof()) {
      CloseRecordsetSlot(kStorage);
      return 0;
    }
    StoreStorageRow(*slot, bar);
    return 1;
  });
}

DAL_EXPORT int32_t dalGetBarsFromWarehouse_next(DalBarRecord* bar, int32_t stopFlag) {
  return Guarded("dalGetBarsFromWarehouse_next", [&]() -> int32_t {
    if (bar) {
      bar->Lunghezza_Barra = 0.0;
      bar->Qta = 0;
    }
    Recordset& rs = SlotRecordset(kStorage);
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
    if (stopFlag != 0 || rs.Eof()) {
      CloseRecordsetSlot(kStorage);
      return 0;
    }
    rs.MoveNext();
    if (rs.Eof()) {
      CloseRecordsetSlot(kStorage);
      return 0;
    }
    StoreStorageRow(rs, bar);
    return 1;
  });
}

DAL_EXPORT int32_t dalGetLastIdOptProfiliUtilizzati(int32_t* lastId) {
  return Guarded("dalGetLastIdOptProfiliUtilizzati", [&]() -> int32_t {
    if (lastId) *lastId = -1;
    RenewSlot(kLastId);
    const SqlTemplate* t = FindQuery(kWarehouseFile, "GET_LASTID_OPTPROFILIUTILIZZATI", true);
    if (!t) return -1;
    Recordset rs(OpenRows(WarehouseToRead(), *t, "GET_LASTID_OPTPROFILIUTILIZZATI", {}, false));
    CloseRecordsetSlot(kLastId);
    if (rs.Eof()) return 0;
    const Value& v = rs.Field("PkId");
    const int32_t id = v.IsNull() ? -1 : AsInt32(v);
    if (lastId) *lastId = id;
    return 1;
  });
}

}  // extern "C"
