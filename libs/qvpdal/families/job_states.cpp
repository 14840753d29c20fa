// Job orders across their states (estimate, order, lot): the estimate and order names, the new-job
// record of the user, and the copies, renames and deletes that run several statements. Each of
// these runs in one transaction: all of its statements take effect, or none.
#include <optional>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/jobs.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Turns calls about a job, lot or price list into statements looked up by id in one query file.
// Plain lookups are constant descriptors run through DAL_RUN; work of several statements sits in
// helpers that the exported functions wrap in Guarded. Such a helper opens a ScopedTransaction,
// runs its statements on that connection and commits last, so an early return keeps nothing.
// OrderOf and StateIdOf read how a job stands, and their answers choose the follow-up statements.
// A statement absent from the query file either ends the call or is skipped through RunIfThere.
constexpr const char* kFile = "JOB.XML";
constexpr uint16_t kName = DAL_JOB_NAME;
constexpr uint16_t kText = DAL_JOB_TEXT;
// These are statement ids, not table names. DeleteJob runs them in this order with the job name as
// the sole value, so an id added here must name a statement that takes exactly that.
constexpr const char* kEstimateTables[] = {
    "DEL_EST_TESTATA_COMMESSE", "DEL_EST_SPESELAV",        "DEL_EST_SPESEVARIE",      "DEL_EST_TIPLIB",
    "DEL_EST_TIPLIB_PREZZI",    "DEL_EST_PREVACC",         "DEL_EST_PREVPROF",        "DEL_EST_PREVVETRI",
    "DEL_EST_PREVPAN",          "DEL_EST_PREVACC_PREZZI",  "DEL_EST_PREVPROF_PREZZI", "DEL_EST_PREVPAN_PREZZI",
    "DEL_EST_PREVVETRI_PREZZI"};

// Single-row readers of a job's names.
constexpr Val kJob[] = {ArgText(0, kName)};
// IS_JOB_ORDERED takes the name in two places, so argument 0 is bound twice.
constexpr Val kJobTwice[] = {ArgText(0, kName), ArgText(0, kName)};
constexpr Col kEstName[] = {{"NomeCommessa", Dst::ArgText, 1, 0, kName}};
constexpr Col kOrdName[] = {{"NomeCommOrdine", Dst::ArgText, 1, 0, kName}};
constexpr Descriptor kGetEstName{.name = "dalGetJobEstName", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_JOB_EST_NAME", .slot = Slot::Shared, .values = kJob,
                                 .columns = kEstName};
constexpr Descriptor kGetOrdName{.name = "dalGetJobOrdName", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_JOB_ORD_NAME", .slot = Slot::Shared, .values = kJob,
                                 .columns = kOrdName};
constexpr Descriptor kIsOrdered{.name = "dalIsJobOrdered", .shape = Shape::SingleRow, .file = kFile,
                                .query = "IS_JOB_ORDERED", .slot = Slot::Shared, .open = OpenVia::Cache,
                                .values = kJobTwice, .columns = kOrdName};
// The value becomes the function's return value, so dalIsJobInLot passes no output argument.
constexpr Col kInLot[] = {{"InLotto", Dst::Result}};
constexpr Descriptor kIsInLot{.name = "dalIsJobInLot", .shape = Shape::SingleRow, .file = kFile,
                              .query = "IS_JOB_IN_LOT", .slot = Slot::Shared, .values = kJob, .columns = kInLot};
// The statement wants the new name first, though the caller passes it second: dalCopyLot("A", "B")
// binds B, then A.
constexpr Val kCopyThenSource[] = {ArgText(1, kName), ArgText(0, kName)};
constexpr Descriptor kCopyLot{.name = "dalCopyLot", .file = kFile, .query = "COPY_LOT_LOTTI",
                              .values = kCopyThenSource};

// The key of the user's new-job record: the user name when it has at most 15 characters.
std::string UserKey() {
  // JobUserName answers "-" when it finds no account name. A name of 15 characters is its own key;
  // one of 16 is replaced whole by LOCALHOST, not cut.
  const std::string name = JobUserName();
  return name == "-" || name.size() > 15 ? "LOCALHOST" : name;
}

Value Name(const char* text) { return BoundedText(text, kName); }

// Runs a statement of the query file when it is there.
std::optional<int32_t> RunIfThere(Connection& c, const char* id, const std::vector<Value>& values) {
  // nullopt means the statement did not run, which differs from one that ran and gave 0.
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) return std::nullopt;
  return ExecuteAction(c, *t, id, values);
}

