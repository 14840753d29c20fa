// Job orders: automatic job names (a prefix, a running number of a least width, a postfix, per
// name key) and jobs imported from JIB files. Each change runs in one transaction.
#include <clocale>
#include <ctime>
#include <optional>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/jobs.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "JOB.XML";
constexpr uint16_t kName = DAL_JOB_NAME;
constexpr uint16_t kAffix = DAL_JOB_AFFIX;

struct NameParams {
  int32_t last = 1;
  std::string prefix, postfix;
  int32_t digits = 1;
};

// The parameters of a key: nullopt without a row. Throws when a number does not convert.
std::optional<NameParams> ReadParams(Connection& c, const SqlTemplate& get, int32_t key) {
  Recordset rs(OpenRows(c, get, "GET_NEXT_JOB_NAME", {Value::Int(key)}, false));
  if (rs.Eof()) return std::nullopt;
  NameParams p;
  p.last = AsInt32(rs.Field("UltimoJob"));
  p.prefix = AsText(rs.Field("Prefisso"));
  p.postfix = AsText(rs.Field("Postfisso"));
  p.digits = AsInt32(rs.Field("NumCifre"));
  return p;
}

// Stores the parameters of a key: its row changed, or made. False when a statement is missing.
bool StoreParams(Connection& c, const SqlTemplate& get, const NameParams& p, int32_t key) {
  const bool exists = ReadParams(c, get, key).has_value();
  const char* id = exists ? "UPD_NEXT_JOB_NAME" : "SET_NEXT_JOB_NAME";
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) return false;
  ExecuteAction(c, *t, id,
                {Value::Int(p.last), BoundedText(p.prefix.c_str(), kAffix), BoundedText(p.postfix.c_str(), kAffix),
                 Value::Int(p.digits), Value::Int(key)});
  return true;
}

int32_t GetParams(int32_t* last, char* prefix, char* postfix, int16_t* digits, int32_t key) {
  RenewSlot(Slot::Shared);
  const SqlTemplate* get = FindQuery(kFile, "GET_NEXT_JOB_NAME");
  if (!get) return -1;
  const NameParams p = ReadParams(MainConnection(), *get, key).value_or(NameParams{});
  CloseRecordsetSlot(Slot::Shared);
  if (p.digits < INT16_MIN || p.digits > INT16_MAX) throw DalError(kErrorOverflow, "Overflow");
  if (last) *last = p.last;
  if (digits) *digits = static_cast<int16_t>(p.digits);
  CopyText(p.prefix, prefix, kAffix, false);
  CopyText(p.postfix, postfix, kAffix, false);
  return 1;
}

int32_t SetParams(int32_t last, const char* prefix, const char* postfix, int16_t digits, int32_t key) {
  const SqlTemplate* get = FindQuery(kFile, "GET_NEXT_JOB_NAME");
  if (!get) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const NameParams p{last, prefix ? prefix : "", postfix ? postfix : "", digits};
  if (!StoreParams(c, *get, p, key)) return -1;
  tx.Commit();
  return 1;
}

// The next name of a key: the number advanced and stored in the same transaction that read it, so
// two callers never get the same number.
int32_t NextName(char* name, int32_t key) {
  const SqlTemplate* get = FindQuery(kFile, "GET_NEXT_JOB_NAME");
  if (!get) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const std::optional<NameParams> read = ReadParams(c, *get, key);
  NameParams p = read.value_or(NameParams{});
  if (read) {
    if (p.last >= 999999999 || p.last < -100000000)
      throw DalError(kErrorOverflow, "The automatic job names of key " + std::to_string(key) +
                                         " have used up their nine digits.");
    ++p.last;
    const SqlTemplate* upd = FindQuery(kFile, "UPD_NEXT_JOB_NUMBER");
    if (!upd) return -1;
    ExecuteAction(c, *upd, "UPD_NEXT_JOB_NUMBER", {Value::Int(p.last), Value::Int(key)});
  } else if (!StoreParams(c, *get, p, key)) {
    return -1;
  }
  std::string number = std::to_string(p.last);
  const bool negative = !number.empty() && number[0] == '-';
  while (static_cast<int64_t>(number.size()) < p.digits) number.insert(negative ? 1 : 0, "0");
  CopyText(p.prefix + number + p.postfix, name, kName, false);
  tx.Commit();
  return p.last;
}

// The date value of an import: month/day/year, or NULL for an empty date.
Value ImportDate(const char* date) {
  if (!date || !*date) return Value::Null();
  return Value::Text(ReorderJibImportDate(date, ShortDateOfTestDay()));
}

// The state record of an imported job.
void InsertState(Connection& c, const char* job, int32_t isOrder, int32_t state1, int32_t state2) {
  const SqlTemplate* t = FindQuery(kFile, "INS_JIBIMP_STATO_COMMESSE");
  if (!t) throw DalError(kErrorFail, "The query INS_JIBIMP_STATO_COMMESSE is missing.");
  ExecuteAction(c, *t, "INS_JIBIMP_STATO_COMMESSE",
                {BoundedText(job, kName), BoundedText(job, DAL_JOB_TEXT), Value::Int(isOrder), Value::Int(state1),
                 Value::Int(state2)});
}

