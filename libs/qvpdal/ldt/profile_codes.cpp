// Specific codes (profiles that use the LDT of a base profile on one machine) and the LDT list.
#include "libs/qvpdal/ldt/profile_codes.h"

#include <cstring>
#include <unordered_set>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr uint16_t kProfileText = 31;   // series and code buffers
constexpr uint16_t kLdtText = 256;
constexpr uint16_t kMachineText = 51;

constexpr Val kDelValues[] = {ArgText(0, kMachineText), ArgText(1, kLdtText)};
constexpr Descriptor kDeleteSpecificCode{.name = "dalDeleteSpecificCode", .shape = Shape::Writer, .file = "LDT.XML",
                                         .query = "DEL_COD_SPEC", .values = kDelValues};
// Arguments 0 to 5 are bound in the export's own order: machine, LDT, series, code, base series,
// base code.
constexpr Val kInsValues[] = {ArgText(0, kMachineText), ArgText(1, kLdtText),     ArgText(2, kProfileText),
                              ArgText(3, kProfileText), ArgText(4, kProfileText), ArgText(5, kProfileText)};
constexpr Descriptor kInsertSpecificCode3{.name = "dalInsertSpecificCode3", .shape = Shape::Writer,
                                          .file = "LDT.XML", .query = "INS_COD_SPEC_3", .values = kInsValues};

constexpr Val kBaseValues[] = {ArgText(0, kMachineText), ArgText(1, kLdtText), ArgText(2, kProfileText),
                               ArgText(3, kProfileText)};
// For ArgTextSized the last number is the index of the argument that carries the buffer size, here
// `sz` at 6. For the ArgText columns below, the same place holds the width itself.
constexpr Col kBaseColumns[] = {{"SerieBase", Dst::ArgTextSized, 4, 0, 6}, {"CodiceBase", Dst::ArgTextSized, 5, 0, 6}};
// The mask marks arguments 4 and 5, the two output buffers, as required.
constexpr Descriptor kProfBase{.name = "dalGetProfBaseFromProfSpecCode", .shape = Shape::SingleRow,
                               .file = "LDT.XML", .query = "GET_PROF_BASE_FROM_PROF_SPEC_CODE", .slot = Slot::Shared,
                               .open = OpenVia::Cache, .values = kBaseValues, .columns = kBaseColumns,
                               .requiredArgs = (1u << 4) | (1u << 5)};

// After the base lookup: (machine, ldt, baseSeries, baseCode) as arguments 0..3 (intersection:
// machine, ldtA, ldtB, baseSeries, baseCode), the outputs after them.
constexpr Val kHasValues[] = {ArgText(0, kMachineText), ArgText(1, kLdtText), ArgText(2, kProfileText),
                              ArgText(3, kProfileText)};
// The number goes into the return value of Run, so this lookup has no output argument.
constexpr Col kHasColumns[] = {{"LdtNumber", Dst::Result}};
constexpr Descriptor kHasSpecCodes{.name = "dalLdtHasSpecCodes", .shape = Shape::SingleRow, .file = "LDT.XML",
                                   .query = "LDT_HAS_SPEC_CODES", .slot = Slot::LdtHasSpecCodes,
                                   .open = OpenVia::Cache, .values = kHasValues, .columns = kHasColumns};

// The first call has four inputs before its buffers, which are therefore arguments 4 and 5; in a
// next call the same buffers are arguments 0 and 1.
constexpr Col kCodesFirst[] = {{"Serie", Dst::ArgText, 4, 0, kProfileText}, {"Codice", Dst::ArgText, 5, 0, kProfileText}};
constexpr Descriptor kSpecCodesFirst{.name = "dalGetLdtSpecCodes_first", .shape = Shape::First, .file = "LDT.XML",
                                     .query = "GET_LDT_SPEC_CODES", .slot = Slot::LdtSpecCodes, .open = OpenVia::Cache,
                                     .values = kHasValues, .columns = kCodesFirst};
