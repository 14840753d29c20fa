#include "libs/qvpdal/ldt/ldt_kinds.h"

#include <deque>

#include "libs/qvpdal/engine/execute.h"

namespace qvpdal {

using namespace desc;

namespace {

#include "libs/qvpdal/ldt/ldt_kinds_table.inc"

constexpr Col kRecNumberStrict[] = {{"RecNumber", Dst::Result, 0, 0, 0, kNullIsError}};
constexpr Col kPkIdStrict[] = {{"PkId", Dst::Result, 0, 0, 0, kNullIsError}};
constexpr Col kPkIdZero[] = {{"PkId", Dst::Result}};

std::vector<Kind> Build() {
  std::vector<Kind> kinds;
  kinds.reserve(std::size(kKindRows));
  for (const KindRow& r : kKindRows) {
    Kind& k = kinds.emplace_back();
    k.row = r;
    const std::string name = r.name, stem = r.stem;
    k.insertName = "dalSetLdtData" + name;
    k.duplicateName = "dalCheckLdtAccDupl" + name;
    k.lookupName = name == "Hndl" ? "dalGetPkIdHandle" : "dalGetPkId" + name;
    k.deleteName = "dalDelLdtData" + name;
    k.countName = "dalCountLdtData" + name;
    k.insertQuery = "INS_LDT_DATA_" + stem;
    k.duplicateQuery = "CHECK_LDTACC_DUPL_" + stem;
    k.lookupQuery = "GET_PKID_" + stem;
    k.deleteQuery = "DEL_LDT_DATA_" + stem;
    k.companionQuery = k.deleteQuery + "_CODSPEC";
    k.countUserQuery = "COUNT_LDT_DATA_" + stem + "_USER";
    k.countAllQuery = "COUNT_LDT_DATA_" + stem + "_ALL";
  }
  // The descriptors point into the strings above, which no longer move.
  for (Kind& k : kinds) {
    const KindRow& r = k.row;
    k.insert = {.name = k.insertName.c_str(), .shape = Shape::Writer, .file = "LDT.XML",
                .query = k.insertQuery.c_str(), .values = r.storedValues, .requiredArgs = 1};
    k.duplicate = {.name = k.duplicateName.c_str(), .shape = Shape::SingleRow, .file = "LDT.XML",
                   .query = k.duplicateQuery.c_str(), .slot = Slot::Shared, .values = r.duplicateKey,
                   .columns = kRecNumberStrict, .requiredArgs = 1};
    k.duplicateNullCj = k.duplicate;
    k.duplicateNullCj.query = "CHECK_LDTACC_DUPL_NULL_CJ";
    k.lookup = {.name = k.lookupName.c_str(), .shape = Shape::SingleRow, .file = "LDT.XML",
                .query = k.lookupQuery.c_str(), .slot = Slot::Shared, .values = r.duplicateKey,
                .columns = r.nullKeyIsZero ? std::span<const Col>(kPkIdZero) : std::span<const Col>(kPkIdStrict),
                .requiredArgs = 1};
    k.countUser = {.name = k.countName.c_str(), .shape = Shape::SingleRow, .file = "LDT.XML",
                   .query = k.countUserQuery.c_str(), .slot = Slot::Shared, .open = OpenVia::Cache,
                   .values = r.countValues, .columns = kRecNumberStrict, .requiredArgs = 1};
    k.countAll = k.countUser;
    k.countAll.query = k.countAllQuery.c_str();
  }
  return kinds;
}

}  // namespace

const std::vector<Kind>& AllKinds() {
  static const std::vector<Kind> kinds = Build();
  return kinds;
}

const Kind* KindByCode(int32_t code) {
  for (const Kind& k : AllKinds()) {
    if (k.row.code == code) return &k;
  }
  return nullptr;
}

const Kind& KindByName(std::string_view name) {
  for (const Kind& k : AllKinds()) {
    if (name == k.row.name) return k;
  }
  throw DalError(kErrorFail, "no accessory kind " + std::string(name));
}

int32_t CheckLdtAccDupl(const Kind& kind, const LdtAccessoryRow* row) {
  const void* args[] = {&row};
  const bool nullCj = kind.row.code == 4 && row && row->Ldt2[0] == '\0';
  return Run(nullCj ? kind.duplicateNullCj : kind.duplicate, args);
}

int32_t SetLdtData(const Kind& kind, const LdtAccessoryRow* row, int32_t added) {
  if (!row) return -1;
  return Guarded(kind.insertName.c_str(), [&]() -> int32_t {
    // The unique key of the kind keeps two processes that store the same row at the same moment
    // from storing it twice: the insert does nothing on a conflict. No lock is needed for that.
    ScopedTransaction transaction(MainConnectionToExecute(), WriterLock::None);
    // A positive count is a stored duplicate; -1 a failed or missing test. Either way: no insert.
    if (CheckLdtAccDupl(kind, row) != 0) return -1;
    const void* args[] = {&row, &added};
    const int32_t stored = Run(kind.insert, args);
    if (stored < 0) return stored;  // reported; the transaction rolls back
    transaction.Commit();
    // Nothing stored: another process stored the same row after the test.
    return stored == 0 ? -1 : stored;
  });
}

int32_t GetPkId(const Kind& kind, const LdtAccessoryRow* row) {
  const void* args[] = {&row};
  return Run(kind.lookup, args);
}

int32_t DelLdtData(const Kind& kind, const LdtAccessoryRow* row) {
  if (!row) return -1;
  const int32_t key = GetPkId(kind, row);
  return Guarded(kind.deleteName.c_str(), [&]() -> int32_t {
    // A lookup that failed has been reported; deleting on its -1 would remove the wrong copies.
    if (key < 0) return -1;
    const SqlTemplate* del = FindQuery("LDT.XML", kind.deleteQuery);
    if (!del) return -1;
    if (kind.row.nullKeyIsZero && key == 0) return -1;
    const void* args[] = {&row};
    Connection& c = MainConnectionToExecute();
    // The row and the copies made from it go together or not at all.
    ScopedTransaction transaction(c, WriterLock::None);
    int32_t affected = ExecuteAction(c, *del, kind.deleteQuery, Values(kind.row.duplicateKey, args));
    const SqlTemplate* companion = FindQuery("LDT.XML", kind.companionQuery);
    if (companion && key != 0)
      affected = ExecuteAction(c, *companion, kind.companionQuery, {Value::Int(key), BoundedText(row->Macchina, sizeof row->Macchina)});
    transaction.Commit();
    return affected;
  });
}

int32_t CountLdtData(const Kind& kind, const LdtAccessoryRow* row, int32_t all, uint8_t flag) {
  const void* args[] = {&row, &all, &flag};
  return Run(all == 0 ? kind.countUser : kind.countAll, args);
}

}  // namespace qvpdal
