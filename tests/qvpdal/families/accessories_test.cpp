// The accessory catalogue on the rows of samples/dal/families/accessories.sql.
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/families/accessories.h"
#include "libs/qvpdal/families/accessory_categories.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Checks the accessory calls of the data layer against a sample database, pinning down their
// return codes, the fields they write and the bytes they leave alone. The usual pattern is to fill
// a record with a known byte, walk a list with its _first and _next calls while the answer is 1,
// then compare rows and untouched bytes. In such a walk 0 means no further row and -1 a failure,
// though some lookups also answer -1 for a key that does not exist. Open lists live in slots that
// several calls can share, so one call can end or redirect another's walk. The first test needs no
// database: it feeds rows held in memory straight into the column reader.
constexpr unsigned char kGuard = 0x5A;

// A caller's record between guard bytes, itself filled with guard bytes.
template <typename T>
struct Guarded {
  unsigned char before[32];
  T row;
  unsigned char after[32];
  // One memset covers both guards, the row and any padding, so a byte that no longer equals kGuard
  // was written by the call under test. It overwrites the whole object, so T has to be plain data
  // without members that manage memory.
  Guarded() { std::memset(this, kGuard, sizeof *this); }
  // A single index serves both arrays because they have the same length. Writes up to 32 bytes
  // before or after the row are noticed, provided they store something other than 0x5A.
  bool GuardsIntact() const {
    for (size_t n = 0; n < sizeof before; ++n)
      if (before[n] != kGuard || after[n] != kGuard) return false;
    return true;
  }
  // The offset counts from the start of the row, not of the Guarded object, and offset plus size
  // must stay within sizeof(T). Raw positions are used so that padding between fields, which has
  // no name, can be checked as well.
  bool Untouched(size_t offset, size_t size) const {
    const auto* p = reinterpret_cast<const unsigned char*>(&row) + offset;
    for (size_t n = 0; n < size; ++n)
      if (p[n] != kGuard) return false;
    return true;
  }
};

using DbAccessories = DbTest;

// The column conversions of the catalogue on a row held in memory: NULL and non-NULL values.
TEST(AccessoryColumns, ConvertAsTheirFlagsSay) {
  using namespace desc;
  struct Out {
    int32_t saleUnit, abs, negated, fixed, nullValue;
    int16_t shortValue;
    char zero[8], empty[8];
  };
  // Eight fields are filled from seven result columns: the kFixed entry has no column name and
  // takes its 12 from the table itself. The last argument of DAL_CIV is the value used for NULL,
  // or the constant.
  constexpr Col cols[] = {DAL_CIV(Out, saleUnit, 0, "U", kSaleUnit | kNullIsValue, 1), DAL_CI(Out, abs, 0, "A", kAbs),
                          DAL_CI(Out, negated, 0, "N", kNegate), DAL_CIV(Out, fixed, 0, nullptr, kFixed, 12),
                          DAL_CIV(Out, nullValue, 0, "V", kNullIsValue, 9000), DAL_CS(Out, shortValue, 0, "S", 0),
                          DAL_CT(Out, zero, 0, "Z", kNullIsZero), DAL_CT(Out, empty, 0, "E", 0)};
  const Descriptor d{.name = "test", .columns = cols};
  // The values stand in the order U, A, N, V, S, Z, E given to SetNames below. For a sale unit, a
  // whole number is kept (3 gives 3), a fraction becomes negated hundredths (2.75 gives -275) and
  // NULL gives 1. 0.29 gives -28 because 0.29 * 100 is slightly below 29 in binary floating point
  // and is cut, not rounded.
  const struct {
    std::vector<Value> row;
    int32_t saleUnit, abs, negated, nullValue;
    int16_t shortValue;
    const char* zero;
  } cases[] = {
      {{Value::Real(2.75), Value::Int(-1), Value::Int(1), Value::Int(5), Value::Int(-5), Value::Text("0"), Value::Text("x")},
       -275, 1, -1, 5, -5, "0"},
      {{Value::Real(3), Value::Int(2), Value::Int(-4), Value::Null(), Value::Int(32767), Value::Null(), Value::Null()},
       3, 2, 4, 9000, 32767, "0"},
      {{Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Int(0), Value::Text("Q"), Value::Null()},
       1, 0, 0, 9000, 0, "Q"},
      {{Value::Real(0.29), Value::Int(0), Value::Int(0), Value::Int(0), Value::Int(0), Value::Null(), Value::Null()},
       -28, 0, 0, 0, 0, "0"},
  };
  for (const auto& c : cases) {
    auto rows = std::make_shared<RowSet>();
    rows->SetNames({"U", "A", "N", "V", "S", "Z", "E"});
    rows->rows.push_back(c.row);
    Recordset rs(rows);
    Out out;
    // The pattern makes a field that was skipped visible: an int32_t left alone reads 0x5A5A5A5A,
    // which matches none of the expected values.
    std::memset(&out, 0x5A, sizeof out);
    Out* p = &out;
    // The reader gets the address of each argument variable, so the entry points at p, which in
    // turn points at the record. Passing p itself would make the reader take the record's first
    // bytes for a pointer.
    const void* args[] = {&p};
    EXPECT_EQ(ReadColumns(d, rs, args), 1);
    EXPECT_EQ(out.saleUnit, c.saleUnit);
    EXPECT_EQ(out.abs, c.abs);
    EXPECT_EQ(out.negated, c.negated);
    EXPECT_EQ(out.fixed, 12);
    EXPECT_EQ(out.nullValue, c.nullValue);
    EXPECT_EQ(out.shortValue, c.shortValue);
    EXPECT_STREQ(out.zero, c.zero);
    // Index 6 is column E. Without kNullIsZero a NULL text becomes an empty string, whereas the
    // same NULL in column Z becomes "0".
    EXPECT_STREQ(out.empty, c.row[6].IsNull() ? "" : "x");
  }
  // Beyond the field: the row fails before anything is written.
  for (const std::vector<Value>& bad : {std::vector<Value>{Value::Real(1e12), Value::Int(0), Value::Int(0), Value::Int(0), Value::Int(0), Value::Null(), Value::Null()},
                                        std::vector<Value>{Value::Real(1), Value::Int(0), Value::Int(0), Value::Int(0), Value::Int(40000), Value::Null(), Value::Null()}}) {
    auto rows = std::make_shared<RowSet>();
    rows->SetNames({"U", "A", "N", "V", "S", "Z", "E"});
    rows->rows.push_back(bad);
    Recordset rs(rows);
    Out out;
    std::memset(&out, 0x5A, sizeof out);
    Out* p = &out;
    const void* args[] = {&p};
    // The first row fails on 1e12, too large for an int32_t, and the second on 40000, above the
    // 32767 an int16_t can hold.
    EXPECT_THROW(ReadColumns(d, rs, args), DalError);
    // The fixed column needs no data and stands before shortValue in the table. If fields were
    // stored as they are converted, the second row would already have put 12 here.
    EXPECT_EQ(out.fixed, 0x5A5A5A5A);
  }
}

