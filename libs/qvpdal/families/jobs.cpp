// Job orders: one-statement writers, the list of ordered jobs, the items of a job, and the unique
// numbers of jobs and lots drawn from counters of the design database.
#include "libs/qvpdal/families/jobs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "platform/numbers.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Maps exported C functions onto single statements through constant descriptors, and hands out
// unique numbers from yearly counters. A descriptor lists its values in statement order, each by
// the index of the function argument it comes from; JOB_WRITER builds the export and passes the
// argument addresses in parameter order. List readers come in pairs, where the first call opens a
// slot and the next call goes on in it. Draw advances a counter inside its caller's transaction,
// so InsertLot and UniqueIdOfItem keep a number just when they commit the row that uses it.
constexpr const char* kFile = "JOB.XML";
constexpr uint16_t kName = DAL_JOB_NAME;
constexpr uint16_t kItem = DAL_JOB_ITEM_NAME;
constexpr uint16_t kText = DAL_JOB_TEXT;
// A first/next pair must name the same slot, because the position in the list lives there between
// calls. The two lists have different slots, so reading the items of a job does not disturb a walk
// over the ordered jobs.
constexpr Slot kOrderedJobs = FamilySlot(210);
constexpr Slot kJobItems = FamilySlot(211);

// One writer: the statement, its values in statement order, the result when it is missing.
constexpr Descriptor Writer(const char* name, const char* query, std::span<const Val> values, int32_t missing,
                            uint32_t required = 0) {
  // `missing` is what the caller gets when the query file lacks the statement. `required` comes
  // last with a default of 0, so just the two record writers, kInsClient and kInsSite, have to
  // give it.
  return Descriptor{.name = name, .file = kFile, .query = query, .values = values, .requiredArgs = required,
                    .missing = missing};
}

// Serves any statement whose sole value is a name in argument 0, be it a job, an estimate, an
// order, a lot or a price list.
constexpr Val kName0[] = {ArgText(0, kName)};
constexpr Val kJobAndItem[] = {ArgText(0, kName), ArgText(1, kItem)};
// The length travels as text under the item bound, like the codes before it, so the exports take
// it as a string and not as a number.
constexpr Val kJobCodeLength[] = {ArgText(0, kName), ArgText(1, kItem), ArgText(2, kItem), ArgText(3, kItem)};
// For statements that want the second argument first: dalRenLot("A", "B") binds B, the new name,
// and then A, the name to find.
constexpr Val kSecondThenFirst[] = {ArgText(1, kName), ArgText(0, kName)};
// The legend text, argument 2, leads, and the job and label follow.
constexpr Val kLegend[] = {ArgText(2, kText), ArgText(0, kName), ArgText(1, kItem)};
// The arguments run backwards: the new label, then the old label, then the job.
constexpr Val kRenItem[] = {ArgText(2, kItem), ArgText(1, kItem), ArgText(0, kName)};
// Index and kind must both fit the export's parameters: ArgReal has to meet a double and ArgInt an
// int32_t, since values are fetched through the argument's address.
constexpr Val kPriceList[] = {ArgText(0, kName), ArgText(1, kText), ArgReal(2), ArgReal(3), ArgReal(4),
                              ArgReal(5),        ArgReal(6),        ArgReal(7), ArgInt(8)};
// dalSetFirmInfoCodAssist takes the firm key first, but the statement wants it last. kIfcFile
// keeps the caller's order.
constexpr Val kCodAssist[] = {ArgInt(1), ArgInt(0)};
constexpr Val kIfcFile[] = {ArgInt(0), ArgInt(1)};
// Sixteen values, with the job name moved from argument 0 to the end. Argument 10, strOrigine,
// goes through ArgBarText instead of ArgText; so do arguments 9 and 13 of the update below.
constexpr Val kNewItem[] = {ArgText(1, kItem),    ArgReal(2),          ArgReal(3),          ArgReal(4),
                            ArgReal(5),           ArgInt(6),           ArgInt(7),           ArgInt(8),
                            ArgInt(9),            ArgBarText(10, kText), ArgText(11, kItem), ArgText(12, kItem),
                            ArgText(13, kItem),   ArgText(14, kText),  ArgInt(15),          ArgText(0, kName)};