constexpr Col kCodesNext[] = {{"Serie", Dst::ArgText, 0, 0, kProfileText}, {"Codice", Dst::ArgText, 1, 0, kProfileText}};
// Continues in the slot filled by the first call. stopArg names argument 2, the `stop` value with
// which a caller ends a walk before its last row.
constexpr Descriptor kSpecCodesNext{.name = "dalGetLdtSpecCodes_next", .shape = Shape::Next,
                                    .slot = Slot::LdtSpecCodes, .columns = kCodesNext, .stopArg = 2};

// The second LDT name moves the base profile to arguments 3 and 4 and the outputs to 5 and 6.
constexpr Val kIntersectValues[] = {ArgText(0, kMachineText), ArgText(1, kLdtText), ArgText(2, kLdtText),
                                    ArgText(3, kProfileText), ArgText(4, kProfileText)};
constexpr Col kIntersectFirst[] = {{"Serie", Dst::ArgText, 5, 0, kProfileText},
                                   {"Codice", Dst::ArgText, 6, 0, kProfileText}};
constexpr Descriptor kIntersectFirstDesc{.name = "dalGetLdtSpecCodesIntersect_first", .shape = Shape::First,
                                         .file = "LDT.XML", .query = "GET_LDT_SPEC_CODES_INTERSECT",
                                         .slot = Slot::LdtSpecCodesIntersect, .open = OpenVia::Cache,
                                         .values = kIntersectValues, .columns = kIntersectFirst};
constexpr Descriptor kIntersectNextDesc{.name = "dalGetLdtSpecCodesIntersect_next", .shape = Shape::Next,
                                        .slot = Slot::LdtSpecCodesIntersect, .columns = kCodesNext, .stopArg = 2};

// Zero-filled, so both texts are valid empty strings even if the lookup writes nothing.
struct Base {
  char series[256] = {0};
  char code[256] = {0};
};

// The lookup's result is not passed on: callers continue with whatever the two texts hold, which
// is empty when no base profile was written. The size given is that of these 256-byte buffers, not
// the 31 bytes of the exports.
Base LookUpBase(const char* machine, const char* ldt, const char* series, const char* code) {
  Base b;
  GetProfBase(machine, ldt, series, code, b.series, b.code, sizeof b.series);
  return b;
}

// The LDT list: entries kept after the first call, walked by the next calls.
struct LdtListEntry {
  // Entries own their texts, so the list outlives the recordset it was read from.
  std::string serie, codice, ldt, macchina;
  int32_t lk = 0;
};
// List and cursor belong to the whole module, not to a caller or thread. A new first call replaces
// the list under any walk still in progress, so walks must not overlap.
std::vector<LdtListEntry> g_ldtList;
size_t g_ldtCursor = 0;

// The widths fix what callers must provide: 31 bytes each for series and code, 256 for the LDT and
// 51 for the machine. Only `lk` is tested for null here.
void CopyEntry(const LdtListEntry& e, char* serie, char* codice, char* ldt, char* machine, int32_t* lk) {
  CopyText(e.serie, serie, kProfileText, false);
  CopyText(e.codice, codice, kProfileText, false);
  CopyText(e.ldt, ldt, kLdtText, false);
  CopyText(e.macchina, machine, kMachineText, false);
  if (lk) *lk = e.lk;
}

}  // namespace

namespace qvpdal {
int32_t GetProfBase(const char* machine, const char* ldt, const char* series, const char* code, char* baseSeries,
                    char* baseCode, uint16_t size) {
  // The size needs a variable of its own, because the argument array carries addresses; it is
  // argument 6, the index that kBaseColumns refers to.
  int32_t sz = size;
  const void* args[] = {&machine, &ldt, &series, &code, &baseSeries, &baseCode, &sz};
  return Run(kProfBase, args);
}
}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalDeleteSpecificCode(const char* machine, const char* ldt) {
  const void* args[] = {&machine, &ldt};
  return Run(kDeleteSpecificCode, args);
}

