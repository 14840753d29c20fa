// LDT record, tab and table maintenance: deletes and copies, flags, machine, guide position, deltas.
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// The descriptor's span only refers to the values, so they must be arrays that outlive it, as the
// namespace-scope ones below do.
constexpr Descriptor Writer(const char* name, const char* query, std::span<const Val> values) {
  return {.name = name, .shape = Shape::Writer, .file = "LDT.XML", .query = query, .values = values};
}

// Widths of the texts that the arguments carry (the row fields of the same meaning).
constexpr uint16_t kLdt = sizeof(LdtAccessoryRow::Ldt);
constexpr uint16_t kMachine = sizeof(LdtAccessoryRow::Macchina);
constexpr uint16_t kDeltaKey = 51;

// The statement takes the key in two places, so argument 0 is bound twice.
constexpr Val kPkIdTwice[] = {ArgInt(0), ArgInt(0)};
constexpr Descriptor kDeleteRecord = Writer("dalLdtDeleteRecord", "LDT_DELETE_RECORD", kPkIdTwice);
// Values stand in the order of the statement's parameters, not of the export's arguments: the new
// name (argument 1) comes before the key (argument 0).
constexpr Val kDuplicateRecordValues[] = {ArgText(1, kLdt), ArgInt(0)};
constexpr Descriptor kDuplicateRecord = Writer("dalLdtDuplicateRecord", "LDT_DUPLICATE_RECORD", kDuplicateRecordValues);

// Tabs: (kind, ldt[, newLdt], row); the drain kind has a query per drain form.
constexpr Val kDeleteTabValues[] = {ArgInt(0), ArgText(1, kLdt)};
// Indexed by the result of TabForm, so the order of the three entries must follow its 0, 1 and 2.
constexpr Descriptor kDeleteTab[3] = {
    Writer("dalLdtDeleteTab", "LDT_DELETE_TAB", kDeleteTabValues),
    Writer("dalLdtDeleteTab", "LDT_DELETE_TAB_SCARICHI_MULTIBATTENTE", kDeleteTabValues),
    Writer("dalLdtDeleteTab", "LDT_DELETE_TAB_SCARICHI_SCORREVOLE", kDeleteTabValues)};
// Bound as new name, kind, old name, although the export takes kind, old name, new name.
constexpr Val kDuplicateTabValues[] = {ArgText(2, kLdt), ArgInt(0), ArgText(1, kLdt)};
constexpr Descriptor kDuplicateTab[3] = {
    Writer("dalLdtDuplicateTab", "LDT_DUPLICATE_TAB", kDuplicateTabValues),
    Writer("dalLdtDuplicateTab", "LDT_DUPLICATE_TAB_SCARICHI_MULTIBATTENTE", kDuplicateTabValues),
    Writer("dalLdtDuplicateTab", "LDT_DUPLICATE_TAB_SCARICHI_SCORREVOLE", kDuplicateTabValues)};

// Picks the query index. Kind 3 with PrioritaCerniera and Direzione both 0 gives 1, and with
// either one non-zero gives 2. Other kinds give 0, and so does kind 3 without a row, which then
// uses the general statement.
int TabForm(int32_t kind, const LdtAccessoryRow* row) {
  if (!row || kind != 3) return 0;
  return (row->PrioritaCerniera != 0 || row->Direzione != 0) ? 2 : 1;
}

constexpr Val kLdt0[] = {ArgText(0, kLdt)};
constexpr Val kMachine0[] = {ArgText(0, kMachine)};
constexpr Descriptor kDeleteTable = Writer("dalLdtDeleteTable", "LDT_DELETE_TABLE", kLdt0);
// The new name is bound first, then the name of the table to copy.
constexpr Val kDuplicateTableValues[] = {ArgText(1, kLdt), ArgText(0, kLdt)};
constexpr Descriptor kDuplicateTable = Writer("dalLdtDuplicateTable", "LDT_DUPLICATE_TABLE", kDuplicateTableValues);
constexpr Descriptor kDeleteExtra =
    Writer("dalLdtDeleteCodSpecExtraRecord", "LDT_DELETE_CODSPEC_EXTRA_RECORD", kMachine0);