// The first row of a query, or none; nullopt when the query is missing.
std::optional<Recordset> FirstRow(Connection& c, const char* id, const std::vector<Value>& values) {
  // Callers test twice before reading a field: the optional for a missing query, then Eof for an
  // empty result.
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) return std::nullopt;
  return Recordset(OpenRows(c, *t, id, values, false));
}

// How a job stands: -1 unknown (its query is missing), 0 an estimate, 1 ordered (`order` = the name).
int32_t OrderOf(Connection& c, const char* job, std::string& order) {
  // The answer 1 does not say that the job itself is the order: it may be ordered under another
  // name, so callers still compare `order` with the job.
  std::optional<Recordset> rs = FirstRow(c, "IS_JOB_ORDERED", {Name(job), Name(job)});
  if (!rs) return -1;
  if (rs->Eof()) return 0;
  order = AsText(rs->Field("NomeCommOrdine"));
  return 1;
}

// The key of a job's state record: 0 when there is none, -1 when its query is missing.
int32_t StateIdOf(Connection& c, const char* job) {
  std::optional<Recordset> rs = FirstRow(c, "GET_STATO_COMMESSE_ID", {Name(job)});
  if (!rs) return -1;
  if (rs->Eof()) return 0;
  const int32_t id = AsInt32(rs->Field("PkId"));
  // Dropping the sign keeps a negative key apart from the -1 of a missing query: -7 comes back as
  // 7.
  return id < 0 ? -id : id;
}

// Copies the state record first, because the second statement needs the key of the copy's record.
// The result is that of the last statement that ran.
int32_t CopyJob(const char* source, const char* copy) {
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  int32_t result = -1;
  if (auto n = RunIfThere(c, "COPY_JOB_STATO_COMMESSE2", {Name(copy), Name(source)})) result = *n;
  // The order or estimate record hangs on the copy's state record: without one it is not made.
  const int32_t state = StateIdOf(c, copy);
  std::string order;
  const int32_t ordered = OrderOf(c, source, order);
  if (state <= 0 || ordered < 0) return -1;
  // A source ordered under another name is copied as an estimate. Source R12 with order name R12
  // takes COPY_JOB_CIO; with order name X7 it takes COPY_JOB_CIP. A null source compares as empty
  // text.
  const bool isOrder = ordered > 0 && order == (source ? source : "");
  const std::optional<int32_t> n =
      isOrder ? RunIfThere(c, "COPY_JOB_CIO", {Value::Int(state), Value::Text(TodayAtMidnight()), Name(source)})
              : RunIfThere(c, "COPY_JOB_CIP", {Value::Int(state), Name(source)});
  if (n) result = *n;
  tx.Commit();
  return result;
}

int32_t CopyPriceList(const char* source, const char* copy) {
  const SqlTemplate* info = FindQuery(kFile, "COPY_PRC_INFO");
  const SqlTemplate* lines = FindQuery(kFile, "COPY_PRC_DET");
  // Half a copy is no copy: both statements or neither.
  if (!info || !lines) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  ExecuteAction(c, *info, "COPY_PRC_INFO", {Name(copy), Name(source)});
  // The detail statement alone gives the result; that of the first statement is dropped.
  const int32_t n = ExecuteAction(c, *lines, "COPY_PRC_DET", {Name(copy), Name(source)});
  tx.Commit();
  return n;
}

int32_t CopyNewJobInfo() {
  const std::string key = UserKey();
  // The key may be LOCALHOST, so the account name is passed on as a value of its own.
  const std::string user = JobUserName();
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  std::optional<Recordset> rs = FirstRow(c, "GET_NEW_JOB_INFO", {Value::Text(key)});
  if (!rs || rs->Eof()) return -1;  // no record read: nothing to copy
  const std::string job = AsText(rs->Field("NomeCommessa"));
  const std::string description = AsText(rs->Field("Descrizione"));
  const int32_t isOrder = AsInt32(rs->Field("Commessa"));
  const SqlTemplate* state = FindQuery(kFile, "COPY_NEW_JOB_INFO_SC2");
  if (!state) return 0;
  // The second value is the order name: the job's own name for an order, empty for an estimate.
  const int32_t n = ExecuteAction(c, *state, "COPY_NEW_JOB_INFO_SC2",
                                  {Value::Text(job), Value::Text(isOrder ? job : ""), Value::Int(isOrder),
                                   Value::Text(description), Value::Text(user), Value::Text(key)});
  if (n == 0) return -1;
  // This follow-up is given nothing but the key, so it runs before the record under that key is
  // deleted.
  RunIfThere(c, isOrder ? "COPY_NEW_JOB_INFO_CIO" : "COPY_NEW_JOB_INFO_CIP", {Value::Text(key)});
  RunIfThere(c, "DEL_NEW_JOB_INFO", {Value::Text(key)});
  tx.Commit();
  return n;
}

