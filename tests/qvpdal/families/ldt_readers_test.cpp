// The LDT readers (data, fitting and façade pairs) and the façade counts and deletes, on the rows
// of samples/dal/ldt/ldt_readers.sql: per kind a user row and two added copies of it.
#include <cstring>
#include <functional>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/families/ldt_compat.h"
#include "libs/qvpdal/families/ldt_facade.h"
#include "libs/qvpdal/families/ldt_readers.h"
#include "platform/paths.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using First = std::function<int32_t(LdtAccessoryRow*, const char*, int32_t, uint8_t)>;
using NextFn = int32_t (*)(LdtAccessoryRow*, int32_t);

struct Reader {
  const char* name;
  int32_t code;
  bool list;        // takes a compatibility list
  bool addedByKeys; // the added rows are those of the row's own profiles
  int members;      // members a row fills
  First first;
  NextFn next;
};

#define LIST(stem) [](LdtAccessoryRow* r, const char* l, int32_t m, uint8_t f) { return stem##_first(r, l, m, f); }
#define MODE(stem) [](LdtAccessoryRow* r, const char*, int32_t m, uint8_t f) { return stem##_first(r, m, f); }
#define MODE_ONLY(stem, code, byKeys, members) {#stem, code, false, byKeys, members, MODE(stem), stem##_next}
#define WITH_LIST(stem, code, members) {#stem, code, true, false, members, LIST(stem), stem##_next}

const Reader kReaders[] = {
    {"dalGetLdtDataAdjBlk", 5, true, false, 27,
     [](LdtAccessoryRow* r, const char* l, int32_t m, uint8_t f) { return dalGetLdtDataAdjBlk_first(r, l, m, f, -1); },
     dalGetLdtDataAdjBlk_next},
    WITH_LIST(dalGetLdtDataDrain, 3, 21),
    WITH_LIST(dalGetLdtDataCentralOverlap, 11, 17),
    WITH_LIST(dalGetLdtDataCj, 4, 19),
    WITH_LIST(dalGetLdtDataHinge, 6, 25),
    WITH_LIST(dalGetLdtDataHndl, 2, 16),
    WITH_LIST(dalGetLdtDataLock, 7, 31),
    WITH_LIST(dalGetLdtDataLockingPoint, 10, 25),
    WITH_LIST(dalGetLdtDataOthers, 99, 25),
    MODE_ONLY(dalGetLdtDataReinforcement, 12, false, 18),
    WITH_LIST(dalGetLdtDataSideArm, 13, 19),
    WITH_LIST(dalGetLdtDataSideCut, 8, 16),
    WITH_LIST(dalGetLdtDataTfix, 1, 21),
    WITH_LIST(dalGetLdtDataVentilation, 9, 19),
    MODE_ONLY(dalGetLdtFitDataAdjBlk, 5, false, 27),
    MODE_ONLY(dalGetLdtFitDataCj, 4, false, 19),
    MODE_ONLY(dalGetLdtFitDataDrain, 3, false, 21),
    MODE_ONLY(dalGetLdtFitDataHinge, 6, false, 25),
    MODE_ONLY(dalGetLdtFitDataHndl, 2, false, 16),
    MODE_ONLY(dalGetLdtFitDataLock, 7, false, 31),
    MODE_ONLY(dalGetLdtFitDataLockingPoint, 10, false, 25),
    MODE_ONLY(dalGetLdtFitDataOthers, 99, false, 25),
    MODE_ONLY(dalGetLdtFitDataSideArm, 13, false, 19),
    MODE_ONLY(dalGetLdtFitDataSideCut, 8, true, 16),
    MODE_ONLY(dalGetLdtFitDataTfix, 1, true, 21),
    MODE_ONLY(dalGetLdtFitDataVentilation, 9, false, 17),
    MODE_ONLY(dalGetLdtDataFacDrain, 105, false, 30),
    MODE_ONLY(dalGetLdtFitDataFacDrain, 105, false, 30),
    MODE_ONLY(dalGetLdtDataFacDrnSht, 102, false, 10),
    MODE_ONLY(dalGetLdtFitDataFacDrnSht, 102, false, 10),
    MODE_ONLY(dalGetLdtDataFacMlnAnch, 100, false, 16),
    MODE_ONLY(dalGetLdtFitDataFacMlnAnch, 100, false, 16),
    WITH_LIST(dalGetLdtDataFacOthersForUnit, 107, 19),
    MODE_ONLY(dalGetLdtFitDataFacOthersForUnit, 107, false, 17),
    MODE_ONLY(dalGetLdtDataFacPreFix, 101, false, 13),
    MODE_ONLY(dalGetLdtFitDataFacPreFix, 101, false, 13),
    MODE_ONLY(dalGetLdtDataFacTfix, 103, false, 16),
    MODE_ONLY(dalGetLdtFitDataFacTfix, 103, true, 16),
    MODE_ONLY(dalGetLdtDataFacUnitAnch, 106, false, 24),
    MODE_ONLY(dalGetLdtFitDataFacUnitAnch, 106, false, 24),
};