// Not the same indexes as kNewItem: dalUpdJobItem has no numeroJoint, so tipoStruttura is argument
// 5 here and 6 there. The label and the job come last, after the values to write.
constexpr Val kUpdItem[] = {ArgReal(2),         ArgReal(3),         ArgReal(4),        ArgInt(5),
                            ArgInt(6),          ArgInt(7),          ArgInt(8),         ArgBarText(9, kText),
                            ArgInt(10),         ArgText(11, kText), ArgText(12, kItem), ArgBarText(13, kText),
                            ArgText(1, kItem),  ArgText(0, kName)};
using C = DalClientRecord;
// The values are fields of the one record that argument 0 points to, hence the 0 in each entry.
// DAL_FT takes a text field and DAL_FI an integer one, so Listino and Sconto must stay integers.
// The order is that of INS_CLIENT, and a new field needs its place in both.
constexpr Val kClient[] = {DAL_FT(C, RagioneSociale, 0), DAL_FT(C, Indirizzo, 0), DAL_FT(C, Localita, 0),
                           DAL_FT(C, Cap, 0),            DAL_FT(C, Provincia, 0), DAL_FT(C, Nazione, 0),
                           DAL_FT(C, Email, 0),          DAL_FT(C, Telefono, 0),  DAL_FT(C, Fax, 0),
                           DAL_FT(C, Cellulare, 0),      DAL_FT(C, PartitaIva, 0), DAL_FT(C, CodiceFiscale, 0),
                           DAL_FI(C, Listino, 0),        DAL_FI(C, Sconto, 0),    DAL_FT(C, Codice, 0),
                           DAL_FT(C, Note, 0)};
using S = DalSiteRecord;
// Works like kClient on the site record; IdCliente, the last value, is its one integer.
constexpr Val kSite[] = {DAL_FT(S, RagioneSociale, 0), DAL_FT(S, Indirizzo, 0), DAL_FT(S, Localita, 0),
                         DAL_FT(S, Cap, 0),            DAL_FT(S, Provincia, 0), DAL_FT(S, Nazione, 0),
                         DAL_FT(S, Email, 0),          DAL_FT(S, Telefono, 0),  DAL_FT(S, Fax, 0),
                         DAL_FI(S, IdCliente, 0)};