DAL_EXPORT int32_t dalInsertSpecificCode3(const char* machine, const char* ldt, const char* series, const char* code,
                                          const char* baseSeries, const char* baseCode) {
  const void* args[] = {&machine, &ldt, &series, &code, &baseSeries, &baseCode};
  return Run(kInsertSpecificCode3, args);
}

DAL_EXPORT int32_t dalInsertSpecificCode2(const char* machine, const char* ldt, const char* series, const char* code,
                                          const char* baseSeries) {
  // The shorter forms fill in what they lack: this one passes an empty base code.
  return dalInsertSpecificCode3(machine, ldt, series, code, baseSeries, "");
}

DAL_EXPORT int32_t dalInsertSpecificCode(const char* machine, const char* ldt, const char* series, const char* code) {
  // Here the profile's own series also serves as the base series, again with an empty base code.
  return dalInsertSpecificCode3(machine, ldt, series, code, series, "");
}

DAL_EXPORT int32_t dalGetProfBaseFromProfSpecCode(const char* machine, const char* ldt, const char* series,
                                                  const char* code, char* baseSeries, char* baseCode) {
  return GetProfBase(machine, ldt, series, code, baseSeries, baseCode, kProfileText);
}

// Works in two steps: the given profile is first turned into its base profile, then the specific
// codes of that base are counted. A missing query gives -1 before any lookup, which callers can
// tell from a count of 0.
DAL_EXPORT int32_t dalLdtHasSpecCodes(const char* machine, const char* ldt, const char* series, const char* code) {
  RenewSlot(Slot::LdtHasSpecCodes);
  if (!FindQuery("LDT.XML", "LDT_HAS_SPEC_CODES")) return -1;
  Base b = LookUpBase(machine, ldt, series, code);
  // Run needs the address of a pointer variable, which an array member cannot offer, hence the two
  // local pointers.
  const char* bs = b.series;
  const char* bc = b.code;
  const void* args[] = {&machine, &ldt, &bs, &bc};
  return Run(kHasSpecCodes, args);
}

// `series` and `code` serve both ways: on entry they name the profile whose base is looked up, on
// return they hold the first specific code. The base texts live in `b`, so overwriting the
// caller's buffers does not disturb the query's inputs. The buffers need 31 bytes each.
DAL_EXPORT int32_t dalGetLdtSpecCodes_first(const char* machine, const char* ldt, char* series, char* code) {
  RenewSlot(Slot::LdtSpecCodes);
  if (!FindQuery("LDT.XML", "GET_LDT_SPEC_CODES")) return -1;
  Base b = LookUpBase(machine, ldt, series, code);
  const char* bs = b.series;
  const char* bc = b.code;
  const void* args[] = {&machine, &ldt, &bs, &bc, &series, &code};
  return Run(kSpecCodesFirst, args);
}

DAL_EXPORT int32_t dalGetLdtSpecCodes_next(char* series, char* code, int32_t stop) {
  const void* args[] = {&series, &code, &stop};
  return Run(kSpecCodesNext, args);
}

DAL_EXPORT int32_t dalGetLdtSpecCodesIntersect_first(const char* machine, const char* ldtA, const char* ldtB,
                                                     char* series, char* code) {
  RenewSlot(Slot::LdtSpecCodesIntersect);
  if (!FindQuery("LDT.XML", "GET_LDT_SPEC_CODES_INTERSECT")) return -1;
  // The base profile is looked up through ldtA alone; ldtB enters only in the intersection query.
  Base b = LookUpBase(machine, ldtA, series, code);
  const char* bs = b.series;
  const char* bc = b.code;
  const void* args[] = {&machine, &ldtA, &ldtB, &bs, &bc, &series, &code};
  return Run(kIntersectFirstDesc, args);
}

