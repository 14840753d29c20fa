// Substitution and removal of profiles, node checks and fixings, archive versions (PROFILI.XML).
#include "libs/qvpdal/families/profile_maintenance.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/catalogue.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Buffer size of series and codes, terminator included: 30 characters at most.
constexpr uint16_t kCode = 31;
constexpr const char* kFile = "PROFILI.XML";

// Only the three listings need a slot of their own, since their _next calls come back to it. The
// single-row readers below have no _next and use Slot::Shared.
constexpr Slot kSubstitutionSlot = FamilySlot(119);
constexpr Slot kNodeCheckSlot = FamilySlot(120);
constexpr Slot kVersionsSlot = FamilySlot(121);

constexpr Val kSeries[] = {ArgText(0, kCode)};
constexpr Val kSeriesCode[] = {ArgText(0, kCode), ArgText(1, kCode)};
// The code is argument 1 in _first, after the series, and argument 0 in _next, where stop follows
// as argument 1.
constexpr Col kCode1[] = {{"Codice", Dst::ArgText, 1, 0, kCode}};
constexpr Col kCode0[] = {{"Codice", Dst::ArgText, 0, 0, kCode}};
constexpr Descriptor kSubstFirst{.name = "dalListaProfDaSost_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_PROF_SUBST_SERIE", .slot = kSubstitutionSlot, .open = OpenVia::Cache,
                                 .values = kSeries, .columns = kCode1};
constexpr Descriptor kSubstNext{.name = "dalListaProfDaSost_next", .shape = Shape::Next, .slot = kSubstitutionSlot,
                                .columns = kCode0, .stopArg = 1};
// Argument 2 is the local number in MarkRead, not the caller's pointer, which lets the caller pass
// null. The same holds for kNoNotch.
constexpr Col kSubstMark[] = {{"Sostituisci", Dst::ArgInt, 2}};
constexpr Descriptor kSubstMarkD{.name = "dalSostituisciProfilo", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_PROF_SUBST", .slot = Slot::Shared, .open = OpenVia::Cache,
                                 .values = kSeriesCode, .columns = kSubstMark};
constexpr Col kNoNotch[] = {{"no_spuntatura", Dst::ArgInt, 2}};
constexpr Descriptor kNoNotchD{.name = "dalNoSpuntaturaProfilo", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_PROF_NOSPUNT", .slot = Slot::Shared, .open = OpenVia::Cache,
                               .values = kSeriesCode, .columns = kNoNotch};
// Two pairs of series and code, in the order the caller gives them.
constexpr Val kFourTexts[] = {ArgText(0, kCode), ArgText(1, kCode), ArgText(2, kCode), ArgText(3, kCode)};
constexpr Descriptor kNoMsgD{.name = "dalIns_NoMsgCamereDiverse", .file = kFile, .query = "SET_NOMSGCAMEREDIVERSE",
                             .values = kFourTexts};

// Stands in for the series in the query that kCheckOneD runs with a real one: % is the SQL LIKE
// wildcard for any text, so a single query serves both the listing and the lookup of one series.
constexpr Val kEverySeries[] = {ConstText("%")};
constexpr Col kCheckRow[] = {{"Serie", Dst::ArgText, 0, 0, kCode}, {"CheckNodi", Dst::ArgInt16, 1, 0, 0, kAbs}};
constexpr Descriptor kCheckFirst{.name = "dalGetNodiCheckAcc_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_NODES_CHECK_FIT", .slot = kNodeCheckSlot, .values = kEverySeries,
                                 .columns = kCheckRow};
constexpr Descriptor kCheckNext{.name = "dalGetNodiCheckAcc_next", .shape = Shape::Next, .slot = kNodeCheckSlot,
                                .columns = kCheckRow, .stopArg = 2};
// Only the check is read back. The series is the caller's const input in this call, so kCheckRow,
// which writes the series to argument 0, must not be used here.
constexpr Col kCheckOne[] = {{"CheckNodi", Dst::ArgInt16, 1, 0, 0, kAbs}};
constexpr Descriptor kCheckOneD{.name = "dalIsNodoCheckAcc", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_NODES_CHECK_FIT", .slot = Slot::Shared, .open = OpenVia::Cache,
                                .values = kSeries, .columns = kCheckOne};
// In the order of the statement, not of the function: the check, argument 1, comes first and the
// series, argument 0, second. Sorting these by position would swap the two values.
constexpr Val kCheckSet[] = {ArgInt(1), ArgText(0, kCode)};
constexpr Descriptor kCheckSetD{.name = "dalSetNodiCheckAcc", .file = kFile, .query = "UPD_NODE_CHECK_FIT",
                                .values = kCheckSet};