// The 49 members of the row, by offset and width.
struct Member {
  const char* name;
  size_t offset, size;
};
#define M(f) {#f, offsetof(LdtAccessoryRow, f), sizeof(LdtAccessoryRow::f)}
const Member kMembers[] = {
    M(PkId), M(SerieProfilo1), M(CodiceProfilo1), M(SerieProfilo2), M(CodiceProfilo2), M(SerieProfilo3),
    M(CodiceProfilo3), M(SerieProfilo4), M(CodiceProfilo4), M(Marca), M(Serie), M(Codice), M(Marca2), M(Serie2),
    M(Codice2), M(Quantita), M(Lung), M(Ldt), M(Ldt2), M(Ldt3), M(Ldt4), M(TipoNodo), M(Direzione), M(Quota),
    M(Quota2), M(Offset), M(Step), M(Apertura), M(Quota3), M(TipoLav), M(CodCompatLink), M(PrioritaCerniera),
    M(Quota4), M(Disabled), M(Offset1), M(Step1), M(Quantita1), M(LMIN), M(LMAX), M(LStep), M(HMIN), M(HMAX),
    M(HStep), M(Tabella), M(Tabella1), M(Macchina), M(Descrizione), M(Gammista), M(Lk)};
#undef M
static_assert(std::size(kMembers) == 49);

constexpr unsigned char kGuard = 0x5A;

// A caller's record between guard bytes.
struct Guarded {
  unsigned char before[64];
  LdtAccessoryRow row;
  unsigned char after[64];
  Guarded() { std::memset(this, kGuard, sizeof *this); }
  bool GuardsIntact() const {
    for (unsigned char b : before)
      if (b != kGuard) return false;
    for (unsigned char b : after)
      if (b != kGuard) return false;
    return true;
  }
};

bool IsText(const Member& m);
bool SameMember(const LdtAccessoryRow& a, const LdtAccessoryRow& b, const Member& m) {
  const char* pa = reinterpret_cast<const char*>(&a) + m.offset;
  const char* pb = reinterpret_cast<const char*>(&b) + m.offset;
  return m.size > 8 ? std::strncmp(pa, pb, m.size) == 0 : std::memcmp(pa, pb, m.size) == 0;
}
bool IsText(const Member& m) { return m.size > 8; }
bool Untouched(const LdtAccessoryRow& r, const Member& m) {
  const auto* p = reinterpret_cast<const unsigned char*>(&r) + m.offset;
  for (size_t n = 0; n < m.size; ++n)
    if (p[n] != kGuard) return false;
  return true;
}

void Set(char* field, size_t size, const char* text) { snprintf(field, size, "%s", text); }
#define SET(row, f, text) Set((row).f, sizeof (row).f, text)