// The last argument differs between writers and callers can see it: a missing statement reads as
// 0, nothing done, for dalDelJobItem, but as -1, a failure, for dalDelLot. Keep the value when a
// row is edited.
constexpr Descriptor kDelEstInPrev = Writer("dalDelEstFromCommesseInPreventivo", "DEL_EST_FROM_COMMESSE_IN_PREV", kName0, 0);
constexpr Descriptor kDelEstState = Writer("dalDelEstFromStatoCommesse", "DEL_EST_FROM_STATO_COMMESSE", kName0, 0);
constexpr Descriptor kDelJobItem = Writer("dalDelJobItem", "DEL_JOB_ITEM", kJobAndItem, 0);
constexpr Descriptor kDelLegend = Writer("dalDelLegendItem", "DEL_LEGEND_ITEM", kJobAndItem, 0);
constexpr Descriptor kDelLot = Writer("dalDelLot", "DEL_LOT", kName0, -1);
// The id is looked up by this exact spelling, LENGHT included, so it can change just together with
// the query file.
constexpr Descriptor kDelOpt = Writer("dalDelOptItem", "DEL_OPT_JOB_ITEM_CODE_LENGHT", kJobCodeLength, 0);
constexpr Descriptor kDelOptLot = Writer("dalDelOptItemLotti", "DEL_OPT_LOTTO_ITEM_CODE_LENGHT", kJobCodeLength, 0);
constexpr Descriptor kDelOrdState = Writer("dalDelOrdFromStatoCommesse", "DEL_ORD_FROM_STATO_COMMESSE", kName0, 0);
constexpr Descriptor kDelPrc = Writer("dalDelPrc", "DEL_PRC", kName0, -1);
// The trailing 1 marks the record pointer, argument 0, as required, because the values are read
// out of that record.
constexpr Descriptor kInsClient = Writer("dalInsClient", "INS_CLIENT", kClient, -1, 1);
constexpr Descriptor kInsPrc = Writer("dalInsPrcInListini", "INS_PRC", kPriceList, 0);
constexpr Descriptor kInsSite = Writer("dalInsSite", "INS_SITE", kSite, -1, 1);
constexpr Descriptor kJobInLot = Writer("dalJobInLot", "JOB_IN_LOT", kName0, 0);
constexpr Descriptor kJobNotInLot = Writer("dalJobNotInLot", "JOB_NOT_IN_LOT", kName0, 0);
// The lot, argument 1, is bound before the job.
constexpr Descriptor kLinkJobLot = Writer("dalLinkJobWithLot", "INS_JOB_IN_CIL", kSecondThenFirst, 0);
constexpr Descriptor kNewJobItem = Writer("dalNewJobItem", "INS_NEW_JOB_ITEM", kNewItem, 0);
constexpr Descriptor kNewLegend = Writer("dalNewJobLegendItem", "INS_NEW_LEGEND_ITEM", kLegend, 0);
constexpr Descriptor kRemoveLinks = Writer("dalRemoveJobLinksWithLot", "DEL_CIL_JOBS", kName0, -1);
constexpr Descriptor kRenJobItem = Writer("dalRenJobItem", "REN_JOB_ITEM", kRenItem, 0);
constexpr Descriptor kRenLot = Writer("dalRenLot", "REN_LOT", kSecondThenFirst, -1);
constexpr Descriptor kRenPrc = Writer("dalRenPrc", "REN_PRC", kSecondThenFirst, -1);
// This descriptor's name has no "dal" prefix, while its export is dalSetFirmInfoCodAssist.
constexpr Descriptor kCodAssistDesc = Writer("SetFirmInfoCodAssist", "SET_FIRM_INFO_CODASSIST", kCodAssist, 0);
constexpr Descriptor kUpdJobItem = Writer("dalUpdJobItem", "UPD_JOB_ITEM", kUpdItem, 0);
constexpr Descriptor kUpdIfc = Writer("dalUpdateIfcFileJob", "UPDATE_IFCFILE_JOB", kIfcFile, 0);

// The ordered jobs.
constexpr Col kOrderedName[] = {{"NomeCommOrdine", Dst::ArgText, 0, 0, kName}};
// The statement takes no values, so the output buffer is argument 0 here. It has the same index in
// the next call, which lets both descriptors share kOrderedName.
constexpr Descriptor kOrdFirst{.name = "dalGetListOrdJob_first", .shape = Shape::First, .file = kFile,
                               .query = "GET_LIST_ORD_JOB", .slot = kOrderedJobs, .columns = kOrderedName,
                               .requiredArgs = 1, .raw = true};
// Has no query of its own: it goes on in the slot that dalGetListOrdJob_first opened, so that call
// must come first. stopArg is the index of stopFlag, behind the one output.
constexpr Descriptor kOrdNext{.name = "dalGetListOrdJob_next", .shape = Shape::Next, .slot = kOrderedJobs,
                              .columns = kOrderedName, .stopArg = 1};

// The items of a job: the columns into the thirteen outputs from argument `n` on.
#define JOB_ITEM_COLUMNS(n)                                                                                   \
  Col{"label", Dst::ArgText, n, 0, kItem}, Col{"prezzo", Dst::ArgReal, n + 1},                                \
      Col{"Numero_Porte", Dst::ArgReal, n + 2}, Col{"Numero_Finestre", Dst::ArgReal, n + 3},                   \
      Col{"Numero_Joint", Dst::ArgReal, n + 4}, Col{"SerieProfili", Dst::ArgText, n + 5, 0, kItem},            \
      Col{"SeriePannelli", Dst::ArgText, n + 6, 0, kItem}, Col{"SerieVetri", Dst::ArgText, n + 7, 0, kItem},   \
      Col{"TipoStruttura", Dst::ArgInt, n + 8}, Col{"str_origine", Dst::ArgText, n + 9, 0, kText},             \
      Col{"tipo_apertura", Dst::ArgText, n + 10, 0, 12}, Col{"Descrizione", Dst::ArgText, n + 11, 0, kText},   \
      Col{"Ubicazione", Dst::ArgText, n + 12, 0, kItem}