DAL_EXPORT int32_t dalGetLdtSpecCodesIntersect_next(char* series, char* code, int32_t stop) {
  const void* args[] = {&series, &code, &stop};
  return Run(kIntersectNextDesc, args);
}

// Reads the whole list at once, keeps it without duplicates and returns the number of entries,
// with the first one in the outputs. `machine` is also an input, the filter for the query, and is
// overwritten by the first entry's machine.
DAL_EXPORT int32_t dalGetLdtList_first(char* serieProf, char* codiceProf, char* ldt, char* machine, int32_t* lk,
                                       int32_t tipoLav, uint8_t flag) {
  RenewSlot(Slot::LdtList);
  return Guarded("dalGetLdtList_first", [&]() -> int32_t {
    const char* id = tipoLav == 0 ? "GET_LDT_LIST" : "GET_LDT_LIST_LAV";
    const SqlTemplate* t = FindQuery("LDT.XML", id);
    if (!t) return 0;
    g_ldtList.clear();
    g_ldtCursor = 0;
    std::vector<Value> values;
    const Value machineValue = BoundedText(machine, kMachineText);
    // The statement repeats its parameter group four times. A group has three values, or four when
    // tipoLav is given, so 12 or 16 values are bound in all.
    for (int group = 0; group < 4; ++group) {
      values.push_back(Value::Int(flag ? 1 : 0));
      values.push_back(Value::Int(0));
      values.push_back(machineValue);
      if (tipoLav != 0) values.push_back(Value::Int(tipoLav));
    }
    Com()[Slot::LdtList] = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, id, values, false));
    std::unordered_set<std::string> seen;  // the entries so far, by their joined fields
    for (Recordset& rs = *Com()[Slot::LdtList]; !rs.Eof(); rs.MoveNext()) {
      LdtListEntry e{AsText(rs.Field("SerieProfX")), AsText(rs.Field("CodiceProfX")), AsText(rs.Field("LdtX")),
                     AsText(rs.Field("MacchinaX")), AsInt32(rs.Field("LkX"))};
      // The zero characters keep the field borders in the key: without them, series "A" with code
      // "BC" would equal series "AB" with code "C".
      std::string key = e.serie + '\0' + e.codice + '\0' + e.ldt + '\0' + e.macchina + '\0' + std::to_string(e.lk);
      // An entry is kept the first time its key appears, so the list keeps the order of the rows.
      // The key is built before `e` is moved away.
      if (seen.insert(std::move(key)).second) g_ldtList.push_back(std::move(e));
    }
    // The recordset can close now, since next calls read only from g_ldtList.
    CloseRecordsetSlot(Slot::LdtList);
    if (!g_ldtList.empty()) {
      CopyEntry(g_ldtList.front(), serieProf, codiceProf, ldt, machine, lk);
    } else {
      g_ldtCursor = 0;
      // Copies an empty entry, so that the machine given as a filter does not look like a found
      // one.
      CopyEntry({}, serieProf, codiceProf, ldt, machine, lk);
    }
    return static_cast<int32_t>(g_ldtList.size());
  });
}

DAL_EXPORT int32_t dalGetLdtList_next(char* serieProf, char* codiceProf, char* ldt, char* machine, int32_t* lk) {
  // The cursor stands past the end after the last entry; the call after that starts again.
  if (g_ldtList.empty()) return 0;
  // With two entries, the first call gives entry 0 and the next calls give entry 1, then 0 as the
  // end mark, then entry 0 again with 1. The outputs are not touched when 0 is returned.
  if (g_ldtCursor >= g_ldtList.size()) {
    g_ldtCursor = 0;
    CopyEntry(g_ldtList[0], serieProf, codiceProf, ldt, machine, lk);
    return 1;
  }
  ++g_ldtCursor;
  if (g_ldtCursor >= g_ldtList.size()) return 0;
  CopyEntry(g_ldtList[g_ldtCursor], serieProf, codiceProf, ldt, machine, lk);
  return 1;
}

}  // extern "C"