constexpr Val kFixingKeys[] = {ArgInt(0), ArgInt(1), ArgText(2, kCode), ArgInt(3), ArgInt(4), ArgInt(5)};
// There are no columns: the call hands back no data, and its result alone tells whether a row with
// these six keys exists.
constexpr Descriptor kFixingTest{.name = "dalGet_Fissaggi_From_Node", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_FISSAGGI", .slot = Slot::Shared, .values = kFixingKeys};
// The series is argument 6 here, while in kFixingKeys it is argument 2. The two functions order
// their parameters differently, so the arrays are not interchangeable.
constexpr Val kFixingIns[] = {ArgInt(0),   ArgInt(1),         ArgInt(2), ArgInt(3),
                              ArgInt(4),   ArgFloat(5),       ArgText(6, kCode), ArgInt(7)};
constexpr Descriptor kFixingInsD{.name = "dalIns_Fissaggi_From_Node", .file = kFile, .query = "INS_FISSAGGI",
                                 .values = kFixingIns};

// Buffer sizes, terminator included: 13, 50 and 11 characters. The number of the version is read
// as text too.
constexpr Col kVersion[] = {{"Gammista", Dst::ArgText, 0, 0, 14}, {"Versione", Dst::ArgText, 1, 0, 51},
                            {"num_versione", Dst::ArgText, 2, 0, 12}};
constexpr Descriptor kVersionFirst{.name = "dalGet_versione_archivi_first", .shape = Shape::First, .file = kFile,
                                   .query = "GET_VERSIONE_ARCHIVI", .slot = kVersionsSlot, .columns = kVersion,
                                   .raw = true};
constexpr Descriptor kVersionNext{.name = "dalGet_versione_archivi_next", .shape = Shape::Next, .slot = kVersionsSlot,
                                  .columns = kVersion, .stopArg = 3};

// A mark reader: the mark's absolute value into `out` (may be null); the result is that value, or
// (`onlyOne`) 1 when it is 1 and 0 otherwise; 0 without a row, -1 after a failure.
int32_t MarkRead(const Descriptor& d, const char* series, const char* code, int32_t* out, bool onlyOne) {
  // The mark is read into a local so that the result can be worked out even when `out` is null.
  // Run takes the address of each argument, and an out-argument is itself a pointer, hence the
  // extra variable `at`.
  int32_t mark = 0;
  int32_t* at = &mark;
  const void* args[] = {&series, &code, &at};
  const int32_t r = Run(d, args);
  // Without a row (0) or after a failure (-1) `out` is left as it was.
  if (r != 1) return r;
  // The absolute value of INT32_MIN does not fit in an int32_t and std::abs would be undefined for
  // it, so it becomes INT32_MAX.
  const int32_t a = mark == INT32_MIN ? INT32_MAX : std::abs(mark);
  if (out) *out = a;
  // A mark of -1 gives 1 in either mode. A mark of 2 writes 2 to `out` and returns 0 with
  // `onlyOne`, 2 without. A result of 0 can thus also come from a row that was found.
  return onlyOne ? (a == 1 ? 1 : 0) : a;
}

}  // namespace

namespace qvpdal {

// Appends to `list` without clearing it and without removing duplicates: an id that both queries
// find is there twice, and the caller has to allow for that. After -1 the list may already hold
// ids from the first query.
int32_t GetCompoundIdList(int32_t profileId, std::vector<int32_t>& list) {
  return Guarded("GetCompoundIdList", [&]() -> int32_t {
    int32_t result = 0;
    for (const char* query : {"GET_COMPOUND_ID_LIST", "GET_LITT_COMPOUND_ID_LIST"}) {
      const SqlTemplate* t = FindQuery(kFile, query);
      if (!t) return -1;
      Recordset rs(OpenRows(MainConnection(), *t, query, {Value::Int(profileId)}, true));
      // Has to be asked before the loop, which always leaves the recordset at its end.
      result = rs.Eof() ? 0 : 1;
      for (; !rs.Eof(); rs.MoveNext()) {
        const int32_t id = AsInt32(rs.Field(0));
        // Zero and negative ids are dropped, so the list holds only positive keys, fit to be
        // passed on to a deletion.
        if (id > 0) list.push_back(id);
      }
    }
    return result;
  });
}

}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalListaProfDaSost_first(const char* series, char* code) { DAL_RUN(kSubstFirst, &series, &code); }
DAL_EXPORT int32_t dalListaProfDaSost_next(char* code, int32_t stop) { DAL_RUN(kSubstNext, &code, &stop); }

DAL_EXPORT int32_t dalSostituisciProfilo(const char* series, const char* code, int32_t* mark) {
  // With `onlyOne` the result is a yes or no, while `mark` receives the full absolute value.
  return MarkRead(kSubstMarkD, series, code, mark, true);
}