// Argument 0 is the job, so the outputs start at 1: label is argument 1 and Ubicazione, n + 12, is
// argument 13.
constexpr Col kItemFirstColumns[] = {JOB_ITEM_COLUMNS(1)};
constexpr Descriptor kItemFirst{.name = "dalGetJobItem_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_JOB_ITEM", .slot = kJobItems, .open = OpenVia::Cache,
                                .values = kName0, .columns = kItemFirstColumns};
// The next call has no job argument, so the same columns start at 0 and end at 12. That puts
// stopFlag at 13, the value of stopArg below.
constexpr Col kItemNextColumns[] = {JOB_ITEM_COLUMNS(0)};
constexpr Descriptor kItemNext{.name = "dalGetJobItem_next", .shape = Shape::Next, .slot = kJobItems,
                               .columns = kItemNextColumns, .stopArg = 13};

// Unique ids.
constexpr uint16_t kId = DAL_JOB_UNIQUE_ID;
constexpr Val kUid[] = {ArgText(0, kId)};
constexpr Col kNameColumn[] = {{"NomeCommOrdine", Dst::ArgText, 1, 0, kName}};
constexpr Descriptor kNameFromUid{.name = "dalGetJobNameFromUniqueId", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "GET_JOB_NAME_FROM_UID", .slot = Slot::Shared, .values = kUid,
                                  .columns = kNameColumn, .clearOnEmpty = true};
constexpr Col kUidColumn[] = {{"IDUnivoco", Dst::ArgText, 1, 0, kId}};
constexpr Descriptor kUniqueId{.name = "dalGetJobUniqueId", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_JOB_UNIQUE_ID", .slot = Slot::Shared, .open = OpenVia::Cache,
                               .values = kName0, .columns = kUidColumn, .clearOnEmpty = true};
// The position is the hundred of the item number: items 200 to 299 use index 2, IDUnivoco200.
// UniqueIdOfItem relies on this when it divides by 100.
constexpr const char* kIdColumns[10] = {"IDUnivoco",    "IDUnivoco100", "IDUnivoco200", "IDUnivoco300", "IDUnivoco400",
                                        "IDUnivoco500", "IDUnivoco600", "IDUnivoco700", "IDUnivoco800", "IDUnivoco900"};
// Column k goes to argument k + 1, because argument 0 is the job.
constexpr Col kTenIds[] = {{kIdColumns[0], Dst::ArgText, 1, 0, kId}, {kIdColumns[1], Dst::ArgText, 2, 0, kId},
                           {kIdColumns[2], Dst::ArgText, 3, 0, kId}, {kIdColumns[3], Dst::ArgText, 4, 0, kId},
                           {kIdColumns[4], Dst::ArgText, 5, 0, kId}, {kIdColumns[5], Dst::ArgText, 6, 0, kId},
                           {kIdColumns[6], Dst::ArgText, 7, 0, kId}, {kIdColumns[7], Dst::ArgText, 8, 0, kId},
                           {kIdColumns[8], Dst::ArgText, 9, 0, kId}, {kIdColumns[9], Dst::ArgText, 10, 0, kId}};
// Runs the same query as UniqueIdOfItem but just reads: a hundred without an id stays without one.
constexpr Descriptor kByField{.name = "dalGetJobUniqueIdByField", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_JOB_UNIQUE_ID_BY_ITEMNUM", .slot = Slot::Shared, .values = kName0,
                              .columns = kTenIds, .clearOnEmpty = true};

