// Joints of a series and their accessory rules on the sample series G1.
#include "libs/qvpdal/families/joints.h"

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbJoints = DbTest;

// The joint pairs share one answer code: 1 means a row was written to the record, 0 the end of the
// walk, -1 a call with no walk open. The reading half uses the sample series G1 and the writing
// half builds its own series G2, so the expected G1 rows don't depend on what is written here.
TEST_F(DbJoints, JointsReadAndWritten) {
  Guarded<JointRow> j;
  ASSERT_EQ(dalTrovaGiunto_first("G1", 1, &j.value), 1);
  EXPECT_STREQ(j.value.Serie, "G1");
  EXPECT_EQ(j.value.Tipo, 1);
  EXPECT_STREQ(j.value.Gruppo, "GRP");
  EXPECT_STREQ(j.value.NomeKit, "KIT1");
  EXPECT_DOUBLE_EQ(j.value.OffsetSolaio, 10.5);
  EXPECT_DOUBLE_EQ(j.value.Spessore, 20.25);
  EXPECT_EQ(j.value.Abilitato, 1);  // stored -1
  // Type 1 narrows the walk to a single joint, so the first step already reaches the end. With
  // type -1 below, the same series gives two joints, types 1 and 2.
  EXPECT_EQ(dalTrovaGiunto_next(&j.value, 0), 0);
  ASSERT_EQ(dalTrovaGiunto_first("G1", -1, &j.value), 1);  // every type
  ASSERT_EQ(dalTrovaGiunto_next(&j.value, 0), 1);
  EXPECT_EQ(j.value.Tipo, 2);
  EXPECT_STREQ(j.value.Gruppo, "");
  EXPECT_EQ(dalTrovaGiunto_next(&j.value, 0), 0);
  // The previous call reported the end with 0 and closed the walk, so a further step answers -1.
  // Callers must stop at the first answer that isn't 1.
  EXPECT_EQ(dalTrovaGiunto_next(&j.value, 0), -1);

  EXPECT_EQ(dalInserisciGiunto("G2", 1, "G", "K", 1.5, 2.5, 1), 1);
  ASSERT_EQ(dalTrovaGiunto_first("G2", 1, &j.value), 1);
  EXPECT_EQ(j.value.Abilitato, 1);
  // Reads the column directly, since the reader negates the value again and would show 1 whether
  // or not the stored sign was right.
  EXPECT_EQ(Scalar("SELECT Abilitato FROM Giunti WHERE Serie = 'G2'"), -1);  // stored negated
  EXPECT_EQ(dalModificaGiunto("G2", 1, "G", "K", 3.5, 4.5, 0), 1);
  // The group belongs to the key of the change: with "X" in place of "G" no joint matches, and the
  // answer is the number of changed rows, 0. The call before it differs only in the group and
  // answers 1.
  EXPECT_EQ(dalModificaGiunto("G2", 1, "X", "K", 3.5, 4.5, 0), 0);
  EXPECT_EQ(dalAbilitaGiunto("G2", 1, 1), 1);
  // Creates joint type 3 from its two dimensions alone. The kit insert below then fills in the
  // same joint instead of failing as a duplicate, and the read shows both halves: 10.5 from the
  // changed dimensions and GK2 from the changed kit.
  EXPECT_EQ(dalInserisciGiuntoDim("G2", 3, 7.5, 8.5), 1);
  EXPECT_EQ(dalModificaGiuntoDim("G2", 3, 9.5, 10.5), 1);
  EXPECT_EQ(dalInserisciGiuntoKit("G2", 3, "GK", "KK"), 1);  // the same joint gets its kit
  EXPECT_EQ(dalModificaGiuntoKit("G2", 3, "GK2", "KK2"), 1);
  ASSERT_EQ(dalTrovaGiunto_first("G2", 3, &j.value), 1);
  EXPECT_DOUBLE_EQ(j.value.Spessore, 10.5);
  EXPECT_STREQ(j.value.Gruppo, "GK2");
  EXPECT_STREQ(j.value.NomeKit, "KK2");
  // Removes only the kit from the joint. The joint itself must still be found afterwards, and
  // dalCancellaGiunto then deletes it once with 1 and a second time with 0.
  EXPECT_EQ(dalCancellaGiuntoKit("G2", 3), 1);
  ASSERT_EQ(dalTrovaGiunto_first("G2", 3, &j.value), 1);
  EXPECT_STREQ(j.value.NomeKit, "");
  EXPECT_EQ(dalCancellaGiunto("G2", 3), 1);
  EXPECT_EQ(dalCancellaGiunto("G2", 3), 0);
  EXPECT_TRUE(j.Intact());
}