DAL_EXPORT int32_t dalNoSpuntaturaProfilo(const char* series, const char* code, int32_t* value) {
  return MarkRead(kNoNotchD, series, code, value, false);
}

DAL_EXPORT int32_t dalIns_NoMsgCamereDiverse(const char* series1, const char* code1, const char* series2,
                                             const char* code2) {
  DAL_RUN(kNoMsgD, &series1, &code1, &series2, &code2);
}

// Looks up the profile's key, collects the compounds found for it and deletes each one, component
// rows first and then its record. The key itself serves only to find that list. Without any
// compounds nothing is deleted and the result is that of GetCompoundIdList.
DAL_EXPORT int32_t dalTotalRemoveProfile(const char* series, const char* code) {
  return Guarded("dalTotalRemoveProfile", [&]() -> int32_t {
    // Both statements are looked up before the transaction opens, so a missing one ends the call
    // with nothing touched.
    const SqlTemplate* delRows = FindQuery(kFile, "DEL_PROF_CMPN_FROM_ID_CPND");
    const SqlTemplate* delCompound = FindQuery(kFile, "DEL_PROFILE_FROM_ID");
    if (!delRows || !delCompound) return -1;
    int32_t id = 0;
    if (IdProfilo(series, code, &id) != 1 || id == 0) return -1;
    // All of the removal or none of it.
    ScopedTransaction tx(MainConnectionToExecute());
    std::vector<int32_t> ids;
    int32_t result = GetCompoundIdList(id, ids);
    // Leaves before Commit, as does an exception in the loop below, so the transaction ends
    // uncommitted.
    if (result < 0) return -1;
    std::vector<int32_t> done;
    for (int32_t compound : ids) {
      // For the ids 12, 15, 12 the third is skipped. Deleting 12 again would put the result of
      // that second pass in place of the one for 15.
      if (std::find(done.begin(), done.end(), compound) != done.end()) continue;  // found by both lists
      done.push_back(compound);
      // The component rows go first, while the record they belong to still exists. Only the result
      // of the second statement is kept, so the function returns that of the last compound
      // deleted.
      ExecuteAction(MainConnectionToExecute(), *delRows, "DEL_PROF_CMPN_FROM_ID_CPND", {Value::Int(compound)});
      result = ExecuteAction(MainConnectionToExecute(), *delCompound, "DEL_PROFILE_FROM_ID", {Value::Int(compound)});
    }
    tx.Commit();
    return result;
  });
}

// `series` is output here, a buffer of 31 bytes, whereas dalIsNodoCheckAcc and dalSetNodiCheckAcc
// take it as input.
DAL_EXPORT int32_t dalGetNodiCheckAcc_first(char* series, int32_t* check) { DAL_RUN(kCheckFirst, &series, &check); }
DAL_EXPORT int32_t dalGetNodiCheckAcc_next(char* series, int32_t* check, int32_t stop) {
  DAL_RUN(kCheckNext, &series, &check, &stop);
}
DAL_EXPORT int32_t dalIsNodoCheckAcc(const char* series, int32_t* check) { DAL_RUN(kCheckOneD, &series, &check); }
DAL_EXPORT int32_t dalSetNodiCheckAcc(const char* series, int32_t check) { DAL_RUN(kCheckSetD, &series, &check); }

DAL_EXPORT int32_t dalGet_Fissaggi_From_Node(int32_t nodeType, int32_t profileId, const char* series,
                                             int32_t adjacentProfileId, int32_t accessoryId, int32_t side) {
  DAL_RUN(kFixingTest, &nodeType, &profileId, &series, &adjacentProfileId, &accessoryId, &side);
}

DAL_EXPORT int32_t dalIns_Fissaggi_From_Node(int32_t nodeType, int32_t profileId, int32_t adjacentProfileId,
                                             int32_t accessoryId, int32_t side, float step, const char* series,
                                             int32_t quantity) {
  // The arguments keep the order of the parameters, since the positions in kFixingIns count along
  // this list; `step` must stay a float at position 5 to match ArgFloat.
  DAL_RUN(kFixingInsD, &nodeType, &profileId, &adjacentProfileId, &accessoryId, &side, &step, &series, &quantity);
}

DAL_EXPORT int32_t dalGet_versione_archivi_first(char* supplier, char* version, char* number) {
  DAL_RUN(kVersionFirst, &supplier, &version, &number);
}

// Needs dalGet_versione_archivi_first before it, whose rows it reads on from kVersionsSlot.
DAL_EXPORT int32_t dalGet_versione_archivi_next(char* supplier, char* version, char* number, int32_t stop) {
  DAL_RUN(kVersionNext, &supplier, &version, &number, &stop);
}

}  // extern "C"