// One counter: read, then create or advance, inside the caller's transaction. The number is the
// last number plus one, `width` digits; a counter that has no room left fails.
int32_t Draw(const char* getId, const char* setId, const char* updId, const char* column, int width, int64_t limit,
             const std::string& key, std::string& number) {
  const SqlTemplate* get = FindQuery(kFile, getId);
  const SqlTemplate* set = FindQuery(kFile, setId);
  const SqlTemplate* upd = FindQuery(kFile, updId);
  // Without its three statements a counter cannot keep what it hands out: nothing is drawn.
  if (!get || !set || !upd) return -1;
  Connection& c = MainConnectionToExecute();
  // The caller must already hold a transaction: this read and the write below belong together, and
  // the new number lasts only if the caller commits.
  Recordset rs(OpenRows(c, *get, getId, {Value::Text(key)}, false));
  const bool fresh = rs.Eof();
  // A counter without a row and one whose column is NULL both count from 0, but they part later:
  // the first is inserted, the second updated.
  const int64_t last = fresh ? 0 : platform::ParseLongPrefix(rs.Field(column).IsNull() ? "0" : AsText(rs.Field(column)));
  // The limit itself can still be drawn. With 9999, a last number of 9998 gives 9999, while 9999
  // would give 10000 and throws before anything is written.
  if (last + 1 > limit)
    throw DalError(kErrorOverflow, "The counter " + key + " has handed out its last number (" + std::to_string(limit) + ").");
  char text[24];
  // The asterisk takes the digit count from `width`: last number 41 with width 4 gives 0042, and a
  // fresh counter gives 0001. A negative last number restarts at 1.
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(last < 0 ? 1 : last + 1));
  number = text;
  // The two statements take their values in opposite order: the insert wants the key first, the
  // update wants the number first.
  if (fresh) ExecuteAction(c, *set, setId, {Value::Text(key), Value::Text(number)});
  else ExecuteAction(c, *upd, updId, {Value::Text(number), Value::Text(key)});
  return 1;
}

}  // namespace

// Looks up the account of the effective user id. A failed lookup, an entry that does not fit the
// buffer, an unknown id and an empty name all give "-", which UserKey in job_states.cpp tests for.
// The name points into the local buffer, so it is copied into a string before returning, at most
// 254 characters of it.
std::string qvpdal::JobUserName() {
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[1024];
  if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) != 0 || !found || !pw.pw_name || !*pw.pw_name)
    return "-";
  return std::string(pw.pw_name).substr(0, 254);
}

