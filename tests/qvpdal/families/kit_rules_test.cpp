// Kit accessory rules on the sample rules of group KR.
#include "libs/qvpdal/families/kit_rules.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Gives the tests a way to compare the whole selection of a walk at once. Codes picks one of the
// two reader pairs, walks it to the end and returns the Codice of each row in order, so a missing,
// extra or misplaced rule shows as a different list.
class DbKitRules : public DbTest {
 protected:
  // The codes of a walk, and every record intact.
  std::vector<std::string> Codes(bool byItem, const char* group, const char* series) {
    std::vector<std::string> out;
    Guarded<KitAccessoryRuleRow> r;
    // first and next must come from the same pair: each pair keeps its own walk, so a next from
    // the other one would not continue this walk.
    auto first = byItem ? dalGet_kitna_first : dalGet_kitsa_first;
    auto next = byItem ? dalGet_kitna_next : dalGet_kitsa_next;
    // Any answer but 1 ends the loop, so an open that fails with -1 gives an empty list, just as a
    // selection without rows does.
    for (int32_t k = first(group, series, &r.value); k == 1; k = next(&r.value, 0)) out.push_back(r.value.Codice);
    EXPECT_TRUE(r.Intact());
    return out;
  }
};

TEST_F(DbKitRules, RuleByItemSeriesFieldByField) {
  Guarded<KitAccessoryRuleRow> g;
  KitAccessoryRuleRow& r = g.value;
  // The fill marks each byte, so a field that still holds it was not written. The fields set next
  // get ordinary values to be recognised by; ProfCode2 needs a real text because the fill has no
  // terminator and a string comparison would run past the field.
  std::memset(&r, 'z', sizeof r);  // what the readers must leave alone
  r.FlagTratt = 41;
  r.peso_max = 12.5;
  std::strcpy(r.ProfCode2, "kept");
  ASSERT_EQ(dalGet_kitna_first("KR", "S70", &r), 1) << env->LastBox();
  EXPECT_STREQ(r.Gruppo, "KR");
  EXPECT_STREQ(r.NomeKit, "KR1");
  EXPECT_EQ(r.Tipo, 1);
  EXPECT_STREQ(r.Marca, "");
  EXPECT_STREQ(r.Serie, "S70");  // the panel series is NULL
  EXPECT_STREQ(r.Codice, "AC1");
  EXPECT_STREQ(r.ItemDescr, "Handle");
  EXPECT_EQ(r.NumBase, 2);
  EXPECT_EQ(r.Opzionale, 1);  // absolute
  EXPECT_EQ(r.DimCalc, 3);
  EXPECT_STREQ(r.FormulaL, "L-10");
  EXPECT_STREQ(r.FormulaH, "H/2");
  EXPECT_STREQ(r.KitRGB, "rgb");
  EXPECT_DOUBLE_EQ(r.CorrMl, 1.5);
  EXPECT_DOUBLE_EQ(r.CorrMqL, 2.5);
  EXPECT_DOUBLE_EQ(r.CorrMqH, 3.5);
  EXPECT_EQ(r.AngoloDX, 45);
  EXPECT_EQ(r.AngoloSX, 90);
  EXPECT_EQ(r.EreditaColore, 1);
  EXPECT_EQ(r.Direzione, 2);
  EXPECT_STREQ(r.FormulaDist, "D/3");
  EXPECT_EQ(r.DimRifDist, 4);
  EXPECT_DOUBLE_EQ(r.Step, 250.5);
  EXPECT_EQ(r.NumMax, 6);
  EXPECT_EQ(r.DimRif, 1);
  EXPECT_STREQ(r.FormulaR, "R1");
  EXPECT_DOUBLE_EQ(r.LimInfRange, 100);
  EXPECT_DOUBLE_EQ(r.LimSupRange, 200);
  // A profile key is handed out as series, backslash and code. The backslash is doubled only for
  // C++; the text is KRS\P1.
  EXPECT_STREQ(r.ProfCode1, "KRS\\P1");
  EXPECT_STREQ(r.ProfCode2, "kept");        // its key names no profile
  EXPECT_EQ(r.ProfCode3[0], 'z');           // key 0: not written
  EXPECT_STREQ(r.FormulaR3, "");            // NULL texts are empty
  EXPECT_EQ(r.DimRif3, 0);
  EXPECT_DOUBLE_EQ(r.LimSupRange5, 0.0);
  EXPECT_EQ(r.DimRif8, 8);
  EXPECT_STREQ(r.FormulaR8, "R8");
  EXPECT_DOUBLE_EQ(r.LimInfRange8, 800);
  EXPECT_DOUBLE_EQ(r.LimSupRange8, 900);
  EXPECT_STREQ(r.ProfCode8, "KRS\\P2");
  EXPECT_EQ(r.Parametrica, 1);
  EXPECT_STREQ(r.KitDescr, "Kit one");
  EXPECT_EQ(r.FlagTratt, 41);
  EXPECT_EQ(r.Apertura, 2);
  EXPECT_EQ(r.DefFlg, 1);  // the kit is the default: 0 becomes 1
  EXPECT_STREQ(r.Descrizione, "Kit one, long");
  EXPECT_EQ(r.GrpType, 3);
  EXPECT_EQ(r.SerieProfFlg, 1);
  EXPECT_STREQ(r.GrpKitDescr, "Group KR");
  EXPECT_EQ(r.GrpKitType, 6);
  EXPECT_EQ(r.IDItem, 77);
  EXPECT_EQ(r.condparam, 5);
  EXPECT_EQ(r.colore_coper[0], 'z');
  EXPECT_EQ(r.codice_param[52], 'z');
  EXPECT_DOUBLE_EQ(r.peso_max, 12.5);
  EXPECT_EQ(r.TipoAnta, 4);
  EXPECT_EQ(r.CodiceMacro, 9);
  // The empty panel series wins over the profile series; a kit that is not the default keeps DefFlg.
  ASSERT_EQ(dalGet_kitna_next(&r, 0), 1);
  EXPECT_STREQ(r.Codice, "AC2");
  EXPECT_STREQ(r.Serie, "");
  EXPECT_EQ(r.DefFlg, 2);
  EXPECT_EQ(r.Tipo, 0);
  EXPECT_STREQ(r.ProfCode1, "KRS\\P1");  // key 0 keeps the earlier row's text
  // Reaching the end is an ordinary answer without a message box. It also closes the walk, so the
  // next call answers -1 and raises the one box counted below.
  EXPECT_EQ(dalGet_kitna_next(&r, 0), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  EXPECT_EQ(dalGet_kitna_next(&r, 0), -1);  // no walk open
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_TRUE(g.Intact());
}

TEST_F(DbKitRules, RuleByAccessorySeriesFieldByField) {
  Guarded<KitAccessoryRuleRow> g;
  KitAccessoryRuleRow& r = g.value;
  ASSERT_EQ(dalGet_kitsa_first("KR", "ACC", &r), 1) << env->LastBox();
  EXPECT_STREQ(r.Marca, "ALFA");
  EXPECT_STREQ(r.Serie, "ACC");
  EXPECT_STREQ(r.Codice, "AC3");
  EXPECT_EQ(r.Tipo, 5);
  EXPECT_EQ(r.Opzionale, 1);
  EXPECT_EQ(r.DefFlg, 3);  // as stored, whatever the kit's default
  EXPECT_STREQ(r.ProfCode3, "KRS\\P2");
  EXPECT_STREQ(r.KitDescr, "Kit one");
  EXPECT_EQ(dalGet_kitsa_next(&r, 0), 0);
  EXPECT_TRUE(g.Intact());
}

TEST_F(DbKitRules, SelectionsStopsAndMissingQueries) {
  EXPECT_EQ(Codes(true, "KR", "S70"), (std::vector<std::string>{"AC1", "AC2"}));
  EXPECT_EQ(Codes(true, "KR", "GX"), std::vector<std::string>{"AC1"});  // by the glass series
  // ACC is an accessory series, which this pair does not compare: it looks at the profile and
  // glass series. The other pair does the reverse, finding AC3 by ACC and nothing by S70.
  EXPECT_EQ(Codes(true, "KR", "ACC"), std::vector<std::string>{});
  EXPECT_EQ(Codes(true, "XX", "S70"), std::vector<std::string>{});
  EXPECT_EQ(Codes(false, "KR", "S70"), std::vector<std::string>{});
  EXPECT_EQ(Codes(false, "KR", "ACC"), std::vector<std::string>{"AC3"});
  // A stop ends the walk without writing; each pair has its own slot.
  Guarded<KitAccessoryRuleRow> a, b;
  ASSERT_EQ(dalGet_kitna_first("KR", "S70", &a.value), 1);
  ASSERT_EQ(dalGet_kitsa_first("KR", "ACC", &b.value), 1);
  // Kept to compare byte by byte, first after the stop and later after the two opens that fail.
  const KitAccessoryRuleRow held = a.value;
  // AC2 is still waiting in this walk, yet a stop answers 0 and leaves AC1 in the record. The
  // kitsa walk is not touched by it and reaches its own end below.
  EXPECT_EQ(dalGet_kitna_next(&a.value, 1), 0);
  EXPECT_EQ(std::memcmp(&held, &a.value, sizeof held), 0);
  EXPECT_EQ(dalGet_kitsa_next(&b.value, 0), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  WithoutQueryFiles(env->root.string());
  // Without its query file an open answers -1, raises no box and leaves the record as it was. That
  // differs from a step without an open walk, which does raise a box.
  EXPECT_EQ(dalGet_kitna_first("KR", "S70", &a.value), -1);
  EXPECT_EQ(dalGet_kitsa_first("KR", "ACC", &a.value), -1);
  EXPECT_EQ(std::memcmp(&held, &a.value, sizeof held), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  EXPECT_TRUE(a.Intact() && b.Intact());
}

TEST_F(DbKitRules, KitReaderByKitName) {
  Guarded<KitRuleRow> g;
  KitRuleRow& r = g.value;
  std::memset(&r, 'z', sizeof r);
  r.condparam = 31;
  // This reader takes the kit name alone, without a group, and gives the kit's rules AC1 and AC3
  // whatever series they carry.
  ASSERT_EQ(dalKit_first(&r, "KR1"), 1) << env->LastBox();
  EXPECT_STREQ(r.Codice, "AC1");
  EXPECT_STREQ(r.Serie, "S70");  // no accessory or panel series
  EXPECT_STREQ(r.Marca, "");
  EXPECT_EQ(r.Tipo, 1);
  EXPECT_EQ(r.DefFlg, 1);
  EXPECT_STREQ(r.ProfCode1, "KRS\\P1");
  EXPECT_EQ(r.condparam, 31);  // not read by this reader
  // The letter z is 0x7a, so an untouched 32-bit field reads as four such bytes.
  EXPECT_EQ(r.FlagTratt, 0x7a7a7a7a);
  EXPECT_EQ(r.colore_coper[0], 'z');
  EXPECT_EQ(r.CodiceMacro, 9);
  ASSERT_EQ(dalKit_next(&r, 0), 1);
  EXPECT_STREQ(r.Codice, "AC3");
  EXPECT_STREQ(r.Serie, "ACC");  // the accessory series comes first
  EXPECT_STREQ(r.Marca, "ALFA");
  EXPECT_EQ(r.Tipo, 5);
  EXPECT_EQ(dalKit_next(&r, 0), 0);
  EXPECT_EQ(dalKit_next(&r, 0), -1);
  // A NULL type reads 1.
  ASSERT_EQ(dalKit_first(&r, "KR2"), 1);
  // This is rule AC2, the only one of the three sample rules outside KR1. The by-item reader hands
  // out the same NULL type as 0, so the two readers can't be exchanged where the type matters.
  EXPECT_EQ(r.Tipo, 1);
  EXPECT_STREQ(r.Serie, "");  // the empty panel series
  EXPECT_EQ(dalKit_next(&r, 1), 0);
  // The apostrophe must reach the query as part of the name. An answer of 0 means the query ran
  // and found no such kit; a broken statement would not give it.
  EXPECT_EQ(dalKit_first(&r, "O'Neil"), 0);
  EXPECT_TRUE(g.Intact());
}

TEST_F(DbKitRules, ServiceKitReaderWritesEveryField) {
  Guarded<KitRuleRow> g;
  KitRuleRow& r = g.value;
  std::memset(&r, 'z', sizeof r);
  ASSERT_EQ(dalGet_kitsat_first("KR", "KR1", &r), 1) << env->LastBox();
  EXPECT_STREQ(r.Codice, "AC1");
  EXPECT_STREQ(r.Serie, "S70");
  EXPECT_EQ(r.Tipo, 1);
  // AC1 stores 0 here. The by-item reader and dalKit_first give 1 for the same rule, because they
  // raise 0 to 1 when the kit is the default.
  EXPECT_EQ(r.DefFlg, 0);  // as stored
  EXPECT_EQ(r.FlagTratt, 1);  // absolute
  EXPECT_EQ(r.condparam, 5);
  EXPECT_STREQ(r.colore_coper, "white");
  EXPECT_STREQ(r.colore_maniglia, "silver");
  EXPECT_STREQ(r.colore_ferr, "black");
  EXPECT_STREQ(r.sicurezza, "RC2");
  EXPECT_DOUBLE_EQ(r.l_vano_min, 400);
  EXPECT_DOUBLE_EQ(r.l_vano_max, 1600);
  EXPECT_DOUBLE_EQ(r.h_vano_min, 500);
  EXPECT_DOUBLE_EQ(r.h_vano_max, 2400);
  EXPECT_DOUBLE_EQ(r.peso_max, 120.5);
  EXPECT_EQ(r.macro_PkId, 11);
  EXPECT_STREQ(r.valore_param, "v1");
  EXPECT_STREQ(r.codice_param, "c1");
  EXPECT_STREQ(r.ProfCode8, "KRS\\P2");
  EXPECT_EQ(r.ProfCode2[0], 'z');  // its key names no profile
  // The second item: no service data, so NULLs; a stop ends the walk.
  ASSERT_EQ(dalGet_kitsat_next(&r, 0), 1);
  EXPECT_STREQ(r.Codice, "AC3");
  EXPECT_STREQ(r.Serie, "ACC");
  EXPECT_EQ(r.FlagTratt, 0);
  EXPECT_STREQ(r.colore_coper, "white");
  EXPECT_EQ(dalGet_kitsat_next(&r, 1), 0);
  // The stop has already closed the walk, so this step finds none open, exactly as after a natural
  // end.
  EXPECT_EQ(dalGet_kitsat_next(&r, 0), -1);
  EXPECT_EQ(dalGet_kitsat_first("KR", "NONE", &r), 0);
  EXPECT_TRUE(g.Intact());
}

TEST_F(DbKitRules, HostileTextsSelectAsWritten) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* t = text.c_str();
    std::string quoted;
    // Doubling apostrophes serves only the SQL literals this test builds for its own INSERT and
    // DELETE. The library gets the text unchanged.
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    const std::string v = "'" + quoted + "'";
    // One row carries the text as group, profile series and accessory series, so both pairs can
    // find it. The kit name is a fixed K, which is why dalKit_first with the text finds nothing.
    Exec("INSERT INTO KitRegoleAccessori (Gruppo, NomeKit, SerieProf, SerieAcc, Codice) VALUES (" + v + ", 'K', " + v +
         ", " + v + ", 'H')");
    EXPECT_EQ(Codes(true, t, t), std::vector<std::string>{"H"});
    EXPECT_EQ(Codes(false, t, t), std::vector<std::string>{"H"});
    // Here only the series fits, and in the next check only the group. A text with a wildcard in
    // it would find sample rules or its own row if it were matched as a pattern.
    EXPECT_EQ(Codes(true, "KR", t), std::vector<std::string>{});
    EXPECT_EQ(Codes(false, t, "ACC"), std::vector<std::string>{});
    Guarded<KitRuleRow> k;
    EXPECT_EQ(dalGet_kitsat_first(t, "K", &k.value), 1);
    EXPECT_STREQ(k.value.Serie, t);
    EXPECT_EQ(dalGet_kitsat_next(&k.value, 0), 0);
    EXPECT_EQ(dalKit_first(&k.value, t), 0);
    EXPECT_TRUE(k.Intact());
    Exec("DELETE FROM KitRegoleAccessori WHERE Gruppo = " + v);
  }
  // Three rules and two profiles are the sample rows alone: each pass deleted what it inserted,
  // and no text reached another row or table.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KitRegoleAccessori"), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili WHERE Serie = 'KRS'"), 2);
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