TEST_F(DbAccessories, ListsDeliverTheFullRowAndLeaveTheRestAlone) {
  Guarded<AccessoryRow> g;
  ASSERT_EQ(dalAccall_first(&g.row, "ALFA"), 1) << env->LastBox();
  // A reference into the guarded record, so the checks after each dalAccall_next read the row just
  // delivered, not a copy of the first one.
  const AccessoryRow& r = g.row;
  EXPECT_STREQ(r.Marca, "ALFA");
  EXPECT_STREQ(r.Serie, "S1");
  EXPECT_STREQ(r.Codice, "A100");
  EXPECT_STREQ(r.Categoria, "FERR");
  EXPECT_STREQ(r.Descrizione, "Maniglia");
  EXPECT_EQ(r.UnVend, -275);  // 2.75: hundredths, sign inverted
  EXPECT_EQ(r.FlagTratt, 1);  // a yes of -1 as 1
  EXPECT_STREQ(r.GruppoStampa, "G1");
  EXPECT_EQ(r.UnMis, 1);
  EXPECT_STREQ(r.Filtro, "F1");
  EXPECT_STREQ(r.DescrFiltro, "FLT_ONE");
  EXPECT_EQ(r.Sostituisci, 1);
  EXPECT_EQ(r.TempoMontaggio, 1.5);
  EXPECT_EQ(r.TempoLavorazione, 2.5);
  EXPECT_EQ(r.virtual_, -1);  // as stored
  // The gaps between the fields are never written.
  for (auto [offset, size] : {std::pair<size_t, size_t>{223, 1}, {263, 1}, {406, 2}, {412, 4}})
    EXPECT_TRUE(g.Untouched(offset, size)) << offset;
  ASSERT_EQ(dalAccall_next(&g.row, 0), 1);
  EXPECT_STREQ(r.Codice, "A200");
  EXPECT_EQ(r.UnVend, 1);  // NULL
  ASSERT_EQ(dalAccall_next(&g.row, 0), 1);
  EXPECT_EQ(r.UnVend, -28);  // 0.29 truncated, not rounded
  EXPECT_EQ(dalAccall_next(&g.row, 0), 0);
  // The 0 before this ended the list and released it. Asking once more is therefore an error,
  // answered with -1 and a box naming the function, and not another 0.
  EXPECT_EQ(dalAccall_next(&g.row, 0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalAccall_next\nError: 0x80004003"), std::string::npos);
  EXPECT_TRUE(g.GuardsIntact());

  // The lists by unit of measure (the thirteen columns: the times stay as they were).
  struct List {
    const char* name;
    int32_t (*first)(AccessoryRow*, const char*);
    int32_t (*next)(AccessoryRow*, int32_t);
    std::vector<std::string> codes;
    int32_t unit;  // -1: as stored
    bool times, filter;
  };
  // Each list is expected to deliver one unit of measure. The codes are compared in sequence, so
  // the sort order of the queries is part of what is checked. The last flag is false for glass and
  // panel, whose rows leave Filtro unwritten.
  const List lists[] = {
      {"gask", dalAccgask_first, dalAccgask_next, {"A200"}, 4, false, true},
      {"ml", dalAccml_first, dalAccml_next, {"A300"}, 2, false, true},
      {"mq", dalAccmq_first, dalAccmq_next, {"B100"}, 3, false, true},
      {"piece", dalAccpiece_first, dalAccpiece_next, {"Q_1", "A100"}, 1, false, true},  // "A%B" sorts before "ALFA"
      {"glass", dalAccglass_first, dalAccglass_next, {"A100"}, 11, false, false},
      {"panel", dalAccpan_first, dalAccpan_next, {"A200"}, 12, false, false},
      {"profile", dalAccprof_first, dalAccprof_next, {"A300"}, 10, false, true},
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.name);
    // Made anew for each list, so that bytes written by one list cannot hide or fake a write by
    // the next.
    Guarded<AccessoryRow> a;
    std::vector<std::string> codes;
    // A brand of exactly "%" asks for all brands, which is why the piece list returns Q_1 of brand
    // "A%B" along with A100 of "ALFA".
    for (int32_t res = l.first(&a.row, "%"); res == 1; res = l.next(&a.row, 0)) {
      codes.emplace_back(a.row.Codice);
      EXPECT_EQ(a.row.UnMis, l.unit);
      EXPECT_TRUE(a.Untouched(offsetof(AccessoryRow, TempoMontaggio), 16));
      if (!l.filter) EXPECT_TRUE(a.Untouched(offsetof(AccessoryRow, Filtro), sizeof a.row.Filtro));
    }
    EXPECT_EQ(codes, l.codes);
    EXPECT_TRUE(a.GuardsIntact());
  }
  // A brand is matched as written: "A%B" is that brand alone.
  AccessoryRow q;
  ASSERT_EQ(dalAccpiece_first(&q, "A%B"), 1);
  EXPECT_STREQ(q.Serie, "S'1");
  EXPECT_EQ(dalAccpiece_next(&q, 0), 0);
}

TEST_F(DbAccessories, CategoryListsAreBoundAndAnythingElseIsRefused) {
  AccessoryRow r;
  std::vector<std::string> codes;
  // Codes may come bare or in single quotes, with blanks around them; this text yields FERR and
  // VITI. The result holds the accessories of both categories.
  for (int32_t res = dalAccallCatSpec_first(&r, " FERR, 'VITI' "); res == 1; res = dalAccallCatSpec_next(&r, 0))
    codes.emplace_back(r.Codice);
  EXPECT_EQ(codes, (std::vector<std::string>{"A100", "A300", "B100"}));
  // An empty category list is accepted and matches nothing: the answer is 0, not the -1 given for
  // malformed text.
  EXPECT_EQ(dalAccallCatSpec_first(&r, ""), 0);
  const long long before = Scalar("SELECT COUNT(*) FROM Accessori");
  // The texts cover a quote followed by more SQL, a second statement, a doubled quote inside a
  // code, an empty last entry and a double quote. Each must be turned down with -1 and exactly one
  // box, and the row count afterwards shows that nothing was deleted.
  for (const char* bad : {"'FERR') OR (1 = 1", "FERR; DELETE FROM Accessori", "'V''X'", "FERR,", "A\"B"}) {
    const size_t boxes = env->BoxCount();
    EXPECT_EQ(dalAccallCatSpec_first(&r, bad), -1) << bad;
    EXPECT_EQ(env->BoxCount(), boxes + 1) << bad;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Accessori"), before);
  EXPECT_EQ(CategoryCodes("A,'B' , C"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(DbAccessories, IdsBrandsSeriesAndClasses) {
  int32_t id = 77;
  EXPECT_EQ(IdAccessorio("ALFA", "S1", "A300", &id), 1);
  EXPECT_EQ(id, 3);
  id = 77;
  // An unknown accessory gives -1 here, not 0, and leaves the caller's id as it was; the 77 set
  // just before proves that nothing was stored.
  EXPECT_EQ(IdAccessorio("ALFA", "S1", "NONE", &id), -1);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(IdAccessorio("A%B", "S'1", "Q_1", &id), 1);
  EXPECT_EQ(id, 5);

  int32_t level = 0;
  char cls[31] = "x";
  EXPECT_EQ(dalGetAccLevelId("ALFA", "S1", "A100", &level, cls), 1);
  EXPECT_EQ(level, 4);
  EXPECT_STREQ(cls, "CL1");
  const size_t boxes = env->BoxCount();
  // A null key is answered with -1 but without a box, so callers learn of it from the return code
  // alone.
  EXPECT_EQ(dalGetAccLevelId("ALFA", nullptr, "A100", &level, cls), -1);
  EXPECT_EQ(env->BoxCount(), boxes);

  // Collects a list that delivers one text per row. It expects a first call taking just the
  // buffer, so the series list, which also needs a brand, is passed in wrapped in a lambda that
  // supplies "ALFA".
  auto walk = [](auto first, auto next) {
    std::vector<std::string> out;
    char text[64];
    for (int32_t res = first(text); res == 1; res = next(text, 0)) out.emplace_back(text);
    return out;
  };
  EXPECT_EQ(walk(dalGetAccMarca_first, dalGetAccMarca_next), (std::vector<std::string>{"ALFA", "BETA", "GAMMA"}));
  EXPECT_EQ(walk([](char* t) { return dalGetAccSerie_first("ALFA", t); }, dalGetAccSerie_next),
            (std::vector<std::string>{"S1", "S2"}));

  Guarded<AccessoryRow> g;
  std::vector<std::string> codes;
  for (int32_t res = dalGetAccMs_first("ALFA", "S1", 0, &g.row); res == 1; res = dalGetAccMs_next(&g.row, 0)) {
    codes.emplace_back(g.row.Codice);
    EXPECT_TRUE(g.Untouched(offsetof(AccessoryRow, Sostituisci), 4));  // not among its eleven
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"A100", "A200", "A300"}));
  EXPECT_EQ(dalGetAccMs_first("BETA", "ZZ", 0, &g.row), 0);  // no such pair

  int32_t uses = 9;
  EXPECT_EQ(dalGetAccUsaUnVend("ALFA", "S1", "A100", &uses), 1);
  EXPECT_EQ(uses, 1);
  int32_t lv = 0, maxLevel = 0;
  ASSERT_EQ(dalGetClasseUsoAccessori_first(cls, &lv, &maxLevel), 1);
  EXPECT_STREQ(cls, "CL1");
  EXPECT_EQ(maxLevel, 5);
  ASSERT_EQ(dalGetClasseUsoAccessori_next(cls, &lv, &maxLevel, 0), 1);
  EXPECT_EQ(lv, 2);
  // The last argument is 1 here instead of the 0 used to continue, and the expected answer is 0,
  // the same as at the end of a list.
  EXPECT_EQ(dalGetClasseUsoAccessori_next(cls, &lv, &maxLevel, 1), 0);

  // The substitution flag shares the slot of the full list: it ends that walk.
  AccessoryRow r;
  ASSERT_EQ(dalAccall_first(&r, "ALFA"), 1);
  int32_t flag = 5;
  EXPECT_EQ(dalGetFlagSostituisci(&flag, "ALFA", "S1", "A100"), 1);
  EXPECT_EQ(flag, -1);
  // The output pointer may be null, at least when the accessory does not exist; the answer is then
  // simply 0.
  EXPECT_EQ(dalGetFlagSostituisci(nullptr, "ALFA", "S1", "NONE"), 0);
  // The walk opened by dalAccall_first had more rows to give, but the two flag lookups in between
  // took over its slot. Code that walks the full list must not ask for the substitution flag
  // inside the loop.
  EXPECT_EQ(dalAccall_next(&r, 0), -1);
}

TEST_F(DbAccessories, ColoursCostsVariablesAndInformation) {
  Guarded<AccessoryColourRow> c;
  ASSERT_EQ(dalAcccol_first("ALFA", "S1", "A100", &c.row), 1);
  EXPECT_STREQ(c.row.TrattSup, "RAL");
  EXPECT_STREQ(c.row.CodiceAccTrattato, "A100R");
  EXPECT_STREQ(c.row.Colore, "ROSSO");
  EXPECT_STREQ(c.row.CodiceAccCol, "A100RR");
  EXPECT_STREQ(c.row.Descr, "Rosso");
  EXPECT_EQ(c.row.DefTratt, -1);
  EXPECT_EQ(c.row.DefCol, 0);
  ASSERT_EQ(dalAcccol_next(&c.row, 0), 1);
  EXPECT_EQ(c.row.DefCol, -1);
  EXPECT_EQ(dalAcccol_next(&c.row, 0), 0);
  EXPECT_TRUE(c.GuardsIntact());

  double cost = -1;
  EXPECT_EQ(dalAccraw("ALFA", "S1", "A100", &cost), 1);
  EXPECT_EQ(cost, 12.5);
  // A stored NULL counts as a row found: the answer is 1 and the cost 0.0. A missing accessory
  // answers 0 and leaves the variable untouched, so only the return code separates "no cost" from
  // "no accessory".
  EXPECT_EQ(dalAccraw("ALFA", "S1", "A200", &cost), 1);
  EXPECT_EQ(cost, 0.0);  // NULL
  cost = -1;
  EXPECT_EQ(dalAccraw("ALFA", "S1", "NONE", &cost), 0);
  EXPECT_EQ(cost, -1);

  // Standard variables: the writer stores what the readers then give.
  Guarded<StandardVariableRow> v;
  ASSERT_EQ(dalGet_Var_first("%", 1, &v.row), 1);
  EXPECT_STREQ(v.row.nome, "LARG");
  EXPECT_STREQ(v.row.descrizione, "Larghezza");
  EXPECT_EQ(v.row.nozero, 1);
  EXPECT_STREQ(v.row.valore, "100");
  EXPECT_EQ(v.row.predefinito, 1);
  EXPECT_STREQ(v.row.variabile_standard_eq, "L");
  ASSERT_EQ(dalGet_Var_next(&v.row, 0), 1);
  EXPECT_STREQ(v.row.nome, "ALT");
  EXPECT_EQ(v.row.noedit, 1);
  EXPECT_EQ(dalGet_Var_next(&v.row, 0), 0);
  // A text of 255 characters has to survive the write and the read back without being cut.
  const std::string eq(255, 'e');
  EXPECT_EQ(dalUpdVar(2, eq.c_str()), 1);
  // An update that matches no variable is not an error; it answers 0, against 1 for a variable
  // that was changed.
  EXPECT_EQ(dalUpdVar(99, "X"), 0);
  Guarded<StandardVariableRow> e;
  ASSERT_EQ(dalGet_VarEq_first("ALT", &e.row), 1);
  EXPECT_EQ(std::string(e.row.variabile_standard_eq), eq);
  // This reader fills just the equivalent name. The bytes before that field must keep the guard
  // pattern, so the other fields of the row are not usable after it.
  EXPECT_TRUE(e.Untouched(0, offsetof(StandardVariableRow, variabile_standard_eq)));
  // The two readers share their slot: the equivalents go on with a walk of the variables.
  ASSERT_EQ(dalGet_VarEq_first("%", &e.row), 1);
  EXPECT_STREQ(e.row.variabile_standard_eq, "L");
  // Replaces the open list of equivalents with the variables of group 1 and stands on LARG. The
  // next dalGet_VarEq_next therefore moves to ALT, the second row of this new list, and then meets
  // its end.
  ASSERT_EQ(dalGet_Var_first("%", 1, &v.row), 1);
  ASSERT_EQ(dalGet_VarEq_next(&e.row, 0), 1);
  EXPECT_EQ(std::string(e.row.variabile_standard_eq), eq);  // ALT, the second of group 1
  EXPECT_EQ(dalGet_VarEq_next(&e.row, 0), 0);
  // Only a lone "%" means every name. Within a longer text it is an ordinary character, so "LARG%"
  // does not find LARG.
  EXPECT_EQ(dalGet_Var_first("LARG%", 1, &v.row), 0);  // names match as written

  char treated[31] = "";
  EXPECT_EQ(dalGet_fst("ALFA", "S1", "A100", "ANOD", treated, 0), 1);
  EXPECT_STREQ(treated, "A100A");
  AccessoryTreatedCodes codes;
  EXPECT_EQ(dalGet_fstc("ALFA", "S1", "A100", "RAL", "ROSSO", &codes), 1);
  EXPECT_STREQ(codes.code, "A100R");
  EXPECT_STREQ(codes.CodiceAccCol, "A100RR");
  EXPECT_EQ(dalGet_fstc("ALFA", "S1", "A100", "RAL", "NERO", &codes), 0);

  char other[31];
  std::vector<std::string> classes;
  for (int32_t res = dalListaAccAltreClassi_first("ALFA", "S1", "A100", other); res == 1;
       res = dalListaAccAltreClassi_next(other, 0))
    classes.emplace_back(other);
  EXPECT_EQ(classes, (std::vector<std::string>{"CLX", "CLY"}));
  const size_t boxes = env->BoxCount();
  // An accessory that does not exist gives -1 without a box, so -1 from this list does not by
  // itself mean that the database failed.
  EXPECT_EQ(dalListaAccAltreClassi_first("ALFA", "S1", "NONE", other), -1);
  EXPECT_EQ(env->BoxCount(), boxes);

  EXPECT_EQ(dalSostituisciAccessorio("BETA", "B1", "B100"), 1);
  EXPECT_EQ(dalSostituisciAccessorio("ALFA", "S1", "A200"), 0);
  // The answer 0 covers both an accessory that exists but is not to be substituted, such as A200,
  // and one that does not exist.
  EXPECT_EQ(dalSostituisciAccessorio("ALFA", "S1", "NONE"), 0);

  Guarded<AccessoryRow> info;
  ASSERT_EQ(dalTrovaAccInfo("ALFA", "S1", "A300", &info.row), 1);
  EXPECT_STREQ(info.row.Descrizione, "Profilo di rinforzo");
  EXPECT_EQ(info.row.UnVend, -28);
  EXPECT_EQ(info.row.FlagTratt, 2);
  EXPECT_TRUE(info.Untouched(offsetof(AccessoryRow, TempoMontaggio), 16));
  Guarded<AccessoryRow> non;
  ASSERT_EQ(dalTrovaNonAccInfo("S1", "P1", &non.row), 1);
  EXPECT_STREQ(non.row.Marca, "");
  EXPECT_STREQ(non.row.Categoria, "");
  EXPECT_EQ(non.row.UnVend, 1);
  EXPECT_EQ(non.row.FlagTratt, 0);
  EXPECT_EQ(non.row.UnMis, 10);
  EXPECT_STREQ(non.row.Filtro, "F3");
  EXPECT_TRUE(non.Untouched(offsetof(AccessoryRow, virtual_), 4));
  ASSERT_EQ(dalTrovaNonAccInfo("PN", "PN1", &non.row), 1);
  EXPECT_EQ(non.row.UnMis, 12);
}

TEST_F(DbAccessories, FiltersAreTranslatedAndLookedUpPerItem) {
  const fs::path msg = env->root / "qv_gui.msg";
  {
    // The inner block closes the stream, and so flushes the file, before LoadStrings reads it. In
    // a line the first word is the key and the rest its text; the file receives a backslash and a
    // "t", which the translator turns into a real tab. Binary mode keeps the line ends exactly as
    // written.
    std::ofstream f(msg, std::ios::binary);
    f << "FLT_ONE Filtro uno\r\nFLT_THREE Filtro\\ttre\r\n";
  }
  // With a translator installed, the filter calls replace a stored key such as FLT_ONE by its
  // text. Without one the key comes through as stored, which is what the full list test expects of
  // DescrFiltro.
  FilterTexts() = std::make_unique<MTranslator>(msg.string());
  ASSERT_EQ(FilterTexts()->LoadStrings(), 1);

  EXPECT_EQ(dalFiltriApplicati(0), 1);
  EXPECT_EQ(dalFiltriApplicati(2), 1);
  EXPECT_EQ(dalFiltriApplicati(3), -1);
  char descr[101] = "?";
  int32_t group = -1;
  EXPECT_EQ(dalGetDescrFiltro("F1", descr, &group), 1);
  EXPECT_STREQ(descr, "Filtro uno");
  EXPECT_EQ(group, 7);
  // An empty code is answered with 0 and also clears both outputs, so the text and group of the
  // previous lookup do not linger.
  EXPECT_EQ(dalGetDescrFiltro("", descr, &group), 0);
  EXPECT_STREQ(descr, "");
  EXPECT_EQ(group, 0);
  char code[37];
  std::vector<std::string> seen;
  for (int32_t res = dalGetFiltroPerTipo_first(7, code, descr); res == 1; res = dalGetFiltroPerTipo_next(code, descr, 0))
    seen.push_back(std::string(code) + "=" + descr);
  EXPECT_EQ(seen, (std::vector<std::string>{"F1=Filtro uno", "F2=Filtro due"}));
  char description[64], groupText[8];
  EXPECT_EQ(FiltroDaId("F3", description, sizeof description, groupText, sizeof groupText), 1);
  EXPECT_STREQ(description, "Filtro\ttre");
  EXPECT_STREQ(groupText, "8");
  EXPECT_EQ(FiltroDaId("F9", description, sizeof description, groupText, sizeof groupText), 0);

  FilterLookupItem items[4];
  // The pattern lets the last check see that entries without a result were passed over, since
  // their Filtro still starts with the guard byte.
  std::memset(items, kGuard, sizeof items);
  auto key = [](char* f, size_t size, const char* t) { snprintf(f, size, "%s", t); };
  items[0].kind = 1;
  key(items[0].key1, 31, "ALFA"), key(items[0].key2, 31, "S1"), key(items[0].key3, 34, "A100");
  // An item of this kind leaves key1 empty and is found by its other two keys, the same pair "S1"
  // and "P1" that dalTrovaNonAccInfo takes.
  items[1].kind = 10;
  key(items[1].key1, 31, ""), key(items[1].key2, 31, "S1"), key(items[1].key3, 34, "P1");
  items[2].kind = 2;
  key(items[2].key1, 31, "ALFA"), key(items[2].key2, 31, "S1"), key(items[2].key3, 34, "A200");  // no filter
  items[3].kind = 7;  // no kind of item
  key(items[3].key1, 31, ""), key(items[3].key2, 31, ""), key(items[3].key3, 34, "?");
  const size_t boxes = env->BoxCount();
  // The answer is the number of items that received a filter: entries 0 and 1. An accessory
  // without a filter and an unknown kind are skipped without a box and do not stop the batch.
  EXPECT_EQ(dalTrovaFiltroPerCodice(items, 4), 2);
  EXPECT_EQ(env->BoxCount(), boxes);
  EXPECT_EQ(items[0].TipoFiltro, 3);
  EXPECT_STREQ(items[0].Filtro, "F1");
  EXPECT_STREQ(items[0].DescrFiltro, "Filtro uno");
  EXPECT_STREQ(items[1].DescrFiltro, "Filtro\ttre");
  EXPECT_EQ(items[1].TipoFiltro, 2);
  for (int i : {2, 3}) EXPECT_EQ(static_cast<unsigned char>(items[i].Filtro[0]), kGuard) << i;
  // The translator is held outside the test and would otherwise stay installed, changing the
  // descriptions that later tests expect untranslated.
  FilterTexts().reset();
}

TEST_F(DbAccessories, LinkedAccessoriesTheirRulesAndDefaults) {
  // Counts the linked accessories, so a positive answer can exceed 1. It separates an accessory
  // without links (0) from one that does not exist (-1). The walk below delivers the same two
  // rows.
  EXPECT_EQ(dalHaAccCollegati("ALFA", "S1", "A100"), 2);
  EXPECT_EQ(dalHaAccCollegati("ALFA", "S1", "A200"), 0);
  EXPECT_EQ(dalHaAccCollegati("ALFA", "S1", "NONE"), -1);
  Guarded<AccessoryRuleRow> g;
  int32_t parent = -7;
  ASSERT_EQ(dalListaAccCollegati_first("ALFA", "S1", "A100", &g.row, &parent), 1) << env->LastBox();
  const AccessoryRuleRow& r = g.row;
  EXPECT_EQ(r.Tipo, 2);
  EXPECT_STREQ(r.Codice, "B100");
  EXPECT_STREQ(r.ItemDescr, "Vite di fissaggio");
  EXPECT_STREQ(r.Classe, "CLV");
  EXPECT_EQ(r.UnVend, 4);
  EXPECT_EQ(r.NeedColor, -1);  // negated
  EXPECT_EQ(r.Opzionale, 1);   // absolute value
  EXPECT_STREQ(r.FormulaR, "R+1");
  EXPECT_EQ(r.CorrMqH, 2.5);
  EXPECT_EQ(r.AngoloSX, 13500);
  EXPECT_EQ(r.Step, 600.5);
  EXPECT_EQ(r.NumMax, 9);
  EXPECT_EQ(r.LimSupRange2, 40.5);
  EXPECT_STREQ(r.FormulaDist, "D/3");
  EXPECT_EQ(r.DimRifDist, 5);
  EXPECT_EQ(parent, 1);
  for (auto [offset, size] : {std::pair<size_t, size_t>{404, 4}, {420, 4}})
    EXPECT_TRUE(g.Untouched(offset, size)) << offset;
  // The parent output is optional and may be null. The row's fields are overwritten by the second
  // link, whose NULL columns take defaults: type 1, sale unit 1 and 9000 for both angles.
  ASSERT_EQ(dalListaAccCollegati_next(&g.row, nullptr, 0), 1);
  EXPECT_EQ(r.Tipo, 1);  // the defaults of NULL
  EXPECT_EQ(r.UnVend, 1);
  EXPECT_EQ(r.AngoloDX, 9000);
  EXPECT_EQ(r.AngoloSX, 9000);
  EXPECT_EQ(dalListaAccCollegati_next(&g.row, nullptr, 0), 0);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(DbAccessories, StockCodesByTheFinishFound) {
  int32_t id = -1;
  EXPECT_EQ(GetColorIdByCode("NERO", &id), 1);
  EXPECT_EQ(id, 2);
  // Unlike IdAccessorio, this lookup writes 0 to the id when the code is unknown. The stock code
  // lookups depend on the difference between this 0 and a failed lookup.
  EXPECT_EQ(GetTrattSupIdByCode("NONE", &id), 0);
  EXPECT_EQ(id, 0);
  struct Case {
    const char* treatment;
    const char* colour;
    int32_t result;
    const char* code;
  };
  // The pair of treatment and colour selects the stock code, and null counts the same as an empty
  // text. ANOD exists as a treatment but has no stock row, so the answer is 0. XX is no treatment
  // at all, gets id 0 and therefore ends at the untreated code.
  for (const Case& c : {Case{"", "", 1, "MAG-RAW"}, Case{"RAL", nullptr, 1, "MAG-T"}, Case{"RAL", "ROSSO", 1, "MAG-TC"},
                        Case{nullptr, "NERO", 1, "MAG-C"}, Case{"ANOD", "", 0, ""},
                        Case{"XX", "", 1, "MAG-RAW"}}) {  // a code of no treatment: id 0
    // Starting from "old" shows that a search without a match empties the buffer, instead of
    // leaving the code of an earlier call in it.
    char out[51] = "old";
    EXPECT_EQ(GetStockCodeFit("ALFA", "S1", "A100", c.treatment, c.colour, out), c.result) << c.code;
    EXPECT_STREQ(out, c.code);
  }
  char out[51];
  EXPECT_EQ(GetStockCodeGla("V1", "G1", "ANOD", out), 1);
  EXPECT_STREQ(out, "GLA-T");
  EXPECT_EQ(GetStockCodeGla("V1", "G1", "XX", out), 1);  // a code of no treatment: the plain glass
  EXPECT_STREQ(out, "GLA-RAW");
  EXPECT_EQ(GetStockCodePan("PN", "PN1", "RAL", out), 1);
  EXPECT_STREQ(out, "PAN-T");
  EXPECT_EQ(GetStockCodeProf("S1", "P1", "RAL", "ANOD", "", "", 6000, out), 1);
  EXPECT_STREQ(out, "PR-T");
  // A profile takes two treatments, then two colours, then a length. Both treatments alone lead to
  // PR-T, and both colours on top of them to PR-TC. When the second of each pair is missing, as in
  // the next call, the finish is ignored and PR-RAW results.
  EXPECT_EQ(GetStockCodeProf("S1", "P1", "RAL", "ANOD", "ROSSO", "NERO", 6000, out), 1);
  EXPECT_STREQ(out, "PR-TC");
  EXPECT_EQ(GetStockCodeProf("S1", "P1", "RAL", "", "ROSSO", "", 6000, out), 1);  // partners missing
  EXPECT_STREQ(out, "PR-RAW");
  // The length must match: 5999.5 is not taken for the 6000 that is stocked.
  EXPECT_EQ(GetStockCodeProf("S1", "P1", "", "", "", "", 5999.5, out), 0);

  char treatment[21], code[31];
  std::vector<std::string> rows;
  for (int32_t res = dalSorbel400_first("ALFA", "S1", "A100", treatment, 0, code, 0); res == 1;
       res = dalSorbel400_next(treatment, 0, code, 0, 0))
    rows.push_back(std::string(treatment) + "/" + code);
  EXPECT_EQ(rows, (std::vector<std::string>{"ANOD/A100A", "RAL/A100R"}));
  // A treatment lookup that fails gives no stock code (not the code of the untreated finish).
  Exec("DROP TABLE TrattamentiSup");
  char failed[51] = "old";
  // With the table gone the treatment id is unknown, not 0. Going on with 0 would return MAG-RAW,
  // a valid code for the wrong finish, so the call answers -1 and leaves the buffer alone.
  EXPECT_EQ(GetStockCodeFit("ALFA", "S1", "A100", "RAL", "", failed), -1);
  EXPECT_EQ(GetStockCodeGla("V1", "G1", "ANOD", failed), -1);
  EXPECT_STREQ(failed, "old");
}

TEST_F(DbAccessories, ColoursAndTreatments) {
  Guarded<ColourNameRow> n;
  ASSERT_EQ(dalColnames_first(&n.row), 1);
  EXPECT_STREQ(n.row.Codice, "NERO");
  EXPECT_EQ(n.row.Tipo, -5);
  ASSERT_EQ(dalColnames_next(&n.row, 0), 1);
  EXPECT_STREQ(n.row.Descr, "Rosso");
  EXPECT_EQ(n.row.Tipo, 1);
  EXPECT_EQ(dalColnames_next(&n.row, 0), 0);
  EXPECT_TRUE(n.GuardsIntact());
  ColourTypeRow t;
  ASSERT_EQ(dalColtypes_first(&t), 1);
  EXPECT_STREQ(t.Descr, "RAL");
  EXPECT_EQ(dalColtypes_next(&t, 1), 0);
  Exec("UPDATE Colori SET Tipo = 40000 WHERE Codice = 'NERO'");
  // The type goes into a 16-bit field and 40000 exceeds its 32767. NULL fails too, as the next
  // check shows, since this column has no default. NERO is the first row, so the list does not
  // even open.
  EXPECT_EQ(dalColnames_first(&n.row), -1);  // beyond 16 bits
  Exec("UPDATE Colori SET Tipo = NULL WHERE Codice = 'NERO'");
  EXPECT_EQ(dalColnames_first(&n.row), -1);

  // Room for four characters and the terminator, so a longer class name arrives as its first four.
  // The list calls take the buffer size for this reason.
  char name[5];
  ASSERT_EQ(dalGetClasseTratt_first("G", name, sizeof name), 1);
  EXPECT_STREQ(name, "Vern");  // cut to the buffer
  ASSERT_EQ(dalGetClasseTratt_next(name, sizeof name, 0), 1);
  EXPECT_STREQ(name, "Anod");
  EXPECT_EQ(dalGetClasseTratt_next(name, sizeof name, 0), 0);
  EXPECT_EQ(dalGetClasseTratt_first("NONE", name, sizeof name), 0);
  EXPECT_STREQ(name, "");

  char rgb[256] = "old";
  EXPECT_EQ(dalGetColNameRgbOrTexture("ROSSO", rgb), 1);
  EXPECT_STREQ(rgb, "255,0,0");
  EXPECT_EQ(dalGetColTypeRgbOrTexture("ANOD", rgb), 1);
  EXPECT_STREQ(rgb, "12345");
  // A miss leaves the buffer as it was, here with the value of the treatment read before.
  // dalGetClasseTratt_first above empties it instead, so callers have to go by the return code.
  EXPECT_EQ(dalGetColNameRgbOrTexture("NONE", rgb), 0);
  EXPECT_STREQ(rgb, "12345");
  char treatment[21];
  EXPECT_EQ(dalGet_CodiceTratt("Anodizzazione", treatment), 1);
  EXPECT_STREQ(treatment, "ANOD");
  const size_t boxes = env->BoxCount();
  EXPECT_EQ(dalGet_CodiceTratt(nullptr, treatment), -1);
  EXPECT_EQ(env->BoxCount(), boxes);
  char descr[256];
  EXPECT_EQ(dalGet_tdsc(1, descr, 0), 1);
  EXPECT_STREQ(descr, "Verniciatura a polvere");
}

TEST_F(DbAccessories, TextArgumentsChangeNoStatement) {
  // Texts that would matter if pasted into SQL: a quote, a second statement, both LIKE wildcards,
  // a backslash, a comment opener and a byte outside ASCII. Passed as keys they must match
  // nothing, apart from "%" in the calls that read it as "all".
  const char* texts[] = {"O'Brien", "x'; DELETE FROM Accessori; --", "%", "_", "back\\slash", "/*", "caf\xe8"};
  const char* tables[] = {"Accessori", "AccessoriColori", "VariabiliStandard", "Filtri", "Colori", "CodiciMagazzino"};
  std::vector<long long> counts;
  for (const char* t : tables) counts.push_back(Scalar(std::string("SELECT COUNT(*) FROM ") + t));
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    int32_t id = 0, n = 0;
    double d = 0;
    char buf[256];
    AccessoryRow r;
    AccessoryColourRow c;
    AccessoryTreatedCodes codes;
    StandardVariableRow v;
    EXPECT_EQ(IdAccessorio(t, t, t, &id), -1);
    EXPECT_EQ(dalGetAccLevelId(t, t, t, &n, buf), 0);
    EXPECT_EQ(dalGetAccSerie_first(t, buf), 0);
    EXPECT_EQ(dalGetAccMs_first(t, t, 0, &r), 0);
    EXPECT_EQ(dalGetAccUsaUnVend(t, t, t, &n), 0);
    EXPECT_EQ(dalGetFlagSostituisci(&n, t, t, t), 0);
    // Only the calls with an "all" value answer 1 for "%", and the strcmp picks out that one text.
    // For the others even "%" is a plain key without a match.
    EXPECT_EQ(dalAccall_first(&r, t), std::strcmp(t, "%") == 0 ? 1 : 0);
    EXPECT_EQ(dalAcccol_first(t, t, t, &c), 0);
    EXPECT_EQ(dalAccraw(t, t, t, &d), 0);
    EXPECT_EQ(dalGet_VarEq_first(t, &v), std::strcmp(t, "%") == 0 ? 1 : 0);
    EXPECT_EQ(dalGet_fst(t, t, t, t, buf, 0), 0);
    EXPECT_EQ(dalGet_fstc(t, t, t, t, t, &codes), 0);
    EXPECT_EQ(dalSostituisciAccessorio(t, t, t), 0);
    EXPECT_EQ(dalTrovaAccInfo(t, t, t, &r), 0);
    EXPECT_EQ(dalTrovaNonAccInfo(t, t, &r), 0);
    EXPECT_EQ(dalGetDescrFiltro(t, buf, &n), 0);
    EXPECT_EQ(GetColorIdByCode(t, &id), 0);
    EXPECT_EQ(GetStockCodeGla(t, t, "", buf), 0);
    EXPECT_EQ(dalGetColNameRgbOrTexture(t, buf), 0);
    EXPECT_EQ(dalGet_CodiceTratt(t, buf), 0);
    EXPECT_EQ(dalGetClasseTratt_first(t, buf, sizeof buf), std::strcmp(t, "%") == 0 ? 1 : 0);
    // Stored as written, and found again by it.
    ASSERT_EQ(dalUpdVar(3, t), 1);
    // The update addresses the variable by id 3 and the reader finds it by its name LARG2. The
    // round trip shows that quotes, wildcards and the non-ASCII byte are stored unchanged.
    ASSERT_EQ(dalGet_VarEq_first("LARG2", &v), 1);
    EXPECT_STREQ(v.variabile_standard_eq, t);
  }
  for (size_t n = 0; n < std::size(tables); ++n)
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + tables[n]), counts[n]) << tables[n];
}

TEST_F(DbAccessories, MissingQueriesAnswerWithoutABox) {
  // Pointing at a folder that does not exist is not enough by itself: compiled queries and file
  // contents are cached, so both caches are emptied to make the next call look for its file again.
  SetSqlFolder((env->root / "nowhere").string() + "/");
  ClearCompiledQueries();
  ClearQueryFileCache();
  AccessoryRow r;
  AccessoryColourRow c;
  StandardVariableRow v;
  AccessoryRuleRow rule;
  ColourNameRow n;
  char t[256];
  int32_t i = 0;
  double d = 0;
  // The calls have different signatures, so each is wrapped in a function without arguments. When
  // its query file is missing a call answers -1, except for dalGetAccMs_first, dalAccmq_first and
  // dalGetClasseTratt_first, which report an empty list with 0. Callers of those three cannot tell
  // a missing query from a lack of rows.
  const struct {
    const char* name;
    int32_t result;
    std::function<int32_t()> call;
  } cases[] = {
      {"IdAccessorio", -1, [&] { return IdAccessorio("ALFA", "S1", "A100", &i); }},
      {"FiltroDaId", -1, [&] { return FiltroDaId("F1", t, 10, t, 10); }},
      {"dalGetAccMarca_first", -1, [&] { return dalGetAccMarca_first(t); }},
      {"dalGetAccMs_first", 0, [&] { return dalGetAccMs_first("ALFA", "S1", 0, &r); }},
      {"dalAccall_first", -1, [&] { return dalAccall_first(&r, "%"); }},
      {"dalAccmq_first", 0, [&] { return dalAccmq_first(&r, "%"); }},
      {"dalAcccol_first", -1, [&] { return dalAcccol_first("ALFA", "S1", "A100", &c); }},
      {"dalAccraw", -1, [&] { return dalAccraw("ALFA", "S1", "A100", &d); }},
      {"dalGet_Var_first", -1, [&] { return dalGet_Var_first("%", 1, &v); }},
      {"dalUpdVar", -1, [&] { return dalUpdVar(1, "x"); }},
      {"dalListaAccAltreClassi_first", -1, [&] { return dalListaAccAltreClassi_first("ALFA", "S1", "A100", t); }},
      {"dalFiltriApplicati", -1, [&] { return dalFiltriApplicati(0); }},
      {"dalHaAccCollegati", -1, [&] { return dalHaAccCollegati("ALFA", "S1", "A100"); }},
      {"dalListaAccCollegati_first", -1, [&] { return dalListaAccCollegati_first("ALFA", "S1", "A100", &rule, nullptr); }},
      {"GetColorIdByCode", -1, [&] { return GetColorIdByCode("NERO", &i); }},
      {"GetStockCodeFit", -1, [&] { return GetStockCodeFit("ALFA", "S1", "A100", "", "", t); }},
      {"dalColnames_first", -1, [&] { return dalColnames_first(&n); }},
      {"dalGetClasseTratt_first", 0, [&] { return dalGetClasseTratt_first("G", t, sizeof t); }},
      {"dalGet_tdsc", -1, [&] { return dalGet_tdsc(1, t, 0); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.result) << c.name;
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbAccessories, FailuresEndListsAndAreToldOnce) {
  // A value that does not fit fails the row: a list's walk is then over.
  Exec("UPDATE Accessori SET UnVend = 1e12 WHERE Codice = 'A200'");  // beyond the integer field
  AccessoryRow r;
  ASSERT_EQ(dalAccall_first(&r, "ALFA"), 1);
  // A100 is read normally and A200 then fails to convert. That failure also closes the list, so
  // the following call gets the error of a list that is not open, and A300 is not reached.
  EXPECT_EQ(dalAccall_next(&r, 0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalAccall_next"), std::string::npos);
  EXPECT_EQ(dalAccall_next(&r, 0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalAccall_next\nError: 0x80004003"), std::string::npos);
  // The treated code: a box of its own, then the common report, both through the library's boxes.
  Exec("DROP TABLE AccessoriColori");
  const size_t boxes = env->BoxCount();
  char treated[31];
  EXPECT_EQ(dalGet_fst("ALFA", "S1", "A100", "RAL", treated, 0), -1);
  // One failure adds two boxes: the first is captioned with the function's name, and the second is
  // the report in the "Function:" form that the other calls use.
  ASSERT_EQ(env->BoxCount(), boxes + 2);
  EXPECT_EQ(env->Boxes()[boxes].caption, "dalGet_fst");
  EXPECT_NE(env->LastBox().find("Function: dalGet_fst"), std::string::npos);
  // The setting takes effect on the next call. It silences both boxes but leaves the result at -1,
  // so the failure can still be seen by the caller.
  env->Set("GENERAL", "SUPPRESS_MSGBOX", "YES");
  EXPECT_EQ(dalGet_fst("ALFA", "S1", "A100", "RAL", treated, 0), -1);
  EXPECT_EQ(env->BoxCount(), boxes + 2);
}

}  // namespace
}  // namespace qvpdal::test