constexpr Descriptor kAssignMachine = Writer("dalLdtAssignMachine", "LDT_ASSIGN_MACHINE", kMachine0);
// The flag comes from argument 1; the key in argument 0 follows twice.
constexpr Val kDisabledValues[] = {ArgFlag(1), ArgInt(0), ArgInt(0)};
constexpr Descriptor kDisabledFlag = Writer("dalLdtUpdateDisabledFlag", "LDT_UPD_DISABLED_FLAG", kDisabledValues);

constexpr Val kDeltaValues[] = {ArgText(0, kDeltaKey)};
constexpr Col kDeltaColumns[] = {{"DeltaSquadrette", Dst::ArgReal, 1}, {"DeltaCavallotti", Dst::ArgReal, 2}};
// The mask 0b111 marks the key text and both output pointers as required. The export below relies
// on a result of 0 to know that it must fill in the deltas itself.
constexpr Descriptor kDelta{.name = "dalGetDeltaCjTj", .shape = Shape::SingleRow, .file = "LDT.XML",
                            .query = "GET_DELTA_CJ_TJ", .slot = Slot::Shared, .open = OpenVia::Cache,
                            .values = kDeltaValues, .columns = kDeltaColumns, .requiredArgs = 0b111,
                            .empty = 0};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalLdtDeleteRecord(int32_t pkId) {
  const void* args[] = {&pkId};
  return Run(kDeleteRecord, args);
}

DAL_EXPORT int32_t dalLdtDuplicateRecord(int32_t pkId, const char* newLdt) {
  const void* args[] = {&pkId, &newLdt};
  return Run(kDuplicateRecord, args);
}

DAL_EXPORT int32_t dalLdtDeleteTab(int32_t kind, const char* ldt, const LdtAccessoryRow* row) {
  const void* args[] = {&kind, &ldt};
  // The row only helps to choose the statement and is not among the bound arguments.
  return Run(kDeleteTab[TabForm(kind, row)], args);
}

DAL_EXPORT int32_t dalLdtDuplicateTab(int32_t kind, const char* ldt, const char* newLdt, const LdtAccessoryRow* row) {
  const void* args[] = {&kind, &ldt, &newLdt};
  return Run(kDuplicateTab[TabForm(kind, row)], args);
}

DAL_EXPORT int32_t dalLdtDeleteTable(const char* ldt) {
  const void* args[] = {&ldt};
  return Run(kDeleteTable, args);
}

DAL_EXPORT int32_t dalLdtDuplicateTable(const char* ldt, const char* newLdt) {
  const void* args[] = {&ldt, &newLdt};
  return Run(kDuplicateTable, args);
}

DAL_EXPORT int32_t dalLdtDeleteCodSpecExtraRecord(const char* selector) {
  const void* args[] = {&selector};
  return Run(kDeleteExtra, args);
}

DAL_EXPORT int32_t dalLdtAssignMachine(const char* machine) {
  const void* args[] = {&machine};
  return Run(kAssignMachine, args);
}

DAL_EXPORT int32_t dalLdtUpdateDisabledFlag(int32_t pkId, uint8_t disabled) {
  const void* args[] = {&pkId, &disabled};
  return Run(kDisabledFlag, args);
}