TEST_F(DbJoints, AccessoryRulesFieldByField) {
  Guarded<JointAccessoryRecord> r;
  ASSERT_EQ(dalAccGiunto_first("G1", &r.value), 1);
  // A reference into the guarded record, not a copy, so after each later reader call the same name
  // shows the newest rule.
  const JointAccessoryRecord& a = r.value;
  EXPECT_STREQ(a.CodiceProf, "P1");
  EXPECT_EQ(a.Tipo, 3);
  EXPECT_STREQ(a.Marca, "ALFA");
  EXPECT_STREQ(a.Codice, "V10");
  EXPECT_STREQ(a.Classe, "CL");
  EXPECT_EQ(a.UnVend, 2);
  EXPECT_EQ(a.NeedColor, 1);  // stored -1, handed out negated
  EXPECT_EQ(a.Opzionale, 1);  // absolute
  EXPECT_STREQ(a.FormulaH, "H-LUNGA-29-CARATTERI-XXXXXXX");
  EXPECT_STREQ(a.FormulaR, "R-31-CARATTERI-XXXXXXXXXXXXXXX");
  EXPECT_DOUBLE_EQ(a.CorrMqH, 3.5);
  EXPECT_EQ(a.AngoloSX, 13500);
  EXPECT_DOUBLE_EQ(a.Step, 6.5);
  EXPECT_EQ(a.DimRif, 8);
  EXPECT_DOUBLE_EQ(a.LimSupRange2, 12.5);
  EXPECT_EQ(a.Virtual, 1);
  EXPECT_EQ(a.DimRifDist, 10);
  ASSERT_EQ(dalAccGiunto_next(&r.value, 0), 1);
  EXPECT_STREQ(a.Marca, "");
  EXPECT_EQ(a.Tipo, 1);
  EXPECT_EQ(a.UnVend, 1);
  EXPECT_EQ(a.AngoloDX, 9000);
  // A second argument of 1 stops the walk and answers 0, the same answer as at the natural end.
  EXPECT_EQ(dalAccGiunto_next(&r.value, 1), 0);
  // The spacers of G1: the common rules, as the series has none of its own.
  ASSERT_EQ(dalAccGiuntoDistanziale_first("G1", &r.value), 1);
  EXPECT_STREQ(a.Codice, "DIST");
  // Opened while the other spacer walk is still unfinished, and into the same record. If the two
  // pairs shared one position, the last step of the first pair would find no walk and answer -1
  // instead of 0.
  ASSERT_EQ(dalAccGiuntoDistanzialeMnt_first("G1", &r.value), 1);
  EXPECT_STREQ(a.Codice, "MNT");
  EXPECT_EQ(dalAccGiuntoDistanzialeMnt_next(&r.value, 0), 0);
  EXPECT_EQ(dalAccGiuntoDistanziale_next(&r.value, 0), 0);  // both listings ran side by side
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbJoints, RulesStoredAndDeleted) {
  JointAccessoryRecord w = {};
  std::snprintf(w.CodiceProf, sizeof w.CodiceProf, "P5");
  std::snprintf(w.Serie, sizeof w.Serie, "S1");
  std::snprintf(w.Codice, sizeof w.Codice, "P7");
  std::snprintf(w.FormulaDist, sizeof w.FormulaDist, "DIST");
  w.Tipo = 2;
  w.Opzionale = 1;
  w.LimInfRange2 = 0.125;
  w.AngoloDX = 4500;
  EXPECT_EQ(dalInserisciAccGiunto("G3", &w), 1);  // a profile item
  std::snprintf(w.Marca, sizeof w.Marca, "ALFA");
  std::snprintf(w.CodiceProf, sizeof w.CodiceProf, "Q5");
  EXPECT_EQ(dalInserisciAccGiunto("G3", &w), 1);  // an accessory item
  EXPECT_EQ(dalInserisciAccGiuntoDistanziale("G3", &w), 1);
  EXPECT_EQ(dalInserisciAccGiuntoDistanzialeMnt("G3", &w), 1);
  // Confirms both that the four inserts stored a row each and that each one turned the 1 in the
  // record into -1.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleGiunti WHERE SerieGiunto = 'G3' AND Opzionale = -1"), 4);
  std::vector<std::string> back;
  Guarded<JointAccessoryRecord> r;
  // Any answer but 1 ends the loop, so a failure would end it as quietly as the last row. The list
  // compared afterwards is what shows missing rows.
  for (int32_t k = dalAccGiunto_first("G3", &r.value); k == 1; k = dalAccGiunto_next(&r.value, 0)) {
    back.push_back(std::string(r.value.Marca) + "/" + r.value.Codice);
    EXPECT_EQ(r.value.Opzionale, 1);
    EXPECT_DOUBLE_EQ(r.value.LimInfRange2, 0.125);
    EXPECT_STREQ(r.value.FormulaDist, "DIST");
  }
  // The series holds four rules by now, but this pair walks only the two stored through
  // dalInserisciAccGiunto; the two spacer rules stay out.
  EXPECT_EQ(back, (std::vector<std::string>{"/P7", "ALFA/P7"}));
  // The profile items and, for the codes the filter names, the accessory items.
  EXPECT_EQ(dalCancellaAccGiunto("G3", "NONE"), 0);
  // The call above answered 0 and still removed the profile item, leaving one of the two rules of
  // this set. The answer counts the accessory items only, so 0 doesn't mean that nothing was
  // deleted.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleGiunti WHERE SerieGiunto = 'G3' AND Insieme = 0"), 1);
  EXPECT_EQ(dalCancellaAccGiunto("G3", ""), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleGiunti WHERE SerieGiunto = 'G3' AND Insieme = 0"), 0);
  // The filter is compared with CodiceProf, which is Q5 since the second insert, and not with
  // Codice, which is P7 throughout.
  EXPECT_EQ(dalCancellaAccGiuntoDistanziale("G3", "Q5"), 1);
  EXPECT_EQ(dalCancellaAccGiuntoDistanzialeMnt("G3", "Q%"), 0);  // the filter matches as written
  // Of the four rules, three are gone: the profile item, the accessory item and the first spacer
  // rule. The one left is the rule that "Q%" would have deleted had it worked as a pattern.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleGiunti WHERE SerieGiunto = 'G3'"), 1);
}

TEST_F(DbJoints, HostileTexts) {
  // Each pass uses the text as series, group and kit name and removes its own rows at the end, so
  // the next text starts from the sample rows again.
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    ASSERT_EQ(dalInserisciGiunto(x, 1, x, x, 1, 2, 1), 1);
    Guarded<JointRow> j;
    ASSERT_EQ(dalTrovaGiunto_first(x, 1, &j.value), 1);
    EXPECT_EQ(std::string(j.value.NomeKit), text);
    EXPECT_EQ(dalModificaGiunto(x, 1, x, x, 3, 4, 1), 1);
    EXPECT_EQ(dalAbilitaGiunto(x, 1, 0), 1);
    EXPECT_EQ(dalInserisciGiuntoDim(x, 2, 1, 1), 1);
    EXPECT_EQ(dalModificaGiuntoDim(x, 2, 2, 2), 1);
    EXPECT_EQ(dalInserisciGiuntoKit(x, 2, x, x), 1);
    EXPECT_EQ(dalModificaGiuntoKit(x, 2, x, x), 1);
    EXPECT_EQ(dalCancellaGiuntoKit(x, 2), 1);
    JointAccessoryRecord w = {};
    // The limit of 26 includes the terminator, so at most 25 characters are kept. The text goes
    // through "%s" so that a percent sign in it isn't read as a format.
    for (char* f : {w.CodiceProf, w.Marca, w.Serie, w.Codice, w.FormulaL, w.FormulaDist}) std::snprintf(f, 26, "%s", x);
    EXPECT_EQ(dalInserisciAccGiunto(x, &w), 1);
    Guarded<JointAccessoryRecord> r;
    ASSERT_EQ(dalAccGiunto_first(x, &r.value), 1);
    const std::string cut = text.substr(0, 25);  // the record fields above are filled 26 wide
    EXPECT_EQ(std::string(r.value.Codice), cut);
    EXPECT_EQ(dalAccGiunto_next(&r.value, 0), 0);
    // The rule was stored with the shortened CodiceProf, so the filter must be the shortened text
    // as well. The series is passed whole in both calls.
    EXPECT_EQ(dalCancellaAccGiunto(x, cut.c_str()), 1);
    EXPECT_EQ(dalCancellaGiunto(x, 1) + dalCancellaGiunto(x, 2), 2);
  }
  // The totals are those of the sample rows: the two joints of G1, and its two rules plus the two
  // common spacer rules. A text that acted as SQL or as a wildcard in a delete would change them.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Giunti"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleGiunti"), 4);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