int32_t DeleteJob(const char* job) {
  const SqlTemplate* state = FindQuery(kFile, "DEL_JOB_STATO");
  if (!state) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const int32_t n = ExecuteAction(c, *state, "DEL_JOB_STATO", {Name(job), Name(job)});
  std::string order;
  // This runs after DEL_JOB_STATO on the same connection, so it judges the job as that statement
  // left it.
  const int32_t ordered = OrderOf(c, job, order);
  // Not knowing the job's state, the right follow-ups cannot be chosen: nothing is deleted.
  if (ordered < 0) return -1;
  // Three cases: no order, an order under the job's own name, and an order under another name. In
  // the last one the statement receives the order's name instead of the job's: with job E5 and
  // order O9, SET_EST_EQUALTO_ORD gets O9.
  if (ordered == 0) {
    RunIfThere(c, "DEL_EST_FROM_COMMESSE_IN_PREV", {Name(job)});
    RunIfThere(c, "DEL_EST_FROM_STATO_COMMESSE", {Name(job)});
  } else if (order == (job ? job : "")) {
    RunIfThere(c, "DEL_ORD_FROM_STATO_COMMESSE", {Name(job)});
  } else {
    RunIfThere(c, "SET_EST_EQUALTO_ORD", {Value::Text(order)});
  }
  // The estimate statements and DEL_JOB run in each of the three cases. Their results are dropped;
  // the caller gets that of DEL_JOB_STATO.
  for (const char* id : kEstimateTables) RunIfThere(c, id, {Name(job)});
  RunIfThere(c, "DEL_JOB", {Name(job)});
  tx.Commit();
  return n;
}

// Both statements are looked up before the transaction starts, so a missing one stops the move
// before anything is written. The result is 1 once both have run, whatever they returned.
int32_t MoveJobInLot(const char* job) {
  const SqlTemplate* into = FindQuery(kFile, "INS_JOB_IN_LOT");
  const SqlTemplate* state = FindQuery(kFile, "DEL_JOB_STATO");
  if (!into || !state) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  ExecuteAction(c, *into, "INS_JOB_IN_LOT", {Name(job)});
  ExecuteAction(c, *state, "DEL_JOB_STATO", {Name(job), Name(job)});
  tx.Commit();
  return 1;
}

int32_t LogLotCreation(const char* lot) {
  const SqlTemplate* state = FindQuery(kFile, "LOG_LOT_CREATION_SC");
  if (!state) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  // The lot name is bound twice, once under the name bound and once under the text bound.
  int32_t n = ExecuteAction(c, *state, "LOG_LOT_CREATION_SC", {Name(lot), BoundedText(lot, kText), Value::Int(1)});
  if (auto order = RunIfThere(c, "LOG_LOT_CREATION_CIO", {Name(lot)})) n = *order;
  tx.Commit();
  return n;
}

// The state records of a job under a new name: its state, then its order.
std::optional<int32_t> RenameStates(Connection& c, const char* job, const char* newName) {
  // No transaction is opened here, so the caller must hold one and commit it. Without this first
  // statement the second is not tried; when both run, the second gives the result.
  std::optional<int32_t> n = RunIfThere(c, "REN_JOB_STATO_COMMESSE_NC", {Name(newName), Name(job)});
  if (!n) return std::nullopt;
  if (auto order = RunIfThere(c, "REN_JOB_STATO_COMMESSE_NO", {Name(newName), Name(job)})) n = order;
  return n;
}