// Sets or clears the LK flag and its text at the narrowest level given. A non-zero pkId selects
// one record, even if kind and ldt are filled in; otherwise a non-zero kind selects the tab, and
// with both 0 the table statement runs. For example, (7, 3, ...) uses the record statement and (0,
// 3, ...) the tab one.
DAL_EXPORT int32_t dalLdtUpdateLkFlag(int32_t pkId, int32_t kind, const char* ldt, int32_t lk, const char* gammista) {
  return Guarded("dalLdtUpdateLkFlag", [&]() -> int32_t {
    const char* id = pkId != 0 ? "LDT_UPD_LK_FLAG_RECORD" : kind != 0 ? "LDT_UPD_LK_FLAG_TAB" : "LDT_UPD_LK_FLAG_TABLE";
    const SqlTemplate* t = FindQuery("LDT.XML", id);
    if (!t) return -1;
    // Any positive lk is stored as 1, zero and negative values as 0. The text goes along only with
    // a set flag; clearing the flag drops it.
    const Value flag = Value::Int(lk > 0 ? 1 : 0);
    // The text goes into the row's Gammista field: cut to its width, as every record text is.
    const Value text = BoundedText(lk > 0 ? gammista : nullptr, sizeof(LdtAccessoryRow::Gammista));
    // A null or empty name is bound as "%", the SQL LIKE wildcard, not as an empty text.
    const Value name = BoundedText(ldt && *ldt ? ldt : "%", kLdt);
    std::vector<Value> values;
    // Each list must match the parameters of the statement chosen above: the record form takes the
    // key twice and no name, the tab form kind and name, the table form the name alone.
    if (pkId != 0) values = {flag, text, Value::Int(pkId), Value::Int(pkId)};
    else if (kind != 0) values = {flag, text, Value::Int(kind), name};
    else values = {flag, text, name};
    return ExecuteAction(MainConnectionToExecute(), *t, id, values);
  });
}

// Writes one guide position through six statements run in turn. No transaction is opened here, so
// what the earlier statements did does not depend on the later ones.
DAL_EXPORT int32_t dalLdtUpdateQuotaGuida(const char* ldt, const char* series, const char* machine, double quota) {
  (void)series;  // taken for the callers' sake; no statement uses it
  return Guarded("dalLdtUpdateQuotaGuida", [&]() -> int32_t {
    static const char* const kQueries[] = {"LDT_UPD_QUOTA_GUIDA_TFIX", "LDT_UPD_QUOTA_GUIDA_CJ_O",
                                           "LDT_UPD_QUOTA_GUIDA_CJ_V", "LDT_UPD_QUOTA_GUIDA_LOCK",
                                           "LDT_UPD_QUOTA_GUIDA_SIDEARM_LDT1", "LDT_UPD_QUOTA_GUIDA_SIDEARM_LDT2"};
    const Value q = Value::Real(quota), l = BoundedText(ldt, kLdt), m = BoundedText(machine, kMachine);
    // Only the last statement sets the result. If the first five change rows and the sixth changes
    // none, the caller gets 0; if the sixth query is not found, it gets -1 although the others
    // ran.
    int32_t result = -1;
    for (int n = 0; n < 6; ++n) {
      const SqlTemplate* t = FindQuery("LDT.XML", kQueries[n]);
      if (!t) continue;
      // The first statement takes the LDT name twice (q, l, l, m), the other five once (q, l, m).
      std::vector<Value> values = n == 0 ? std::vector<Value>{q, l, l, m} : std::vector<Value>{q, l, m};
      int32_t affected = ExecuteAction(MainConnectionToExecute(), *t, kQueries[n], values);
      if (n == 5) result = affected;
    }
    return result;
  });
}

DAL_EXPORT int32_t dalGetDeltaCjTj(const char* deltaKey, double* deltaSquadrette, double* deltaCavallotti) {
  const void* args[] = {&deltaKey, &deltaSquadrette, &deltaCavallotti};
  int32_t result = Run(kDelta, args);
  // On 0 the caller gets two zero deltas instead of whatever its variables held before. Other
  // results leave the outputs as Run left them.
  if (result == 0) {
    *deltaSquadrette = 0.0;
    *deltaCavallotti = 0.0;
  }
  return result;
}

}  // extern "C"