class DbLdtReaders : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    DropAccessoryKeys();  // the two copies of each row are alike
    std::string seed;
    ASSERT_TRUE(platform::ReadFileBytes(fs::path(TORNIX_SAMPLES) / "dal" / "ldt" / "ldt_readers.sql", seed));
    MainConnection().ExecuteScript(seed);
  }
  static int32_t UserKey(int32_t code) { return 5000 + 10 * code; }
  // The stored row of a key, all 49 members, through the reader of every kind.
  LdtAccessoryRow Stored(int32_t code, int32_t pkId) {
    LdtAccessoryRow r = Row();
    r.PkId = pkId;
    r.TipoLav = code;
    SET(r, Macchina, "MR");
    const std::string ldt = "RL" + std::to_string(code);
    EXPECT_EQ(dalGetLdtDataAll_first(ldt.c_str(), &r, 2, 1), 1) << pkId << env->LastBox();
    dalGetLdtDataAll_next(&r, 1);
    return r;
  }
  // Sets the key members of the seeded rows: the user row's profiles, or the copies' ones.
  static void Keys(LdtAccessoryRow& r, int32_t code, bool copies) {
    const char* code1 = copies ? "RQ" : "RP";
    SET(r, SerieProfilo1, "RS");
    SET(r, CodiceProfilo1, code1);
    SET(r, SerieProfilo2, code == 106 ? "RS" : "RS2");
    SET(r, CodiceProfilo2, code == 106 ? code1 : "RP2");
    SET(r, SerieProfilo3, code == 106 ? "RS" : "RS3");
    SET(r, CodiceProfilo3, code == 106 ? code1 : "RP3");
    SET(r, SerieProfilo4, "RS4");
    SET(r, CodiceProfilo4, "RP4");
    SET(r, Marca, "RM");
    SET(r, Serie, "RSE");
    Set(r.Codice, sizeof r.Codice, ("RC" + std::to_string(code)).c_str());
    SET(r, Marca2, "RM2");
    SET(r, Serie2, "RSE2");
    SET(r, Codice2, "RC2");
    SET(r, Macchina, "MR");
    r.PkId = UserKey(code);
  }
  // Walks a reading to its end; the keys of the rows delivered, in order.
  static std::vector<int32_t> Walk(const Reader& rd, LdtAccessoryRow& r, int32_t mode, const char* list,
                                   uint8_t flag = 0) {
    std::vector<int32_t> keys;
    for (int32_t res = rd.first(&r, list, mode, flag); res == 1; res = rd.next(&r, 0)) keys.push_back(r.PkId);
    return keys;
  }
};

TEST_F(DbLdtReaders, EveryReaderDeliversItsRowsMemberByMember) {
  for (const Reader& rd : kReaders) {
    SCOPED_TRACE(rd.name);
    const int32_t user = UserKey(rd.code);
    const LdtAccessoryRow stored = Stored(rd.code, user);
    const LdtAccessoryRow copy2 = Stored(rd.code, user + 2);

    // User rows by the keys: the one user row; each member is the stored one or left alone.
    Guarded g;
    Keys(g.row, rd.code, false);
    ASSERT_EQ(rd.first(&g.row, nullptr, 0, 0), 1) << env->LastBox();
    EXPECT_EQ(g.row.PkId, user);
    for (const Member& m : kMembers)
      EXPECT_TRUE(SameMember(g.row, stored, m) || Untouched(g.row, m)) << m.name;
    EXPECT_EQ(rd.next(&g.row, 0), 0);
    const size_t boxes = env->BoxCount();
    EXPECT_EQ(rd.next(&g.row, 0), -1);  // the reading is closed
    EXPECT_EQ(env->BoxCount(), boxes + 1);
    EXPECT_NE(env->LastBox().find(std::string("Function: ") + rd.name + "_next\nError: 0x80004003"), std::string::npos);

    // Added rows: the two copies of the user row. The second one lands in a record of guard bytes
    // alone: exactly the members of the kind change, each to its stored value.
    Guarded a;
    Keys(a.row, rd.code, rd.addedByKeys);
    ASSERT_EQ(rd.first(&a.row, nullptr, 1, 0), 1) << env->LastBox();
    EXPECT_EQ(a.row.PkId, user + 1);
    std::memset(&a.row, kGuard, sizeof a.row);
    ASSERT_EQ(rd.next(&a.row, 0), 1) << env->LastBox();
    int written = 0;
    for (const Member& m : kMembers) {
      if (Untouched(a.row, m)) continue;
      ++written;
      EXPECT_TRUE(SameMember(a.row, copy2, m)) << m.name;
      if (IsText(m)) EXPECT_NE(std::memchr(reinterpret_cast<const char*>(&a.row) + m.offset, 0, m.size), nullptr) << m.name;
    }
    EXPECT_EQ(written, rd.members);
    EXPECT_EQ(rd.next(&a.row, 1), 0);  // stopped
    EXPECT_EQ(rd.next(&a.row, 0), -1);
    EXPECT_TRUE(g.GuardsIntact() && a.GuardsIntact());

    // All rows: by the keys, only the user row; through a list, every row of the listed profiles.
    LdtAccessoryRow r = Row();
    Keys(r, rd.code, false);
    EXPECT_EQ(Walk(rd, r, 2, nullptr), std::vector<int32_t>{user});
    Keys(r, rd.code, false);
    EXPECT_EQ(Walk(rd, r, 7, ""), std::vector<int32_t>{user});
    if (rd.list) {
      Keys(r, rd.code, false);
      EXPECT_EQ(Walk(rd, r, 2, "ZZ|RP:RS|RQ:RS2|RP2"), (std::vector<int32_t>{user + 1, user + 2}));
      Keys(r, rd.code, false);
      EXPECT_EQ(Walk(rd, r, -1, "RS|%:RS2|%"), (std::vector<int32_t>{user, user + 1, user + 2}));
      Keys(r, rd.code, false);
      EXPECT_EQ(Walk(rd, r, 2, "::"), std::vector<int32_t>{user});  // no entry: as no list
      Keys(r, rd.code, false);
      EXPECT_EQ(Walk(rd, r, 0, "ZZ|ZZ"), std::vector<int32_t>{user});  // the user rows take no list
    }
  }
}