int32_t RenameJob(const char* job, const char* newName) {
  const SqlTemplate* t = FindQuery(kFile, "REN_JOB");
  if (!t) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const int32_t n = ExecuteAction(c, *t, "REN_JOB", {Name(newName), Name(job)});
  RunIfThere(c, "REN_JOB_TESTATA_COMMESSA", {Name(newName), Name(job)});
  // The outcome is dropped, so a missing state statement does not stop the rename here, while
  // dalRenJobInStatoCommesse answers -1 when the first one is missing.
  RenameStates(c, job, newName);
  tx.Commit();
  return n;
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetJobEstName(const char* job, char* name) {
  DAL_RUN(kGetEstName, &job, &name);
}

DAL_EXPORT int32_t dalGetJobOrdName(const char* job, char* name) {
  DAL_RUN(kGetOrdName, &job, &name);
}

DAL_EXPORT int32_t dalIsJobOrdered(const char* job, char* orderName) {
  DAL_RUN(kIsOrdered, &job, &orderName);
}

DAL_EXPORT int32_t dalGetNewJobInfo(char* job, char* description, int32_t* isOrder, char* uniqueId, char* qvc,
                                    char* uso) {
  // The numbers index `args` below, so both lists must change together: Commessa, index 2, lands
  // in isOrder.
  static constexpr Col kColumns[] = {{"NomeCommessa", Dst::ArgText, 0, 0, kName},
                                     {"Descrizione", Dst::ArgText, 1, 0, kText},
                                     {"Commessa", Dst::ArgInt, 2},
                                     {"IDUnivoco", Dst::ArgText, 3, 0, DAL_JOB_UNIQUE_ID},
                                     {"qvc", Dst::ArgText, 4, 0, kText},
                                     {"uso", Dst::ArgText, 5, 0, kText}};
  return Guarded("dalGetNewJobInfo", [&]() -> int32_t {
    RenewSlot(Slot::Shared);
    const SqlTemplate* t = FindQuery(kFile, "GET_NEW_JOB_INFO");
    if (!t) return -1;
    Recordset rs(OpenRows(MainConnection(), *t, "GET_NEW_JOB_INFO", {Value::Text(UserKey())}, false));
    CloseRecordsetSlot(Slot::Shared);
    const void* args[] = {&job, &description, &isOrder, &uniqueId, &qvc, &uso};
    // This descriptor is not run; it carries the name and the columns to ReadColumns.
    const Descriptor d{.name = "dalGetNewJobInfo", .columns = kColumns};
    // The outputs qvc and uso are left as the caller had them in this case.
    if (rs.Eof()) {
      // No new job: its name, description and id read empty; an order flag of 1 as callers expect.
      for (char* text : {job, description, uniqueId})
        if (text) *text = '\0';
      if (isOrder) *isOrder = 1;
      return 0;
    }
    ReadColumns(d, rs, args);
    return 1;
  });
}

DAL_EXPORT int32_t dalCopyJob(const char* source, const char* copy) {
  return Guarded("dalCopyJob", [&] { return CopyJob(source, copy); });
}

DAL_EXPORT int32_t dalCopyLot(const char* source, const char* copy) {
  DAL_RUN(kCopyLot, &source, &copy);
}

DAL_EXPORT int32_t dalCopyNewJobInfo(void) { return Guarded("dalCopyNewJobInfo", CopyNewJobInfo); }

DAL_EXPORT int32_t dalCopyPrc(const char* source, const char* copy) {
  return Guarded("dalCopyPrc", [&] { return CopyPriceList(source, copy); });
}

DAL_EXPORT int32_t dalDelJob(const char* job) {
  return Guarded("dalDelJob", [&] { return DeleteJob(job); });
}

// A missing statement counts as nothing deleted and gives 0, not -1.
DAL_EXPORT int32_t dalDelNewJobInfo(void) {
  return Guarded("dalDelNewJobInfo", []() -> int32_t {
    const SqlTemplate* t = FindQuery(kFile, "DEL_NEW_JOB_INFO");
    return t ? ExecuteAction(MainConnectionToExecute(), *t, "DEL_NEW_JOB_INFO", {Value::Text(UserKey())}) : 0;
  });
}

DAL_EXPORT int32_t dalMoveJobInLot(const char* job) {
  return Guarded("dalMoveJobInLot", [&] { return MoveJobInLot(job); });
}

DAL_EXPORT int32_t dalIsJobInLot(const char* job) {
  DAL_RUN(kIsInLot, &job);
}

DAL_EXPORT int32_t dalLogLotCreation(const char* lot) {
  return Guarded("dalLogLotCreation", [&] { return LogLotCreation(lot); });
}

DAL_EXPORT int32_t dalRenJob(const char* job, const char* newName) {
  return Guarded("dalRenJob", [&] { return RenameJob(job, newName); });
}

DAL_EXPORT int32_t dalRenJobInStatoCommesse(const char* job, const char* newName) {
  return Guarded("dalRenJobInStatoCommesse", [&]() -> int32_t {
    Connection& c = MainConnectionToExecute();
    ScopedTransaction tx(c);
    const std::optional<int32_t> n = RenameStates(c, job, newName);
    // Returning here leaves the transaction uncommitted.
    if (!n) return -1;
    tx.Commit();
    return *n;
  });
}

}  // extern "C"