namespace {

// Draws the lot's number and inserts the lot in one transaction, so a failed insert does not use
// up a number. A missing INS_LOTTO gives 0 before the counter is touched; a counter that lacks a
// statement gives -1.
int32_t InsertLot(const char* lot, const char* description) {
  const SqlTemplate* ins = FindQuery(kFile, "INS_LOTTO");
  if (!ins) return 0;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const std::string key = CounterKeyOfToday();
  std::string number;
  if (DrawLotNumber(key, number) < 0) return -1;
  // The last value is the lot's unique id, the two-digit year followed by ten digits: year 25 and
  // number 42 give 250000000042.
  const int32_t n = ExecuteAction(c, *ins, "INS_LOTTO",
                                  {BoundedText(lot, kName), BoundedText(description, kText),
                                   Value::Text(JobUserName()), Value::Text(key + number)});
  tx.Commit();
  return n;
}

// The id of the hundred of an item: read, or made once from the job counter and stored, in one
// transaction so that two callers never make two ids for one hundred.
int32_t UniqueIdOfItem(const char* job, char* uniqueId, int32_t itemNumber) {
  RenewSlot(Slot::Shared);
  const SqlTemplate* get = FindQuery(kFile, "GET_JOB_UNIQUE_ID_BY_ITEMNUM");
  if (!get || !uniqueId) return -1;
  // The range keeps the index below within the ten ids. Division drops the fraction toward zero,
  // so -99 to 99 give 0 and 999 gives 9, while 1000 would give 10, past the end.
  if (itemNumber < -99 || itemNumber > 999)
    throw DalError(kErrorFail, "The item number " + std::to_string(itemNumber) + " is outside -99 to 999.");
  Connection& c = MainConnectionToExecute();
  // Opened before the read, so that looking at the ids and storing a new one form one unit. The
  // returns before Commit have nothing to keep.
  ScopedTransaction tx(c);
  Recordset rs(OpenRows(c, *get, "GET_JOB_UNIQUE_ID_BY_ITEMNUM", {BoundedText(job, kName)}, false));
  CloseRecordsetSlot(Slot::Shared);
  if (rs.Eof()) {
    *uniqueId = '\0';
    return 0;
  }
  std::string ids[10];
  // A NULL column becomes 000000, which parses to 0 and so counts as an id not made yet.
  for (int k = 0; k < 10; ++k) ids[k] = rs.Field(kIdColumns[k]).IsNull() ? "000000" : AsText(rs.Field(kIdColumns[k]));
  const int hundred = itemNumber / 100;
  // The id is handed out before it is judged, so each later path that fails has to empty the
  // buffer again.
  CopyText(ids[hundred], uniqueId, kId, false);
  const int64_t stored = platform::ParseLongPrefix(ids[hundred]);
  // An id already there is returned as it is, and the counter stays untouched.
  if (stored > 0) return 1;
  // The base id, hundred 0, is not made here: a job without one gets an empty text and 0, as does
  // a negative id.
  if (stored < 0 || hundred == 0) {
    *uniqueId = '\0';
    return 0;
  }
  // Looked up before the draw, so a missing statement does not cost a number.
  const SqlTemplate* upd = FindQuery(kFile, "UPD_COMMESSE_ORD_OVER99");
  if (!upd) {
    *uniqueId = '\0';
    return 0;
  }
  std::string key = CounterKeyOfToday();
  // The second digit of the counter key comes from the job's base id, the first from today's year.
  // With base id 240007 in year 25, the key changes from 25 to 24, and the draw uses that counter.
  key[1] = ids[0].size() >= 2 ? ids[0][1] : '0';
  std::string number;
  if (DrawJobNumber(key, number) < 0) {
    *uniqueId = '\0';
    return -1;
  }
  // A new id has six characters: a 0, the second digit of the key and the four-digit number. Key
  // 24 and number 0043 give 040043.
  ids[hundred] = std::string("0") + key[1] + number;
  std::vector<Value> values;
  // k % 10 puts the base id last: the order is ids 1 to 9, then 0. The statement thus gets the
  // nine hundreds to store, the unchanged ones included, and then the base id that finds the job
  // row.
  for (int k = 1; k <= 10; ++k) values.push_back(Value::Text(ids[k % 10]));
  const int32_t n = ExecuteAction(c, *upd, "UPD_COMMESSE_ORD_OVER99", values);
  // Stored nowhere (no job row has that base id): the number goes back to the counter.
  if (n <= 0) {
    *uniqueId = '\0';
    return 0;
  }
  // The commit comes before the copy, so the caller sees a new id only once it is stored.
  tx.Commit();
  CopyText(ids[hundred], uniqueId, kId, false);
  return n;
}

}  // namespace

namespace qvpdal {

// The local year modulo 100, always two digits: 2005 gives 05. UniqueIdOfItem overwrites the
// second character in place and depends on that length. A new year means a new key, so its counter
// starts again at 1.
std::string CounterKeyOfToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char key[8];
  std::snprintf(key, sizeof key, "%02d", (local.tm_year + 1900) % 100);
  return key;
}

// tm_year counts from 1900 and tm_mon from 0, hence the additions: March is tm_mon 2 and prints as
// 03. The time part is fixed, so calls on one local day give the same text.
std::string TodayAtMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d 00:00:00", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

// Four digits and the limit 9999 belong together: a larger number would make the six-character ids
// longer.
int32_t DrawJobNumber(const std::string& key, std::string& number) {
  return Draw("GET_LAST_UID_JOB", "SET_LAST_UID_JOB", "UPD_LAST_UID_JOB", "ProgressivoJob", 4, 9999, key, number);
}