// Runs an insert of the import; a missing one fails it (an import is all of its records or none).
void InsertRecord(Connection& c, const char* id, const std::vector<Value>& values) {
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) throw DalError(kErrorFail, std::string("The query ") + id + " is missing.");
  if (ExecuteAction(c, *t, id, values) != 1) throw DalError(kErrorFail, std::string(id) + " stored no record.");
}

int32_t ImportAsJob(const char* job, const char* date, int32_t state1, int32_t state2) {
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const std::string key = CounterKeyOfToday();
  std::string number;
  if (DrawJobNumber(key, number) < 0) throw DalError(kErrorFail, "The job counter cannot be read.");
  InsertState(c, job, 1, state1, state2);
  InsertRecord(c, "INS_JIBIMP_COMMESSE_ORD",
               {ImportDate(date), Value::Text(std::string("0") + key[1] + number), BoundedText(job, kName)});
  tx.Commit();
  return 0;
}

int32_t ImportAsEstimate(const char* job, const char* date, int32_t state1, int32_t state2) {
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  InsertState(c, job, 0, state1, state2);
  InsertRecord(c, "INS_JIBIMP_COMMESSE_PREV", {ImportDate(date), BoundedText(job, kName)});
  tx.Commit();
  return 0;
}

int32_t InsertIfNotPresent(const char* job) {
  const SqlTemplate* get = FindQuery(kFile, "GET_STATO_COMMESSE_ID");
  // Not knowing whether it is there, the job is not made twice: a failed lookup is a failure.
  if (!get) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  Recordset rs(OpenRows(c, *get, "GET_STATO_COMMESSE_ID", {BoundedText(job, kName)}, false));
  if (!rs.Eof()) return -1;
  InsertState(c, job, 0, 0, 0);
  InsertRecord(c, "INS_JIBIMP_COMMESSE_PREV_2", {Value::Text(TodayAtMidnight()), BoundedText(job, kName)});
  tx.Commit();
  return 0;
}

}  // namespace

namespace qvpdal {

std::string ReorderJibImportDate(std::string_view date, std::string_view testDay) {
  const size_t d = testDay.find('3');
  const size_t m = testDay.find('1');
  auto part = [&](size_t from, size_t count) {
    return from < date.size() ? std::string(date.substr(from, count)) : std::string();
  };
  auto last = [&](size_t count) { return std::string(date.substr(date.size() > count ? date.size() - count : 0)); };
  std::string day, month, year;
  if (d == 1 && m == 4) {
    day = part(0, 2), month = part(3, 2), year = last(4);
  } else if (d == 4 && m == 1) {
    day = part(3, 2), month = part(0, 2), year = last(4);
  } else if (d == 6 && m == 8) {
    day = part(5, 2), month = last(2), year = part(0, 4);
  } else {
    day = last(2), month = part(5, 2), year = part(0, 4);
  }
  return month + "/" + day + "/" + year;
}

std::string ShortDateOfTestDay() {
  std::tm day{};
  day.tm_year = 2005 - 1900;
  day.tm_mon = 0;
  day.tm_mday = 3;
  char text[20] = "";
  // The user's locale for this one text, without changing the process's.
  if (locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    strftime_l(text, sizeof text, "%x", &day, user);
    freelocale(user);
  } else {
    std::strftime(text, sizeof text, "%x", &day);
  }
  return text;
}

}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalGetAutoJobNameParams(int32_t* lastNumber, char* prefix, char* postfix, int16_t* digits,
                                           int32_t nameKey) {
  return Guarded("dalGetAutoJobNameParams", [&] { return GetParams(lastNumber, prefix, postfix, digits, nameKey); });
}

DAL_EXPORT int32_t dalSetAutoJobNameParams(int32_t lastNumber, const char* prefix, const char* postfix,
                                           int16_t digits, int32_t nameKey) {
  return Guarded("dalSetAutoJobNameParams", [&] { return SetParams(lastNumber, prefix, postfix, digits, nameKey); });
}

DAL_EXPORT int32_t dalGetNextJobName(char* jobName, int32_t nameKey) {
  return Guarded("dalGetNextJobName", [&] { return NextName(jobName, nameKey); });
}

DAL_EXPORT int32_t dalSetJibImportAsJob(const char* job, const char* importDate, int32_t state1, int32_t state2) {
  return Guarded("dalSetJibImportAsJob", [&] { return ImportAsJob(job, importDate, state1, state2); });
}

DAL_EXPORT int32_t dalSetJibImportAsPrev(const char* job, const char* importDate, int32_t state1, int32_t state2) {
  return Guarded("dalSetJibImportAsPrev", [&] { return ImportAsEstimate(job, importDate, state1, state2); });
}

DAL_EXPORT int32_t dalInsertJobIfNotPresent(const char* job) {
  return Guarded("dalInsertJobIfNotPresent", [&] { return InsertIfNotPresent(job); });
}

}  // extern "C"