TEST_F(DbLdtReaders, MissingQueriesAnswerWithoutABoxAndLeaveNoReading) {
  SetSqlFolder((env->root / "nowhere").string() + "/");
  ClearCompiledQueries();
  ClearQueryFileCache();
  for (const Reader& rd : kReaders) {
    SCOPED_TRACE(rd.name);
    LdtAccessoryRow r = Row();
    Keys(r, rd.code, false);
    const LdtAccessoryRow keys = r;
    const size_t boxes = env->BoxCount();
    for (int32_t mode : {0, 1, 2}) EXPECT_EQ(rd.first(&r, "RS|RP", mode, 0), -1);
    EXPECT_EQ(env->BoxCount(), boxes);
    EXPECT_EQ(std::memcmp(&r, &keys, sizeof r), 0);
    EXPECT_EQ(rd.next(&r, 0), -1);  // the reading was never opened: told
    EXPECT_EQ(env->BoxCount(), boxes + 1);
  }
  LdtAccessoryRow r = Row();
  EXPECT_EQ(dalCountLdtDataFacDrain(&r, 0, 0), -1);
  EXPECT_EQ(dalDelLdtDataFacPreFix(&r), -1);
}

TEST(LdtCompatibility, EntriesSplitIntoSeriesAndCode) {
  using E = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* list;
    E entries;
  } cases[] = {
      {"A|1", {{"A", "1"}}},
      {"A|B:C|D", {{"A", "B"}, {"C", "D"}}},
      {"::A|1::", {{"A", "1"}}},
      {":", {}},
      {"", {}},
      {"A", {{"A", ""}}},
      {"|B", {{"B", ""}}},
      {"A|B|C", {{"A", "B|C"}}},
      {"A|", {{"A", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CompatibilityEntries(c.list), c.entries) << c.list;
  EXPECT_TRUE(CompatibilityEntries(nullptr).empty());
  const desc::Condition t = CompatibilityCondition("A|1:B|2", 3);
  EXPECT_EQ(t.params.size(), 4u);
  EXPECT_NE(t.sql.find("OR (SerieProfilo1 = '' AND CodiceProfilo1 = '' AND Direzione = 1))"), std::string::npos);
  EXPECT_NE(CompatibilityCondition("A|1", 2).sql.find("SerieProfilo2 LIKE ?"), std::string::npos);
}

TEST_F(DbLdtReaders, FlagValueAndTfixRowsWithoutProfile) {
  LdtAccessoryRow r = Row();
  const Reader& hndl = kReaders[5];
  ASSERT_STREQ(hndl.name, "dalGetLdtDataHndl");
  Keys(r, 2, false);
  EXPECT_EQ(Walk(hndl, r, 0, nullptr, 1), (std::vector<int32_t>{5020, 5025}));  // the disabled row too
  Keys(r, 2, false);
  EXPECT_EQ(Walk(hndl, r, 0, nullptr, 2), (std::vector<int32_t>{5020, 5025}));
  // The AdjBlk data: a node type to match, or -1 for any.
  for (auto [value, rows] : {std::pair{-1, 1}, {7, 1}, {0, 0}, {8, 0}}) {
    Keys(r, 5, false);
    int n = 0;
    for (int32_t res = dalGetLdtDataAdjBlk_first(&r, nullptr, 0, 0, value); res == 1; res = dalGetLdtDataAdjBlk_next(&r, 0)) ++n;
    EXPECT_EQ(n, rows) << value;
  }
  // A T-fixing without a profile 1 and of direction 1 passes every list of the T-fixing data.
  for (const char* values : {"(8001, 1, 'RS2', 'RP2', 'RM', 'RSE', 'RC1', 1, 'MR')",
                             "(8002, 1, 'RS2', 'RP2', 'RM', 'RSE', 'RC1', 0, 'MR')"})
    Exec(std::string("INSERT INTO LdtAccessori (PkId, TipoLav, SerieProfilo2, CodiceProfilo2, Marca, Serie, Codice, "
                     "Direzione, Macchina) VALUES ") + values);
  Keys(r, 1, false);
  EXPECT_EQ(Walk(kReaders[12], r, 2, "RS|RP:RS2|RP2"), (std::vector<int32_t>{5010, 8001}));
}

TEST_F(DbLdtReaders, TextsMatchAsWrittenAndChangeNoStatement) {
  const char* texts[] = {"O'Brien", "x';DELETE FROM LdtAccessori;--", "50%", "a_b", "back\\slash", "/* c */",
                         "caf\xe8 \xb0", "%"};
  const long long before = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  for (const char* t : texts) {
    // A lock row with the text in every key member, then one key at a time differs.
    LdtAccessoryRow w = Row();
    for (char* f : {w.SerieProfilo1, w.CodiceProfilo1, w.SerieProfilo2, w.CodiceProfilo2, w.Marca, w.Serie, w.Codice,
                    w.Marca2, w.Serie2, w.Codice2})
      Set(f, 31, t);
    SET(w, Macchina, t);
    SET(w, Ldt, t);
    ASSERT_EQ(dalSetLdtDataLock(&w, 0), 1) << t << env->LastBox();
    LdtAccessoryRow r = w;
    ASSERT_EQ(dalGetLdtDataLock_first(&r, nullptr, 0, 0), 1) << t;
    EXPECT_STREQ(r.Marca, t);
    EXPECT_STREQ(r.Macchina, t);
    EXPECT_STREQ(r.Codice2, t);
    EXPECT_EQ(dalGetLdtDataLock_next(&r, 0), 0);
    // A key that differs from the stored text by one character finds nothing.
    const std::string other = "y" + std::string(t);
    for (size_t offset : {offsetof(LdtAccessoryRow, SerieProfilo1), offsetof(LdtAccessoryRow, Marca),
                          offsetof(LdtAccessoryRow, Codice2)}) {
      LdtAccessoryRow k = w;
      Set(reinterpret_cast<char*>(&k) + offset, 31, other.c_str());
      EXPECT_EQ(dalGetLdtDataLock_first(&k, nullptr, 0, 0), 0) << t;
    }
    // Through a list: the series and code match as written ("%" alone: every value).
    LdtAccessoryRow l = w;
    const std::string list = std::string(t) + "|" + t;
    EXPECT_EQ(dalGetLdtDataLock_first(&l, list.c_str(), 2, 0), 1) << t;
    dalGetLdtDataLock_next(&l, 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), before + static_cast<long long>(std::size(texts)));
  // Every reader, count and delete with the text in every text member and in the list: no row of
  // such keys (but where "%" is every machine or profile), and no change to the table.
  const long long stored = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  for (const char* t : texts) {
    LdtAccessoryRow w = Row();
    for (const auto& m : {offsetof(LdtAccessoryRow, SerieProfilo1), offsetof(LdtAccessoryRow, Marca)})
      for (int k = 0; k < (m == offsetof(LdtAccessoryRow, Marca) ? 6 : 8); ++k)
        Set(reinterpret_cast<char*>(&w) + m + 31 * k, 31, t);
    for (char* f : {w.Ldt, w.Ldt2, w.Ldt3, w.Ldt4, w.Quota, w.Quota2, w.Quota3, w.Quota4, w.Tabella, w.Tabella1,
                    w.Macchina, w.Descrizione, w.Gammista})
      Set(f, f == w.Gammista ? 14 : f == w.Macchina || f == w.Descrizione || f == w.Quota || f == w.Quota2 ||
                                            f == w.Quota3 || f == w.Quota4 ? 51 : 256, t);
    const std::string list = std::string(t) + "|" + t;
    for (const Reader& rd : kReaders) {
      for (int32_t mode : {0, 1, 2}) {
        LdtAccessoryRow r = w;
        const int32_t res = rd.first(&r, list.c_str(), mode, 1);
        if (std::strcmp(t, "%") != 0 && rd.code != 7) EXPECT_EQ(res, 0) << rd.name << " " << t;  // locks: stored above
        if (res == 1) rd.next(&r, 1);
      }
    }
    for (auto* count : {dalCountLdtDataFacDrain, dalCountLdtDataFacTfix, dalCountLdtDataFacUnitAnch})
      EXPECT_EQ(count(&w, 2, 1), 0) << t;
    EXPECT_EQ(dalDelLdtDataFacDrain(&w), 0) << t;
    EXPECT_EQ(dalDelLdtDataFacMlnAnch(&w), -1) << t;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), stored);
  // A machine pattern: "%" every machine, "M_" no machine named "MR".
  LdtAccessoryRow r = Row();
  Keys(r, 2, false);
  SET(r, Macchina, "M_");
  EXPECT_EQ(dalGetLdtDataHndl_first(&r, nullptr, 0, 0), 0);
  Keys(r, 2, false);
  SET(r, Macchina, "%");
  EXPECT_EQ(dalGetLdtDataHndl_first(&r, nullptr, 0, 0), 1);
  dalGetLdtDataHndl_next(&r, 1);
}

TEST_F(DbLdtReaders, MissingQueriesAndValuesThatDoNotConvert) {
  // A node type beyond 16 bits fails the handle reader before any member is written.
  Exec("UPDATE LdtAccessori SET TipoNodo = 40000 WHERE PkId = 5020");
  Guarded g;
  Keys(g.row, 2, false);
  const LdtAccessoryRow keys = g.row;
  EXPECT_EQ(dalGetLdtDataHndl_first(&g.row, nullptr, 0, 0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalGetLdtDataHndl_first"), std::string::npos);
  EXPECT_EQ(std::memcmp(&g.row, &keys, sizeof keys), 0);
  // The hinge reader takes it as the 32-bit value it is.
  Exec("UPDATE LdtAccessori SET TipoNodo = 40000 WHERE PkId = 5060");
  LdtAccessoryRow h = Row();
  Keys(h, 6, false);
  ASSERT_EQ(dalGetLdtDataHinge_first(&h, nullptr, 0, 0), 1);
  EXPECT_EQ(h.TipoNodo, 40000);
  dalGetLdtDataHinge_next(&h, 1);
  // A null record is refused without a report.
  const size_t boxes = env->BoxCount();
  EXPECT_EQ(dalGetLdtFitDataCj_first(nullptr, 0, 0), -1);
  EXPECT_EQ(env->BoxCount(), boxes);
}

TEST_F(DbLdtReaders, DataReadersGoThroughTheCacheFittingReadersNever) {
  env->Set("System", "QVPDAL_CACHE", "YES");
  ASSERT_EQ(dalEnableRecordsetCache(), 0);
  auto count = [](auto first, auto next, int32_t code) {
    LdtAccessoryRow r = Row();
    Keys(r, code, false);
    int n = 0;
    for (int32_t res = first(&r); res == 1; res = next(&r, 0)) ++n;
    return n;
  };
  auto data = [](LdtAccessoryRow* r) { return dalGetLdtDataFacPreFix_first(r, 1, 0); };
  auto fitting = [](LdtAccessoryRow* r) { return dalGetLdtFitDataFacPreFix_first(r, 1, 0); };
  EXPECT_EQ(count(data, dalGetLdtDataFacPreFix_next, 101), 2);
  EXPECT_EQ(count(fitting, dalGetLdtFitDataFacPreFix_next, 101), 2);
  Exec("DELETE FROM LdtAccessori WHERE PkId = 6012");  // another program's change
  EXPECT_EQ(count(data, dalGetLdtDataFacPreFix_next, 101), 2);  // the rows saved by the cache
  EXPECT_EQ(count(fitting, dalGetLdtFitDataFacPreFix_next, 101), 1);
  // The library's own change drops the saved rows.
  LdtAccessoryRow w = Row();
  SET(w, SerieProfilo1, "NEW");
  SET(w, Ldt, "NEWL");
  SET(w, Macchina, "MR");
  ASSERT_EQ(dalSetLdtDataFacPreFix(&w, 0), 1);
  EXPECT_EQ(count(data, dalGetLdtDataFacPreFix_next, 101), 1);
}

TEST_F(DbLdtReaders, FacadeCountsAndDeletesChangeExactlyTheirRows) {
  struct Kind {
    const char* name;
    int32_t code;
    int32_t (*count)(const LdtAccessoryRow*, int32_t, uint8_t);
    int32_t (*del)(const LdtAccessoryRow*);
    bool missingIsError;  // deleting a row that is not stored: -1 (else 0)
  };
  const Kind kinds[] = {
      {"FacDrain", 105, dalCountLdtDataFacDrain, dalDelLdtDataFacDrain, false},
      {"FacDrnSht", 102, dalCountLdtDataFacDrnSht, dalDelLdtDataFacDrnSht, true},
      {"FacMlnAnch", 100, dalCountLdtDataFacMlnAnch, dalDelLdtDataFacMlnAnch, true},
      {"FacOthersForUnit", 107, dalCountLdtDataFacOthersForUnit, dalDelLdtDataFacOthersForUnit, true},
      {"FacPreFix", 101, dalCountLdtDataFacPreFix, dalDelLdtDataFacPreFix, true},
      {"FacTfix", 103, dalCountLdtDataFacTfix, dalDelLdtDataFacTfix, false},
      {"FacUnitAnch", 106, dalCountLdtDataFacUnitAnch, dalDelLdtDataFacUnitAnch, true},
  };
  env->Set("System", "QVPDAL_CACHE", "YES");
  ASSERT_EQ(dalEnableRecordsetCache(), 0);
  const long long total = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  long long removed = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const int32_t user = UserKey(k.code);
    LdtAccessoryRow stored = Stored(k.code, user);
    EXPECT_EQ(k.count(&stored, 0, 0), 1);  // the user row
    LdtAccessoryRow copy = Stored(k.code, user + 1);
    EXPECT_EQ(k.count(&copy, 0, 0), 0);
    EXPECT_EQ(k.count(&copy, 1, 0), 2);  // every row of the copies' profile
    EXPECT_EQ(k.count(&copy, 2, 1), 2);
    // The user row goes with its two copies; nothing else.
    EXPECT_EQ(k.del(&stored), 2) << env->LastBox();
    removed += 3;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), total - removed);
    EXPECT_EQ(Scalar(("SELECT COUNT(*) FROM LdtAccessori WHERE TipoLav = " + std::to_string(k.code)).c_str()), 0);
    EXPECT_EQ(k.count(&stored, 2, 1), 0);  // not the count saved before the delete
    EXPECT_EQ(k.del(&stored), k.missingIsError ? -1 : 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), total - removed);
  }
}

}  // namespace
}  // namespace qvpdal::test