// INT32_MAX, 2147483647, has ten digits, so a lot number fills the width without outgrowing it.
int32_t DrawLotNumber(const std::string& key, std::string& number) {
  return Draw("GET_LAST_UID_LOT", "SET_LAST_UID_LOT", "UPD_LAST_UID_LOT", "ProgressivoLot", 10, INT32_MAX, key, number);
}

}  // namespace qvpdal

// `params` brings its own parentheses, and the remaining arguments are the parameters' addresses.
// Their position is the index that the descriptor uses, so swapping two of them binds the wrong
// values even when the types agree. Despite its name the macro also builds readers, whose output
// pointers are passed the same way.
#define JOB_WRITER(export_name, descriptor, params, ...) \
  DAL_EXPORT int32_t export_name params {                 \
    DAL_RUN(descriptor, __VA_ARGS__);                     \
  }

extern "C" {

DAL_EXPORT int32_t dalGetListOrdJob_first(char* name) {
  DAL_RUN(kOrdFirst, &name);
}

// name receives the next row's value; the list must have been opened by dalGetListOrdJob_first.
DAL_EXPORT int32_t dalGetListOrdJob_next(char* name, int32_t stopFlag) {
  DAL_RUN(kOrdNext, &name, &stopFlag);
}

JOB_WRITER(dalDelEstFromCommesseInPreventivo, kDelEstInPrev, (const char* estimate), &estimate)
JOB_WRITER(dalDelEstFromStatoCommesse, kDelEstState, (const char* estimate), &estimate)
JOB_WRITER(dalDelJobItem, kDelJobItem, (const char* job, const char* label), &job, &label)
JOB_WRITER(dalDelLegendItem, kDelLegend, (const char* job, const char* label), &job, &label)
JOB_WRITER(dalDelLot, kDelLot, (const char* lot), &lot)
JOB_WRITER(dalDelOptItem, kDelOpt, (const char* job, const char* serie, const char* codice, const char* length), &job,
           &serie, &codice, &length)
JOB_WRITER(dalDelOptItemLotti, kDelOptLot,
           (const char* lot, const char* serie, const char* codice, const char* length), &lot, &serie, &codice, &length)
JOB_WRITER(dalDelOrdFromStatoCommesse, kDelOrdState, (const char* order), &order)
JOB_WRITER(dalDelPrc, kDelPrc, (const char* priceList), &priceList)
JOB_WRITER(dalInsClient, kInsClient, (const DalClientRecord* client), &client)
JOB_WRITER(dalInsPrcInListini, kInsPrc,
           (const char* priceList, const char* description, double ricarico, double sconto, double costoOrario,
            double costoVetro, double costoPannello, double costoAccessori, int32_t valuta),
           &priceList, &description, &ricarico, &sconto, &costoOrario, &costoVetro, &costoPannello, &costoAccessori,
           &valuta)
JOB_WRITER(dalInsSite, kInsSite, (const DalSiteRecord* site), &site)
JOB_WRITER(dalJobInLot, kJobInLot, (const char* job), &job)
JOB_WRITER(dalJobNotInLot, kJobNotInLot, (const char* job), &job)
JOB_WRITER(dalLinkJobWithLot, kLinkJobLot, (const char* job, const char* lot), &job, &lot)
JOB_WRITER(dalNewJobItem, kNewJobItem,
           (const char* job, const char* label, double prezzo, double numeroPorte, double numeroFinestre,
            double numeroJoint, int32_t tipoStruttura, int32_t tipoApertura, int32_t quantita, int32_t posizione,
            const char* strOrigine, const char* serieProfili, const char* seriePannelli, const char* serieVetri,
            const char* descrizione, int32_t idStruttura),
           &job, &label, &prezzo, &numeroPorte, &numeroFinestre, &numeroJoint, &tipoStruttura, &tipoApertura, &quantita,
           &posizione, &strOrigine, &serieProfili, &seriePannelli, &serieVetri, &descrizione, &idStruttura)
JOB_WRITER(dalNewJobLegendItem, kNewLegend, (const char* job, const char* label, const char* legend), &job, &label,
           &legend)
JOB_WRITER(dalRemoveJobLinksWithLot, kRemoveLinks, (const char* lot), &lot)
JOB_WRITER(dalRenJobItem, kRenJobItem, (const char* job, const char* label, const char* newLabel), &job, &label,
           &newLabel)
JOB_WRITER(dalRenLot, kRenLot, (const char* lot, const char* newName), &lot, &newName)
JOB_WRITER(dalRenPrc, kRenPrc, (const char* priceList, const char* newName), &priceList, &newName)
JOB_WRITER(dalSetFirmInfoCodAssist, kCodAssistDesc, (int32_t firmKey, int32_t assistanceCode), &firmKey,
           &assistanceCode)
JOB_WRITER(dalUpdJobItem, kUpdJobItem,
           (const char* job, const char* label, double prezzo, double numeroPorte, double numeroFinestre,
            int32_t tipoStruttura, int32_t tipoApertura, int32_t quantita, int32_t posizione, const char* strOrigine,
            int32_t idStruttura, const char* descrizione, const char* ubicazione, const char* fileStruttura),
           &job, &label, &prezzo, &numeroPorte, &numeroFinestre, &tipoStruttura, &tipoApertura, &quantita, &posizione,
           &strOrigine, &idStruttura, &descrizione, &ubicazione, &fileStruttura)
JOB_WRITER(dalUpdateIfcFileJob, kUpdIfc, (int32_t ifcFile, int32_t jobKey), &ifcFile, &jobKey)

JOB_WRITER(dalGetJobNameFromUniqueId, kNameFromUid, (const char* uniqueId, char* name), &uniqueId, &name)
JOB_WRITER(dalGetJobUniqueId, kUniqueId, (const char* job, char* uniqueId), &job, &uniqueId)
JOB_WRITER(dalGetJobUniqueIdByField, kByField,
           (const char* job, char* id0, char* id100, char* id200, char* id300, char* id400, char* id500, char* id600,
            char* id700, char* id800, char* id900),
           &job, &id0, &id100, &id200, &id300, &id400, &id500, &id600, &id700, &id800, &id900)

DAL_EXPORT int32_t dalGetJobUniqueIdByItemNum(const char* job, char* uniqueId, int32_t itemNumber) {
  // May write: the first request for a hundred above 0 that has no id draws and stores one, and
  // later requests read it back.
  return Guarded("dalGetJobUniqueIdByItemNum", [&] { return UniqueIdOfItem(job, uniqueId, itemNumber); });
}

DAL_EXPORT int32_t dalInsLotInLotti(const char* lot, const char* description) {
  // The name given to Guarded is shorter than that of the export.
  return Guarded("InsLotInLotti", [&] { return InsertLot(lot, description); });
}

// The thirteen outputs follow JOB_ITEM_COLUMNS in order, here after the job and in the next call
// from the start. A new output therefore changes the macro, both parameter lists, both address
// lists and the stopArg of kItemNext.
JOB_WRITER(dalGetJobItem_first, kItemFirst,
           (const char* job, char* label, double* prezzo, double* numeroPorte, double* numeroFinestre,
            double* numeroJoint, char* serieProfili, char* seriePannelli, char* serieVetri, int32_t* tipoStruttura,
            char* strOrigine, char* tipoApertura, char* descrizione, char* ubicazione),
           &job, &label, &prezzo, &numeroPorte, &numeroFinestre, &numeroJoint, &serieProfili, &seriePannelli,
           &serieVetri, &tipoStruttura, &strOrigine, &tipoApertura, &descrizione, &ubicazione)
JOB_WRITER(dalGetJobItem_next, kItemNext,
           (char* label, double* prezzo, double* numeroPorte, double* numeroFinestre, double* numeroJoint,
            char* serieProfili, char* seriePannelli, char* serieVetri, int32_t* tipoStruttura, char* strOrigine,
            char* tipoApertura, char* descrizione, char* ubicazione, int32_t stopFlag),
           &label, &prezzo, &numeroPorte, &numeroFinestre, &numeroJoint, &serieProfili, &seriePannelli, &serieVetri,
           &tipoStruttura, &strOrigine, &tipoApertura, &descrizione, &ubicazione, &stopFlag)

}  // extern "C"
