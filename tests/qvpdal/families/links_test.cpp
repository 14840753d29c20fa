// Accessories linked to profiles on the sample links of S1/P1 and S1/P2.
#include "libs/qvpdal/families/links.h"

#include <fstream>

#include "libs/qvpdal/families/catalogue.h"
#include "platform/paths.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Drives the exports that list, add, check and remove the accessories and fixings linked to
// profiles, and compares rows and return codes with the sample data. A listing is opened by a
// `_first` call that fills the caller's buffers and read on by its `_next` for as long as the
// result is 1; 0 marks the end, and -1 a listing that is not open or could not be opened. The open
// listing is kept behind the calls, not by the caller, and some pairs share one, so the order of
// calls matters.
class DbLinks : public DbTest {
 protected:
  // The result of `IdProfilo` is dropped; k starts at 0 so that the returned value is defined even
  // if the lookup writes nothing.
  int32_t Key(const char* series, const char* code) {
    int32_t k = 0;
    IdProfilo(series, code, &k);
    return k;
  }
  // The codes of a listing read on with `next`.
  template <typename Next>
  std::vector<std::string> Codes(int32_t first, Guarded<ProfileAccessoryRow>& r, Next next) {
    std::vector<std::string> out;
    // The caller has already run `_first`, so r holds the first row on entry. An end (0) and a
    // failure (-1) both stop the loop, and a `_first` that fails gives an empty list.
    for (int32_t k = first; k == 1; k = next(&r.value, 0)) out.push_back(r.value.Codice);
    EXPECT_TRUE(r.Intact());
    return out;
  }
};

TEST_F(DbLinks, RowsByFilterFieldByField) {
  Guarded<ProfileAccessoryRow> r;
  // Starts at -1 so that the comparison with the profile key depends on the call writing it.
  int32_t id = -1;
  // Kind 0: the accessories, with the four filter values open.
  ASSERT_EQ(dalProfListaAccPieceFltByFiltro_first("S1", "P1", -1, 0, &r.value, &id, -1, -1, -1), 1);
  EXPECT_EQ(id, Key("S1", "P1"));
  // A reference, not a copy: the rows that later calls put into r.value are read through a as
  // well.
  const ProfileAccessoryRow& a = r.value;
  EXPECT_STREQ(a.Utilizzo, "MANIGLIA");
  EXPECT_EQ(a.Tipo, 1);
  EXPECT_STREQ(a.Marca, "ALFA");
  EXPECT_STREQ(a.Codice, "H100");
  EXPECT_STREQ(a.ItemDescr, "Maniglia");
  EXPECT_STREQ(a.Classe, "CL");
  EXPECT_EQ(a.UnVend, 2);
  // Flags come as -1 in this record, while the rule record of `dalProfListaAcc_first` gives them
  // as 1 for the same profile.
  EXPECT_EQ(a.NeedColor, -1);
  EXPECT_EQ(a.Opzionale, -1);
  EXPECT_STREQ(a.FormulaR, "R+3");
  EXPECT_DOUBLE_EQ(a.CorrMqH, 3.5);
  EXPECT_EQ(a.AngoloSX, 13500);
  EXPECT_DOUBLE_EQ(a.Step, 6.5);
  EXPECT_DOUBLE_EQ(a.LimSupRange2, 11.5);
  EXPECT_EQ(a.HaRegole, 1);
  EXPECT_DOUBLE_EQ(a.IdProf, id);
  EXPECT_DOUBLE_EQ(a.IdAcc, 77);
  EXPECT_STREQ(a.Filtro, "F1");
  EXPECT_DOUBLE_EQ(a.Lung, 1234.5);  // the plain listing keeps the fraction
  EXPECT_EQ(a.Virtual, 1);
  EXPECT_STREQ(a.SerieProf2, "");
  // The NULL row: the readers' defaults.
  ASSERT_EQ(dalProfListaAccPieceFltByFiltro_next(&r.value, 0), 1);
  EXPECT_EQ(a.Tipo, 1);
  EXPECT_EQ(a.UnVend, 1);
  EXPECT_EQ(a.AngoloDX, 9000);
  EXPECT_EQ(a.AngoloSX, 9000);
  EXPECT_STREQ(a.SerieProf2, "S1");
  EXPECT_STREQ(a.CodiceProf2, "P2");
  // The first call past the last row gives 0 and closes the listing; the call after it finds none
  // open and gives -1.
  EXPECT_EQ(dalProfListaAccPieceFltByFiltro_next(&r.value, 0), 0);
  EXPECT_EQ(dalProfListaAccPieceFltByFiltro_next(&r.value, 0), -1);

  // Kind 10: the linked profile named by its own code and description.
  ASSERT_EQ(dalProfListaAccPieceFltByFiltroInsert_first("S1", "P1", -1, 10, &r.value, nullptr, -1, -1, -1), 1);
  EXPECT_STREQ(a.Codice, "A");
  EXPECT_STREQ(a.ItemDescr, "Telaio");
  EXPECT_DOUBLE_EQ(a.Lung, 1236.0);  // the insert listing rounds a half to even
  EXPECT_EQ(dalProfListaAccPieceFltByFiltroInsert_next(&r.value, 0), 0);
  // Any other kind: both, five values twice; the filter values select.
  auto next = [](ProfileAccessoryRow* row, int32_t stop) { return dalProfListaAccPieceFltByFiltro_next(row, stop); };
  // Kind 1 joins the two accessory rows of kind 0 and the one linked profile of kind 10, so 2 + 1
  // = 3 rows. The empty code belongs to the NULL row.
  EXPECT_EQ(Codes(dalProfListaAccPieceFltByFiltro_first("S1", "P1", -1, 1, &r.value, &id, -1, -1, -1), r, next),
            (std::vector<std::string>{"H100", "A", ""}));
  // The filter value 3 drops the NULL row but keeps H100 and A.
  EXPECT_EQ(Codes(dalProfListaAccPieceFltByFiltro_first("S1", "P1", -1, 1, &r.value, &id, -1, 3, -1), r, next),
            (std::vector<std::string>{"H100", "A"}));
  // Filter values narrow the listing together: with three of them set, only H100 is left.
  EXPECT_EQ(Codes(dalProfListaAccPieceFltByFiltro_first("S1", "P1", 1, 1, &r.value, &id, 2, -1, 1), r, next),
            (std::vector<std::string>{"H100"}));
  // Any value but 0 would do: the check below shows that a profile without rows also has its key
  // reset to 0.
  id = 5;
  EXPECT_EQ(dalProfListaAccPieceFltByFiltro_first("S1", "NONE", -1, 0, &r.value, &id, -1, -1, -1), -1);
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbLinks, TwoProfilesAndSharedSlots) {
  Guarded<ProfileAccessoryRow> r;
  int32_t id = 0;
  auto next = [](ProfileAccessoryRow* row, int32_t stop) { return dalProfListaAcc2PieceFltByFiltro_next(row, stop); };
  // Both directions of the pair, group 4.
  EXPECT_EQ(Codes(dalProfListaAcc2PieceFltByFiltro_first("S1", "P1", "S1", "P2", 4, 1, &r.value, &id), r, next),
            (std::vector<std::string>{"", "BACK"}));
  EXPECT_EQ(id, Key("S1", "P1"));
  // One unknown profile of the two is enough for -1, although S1/P1 exists.
  EXPECT_EQ(dalProfListaAcc2PieceFltByFiltro_first("S1", "P1", "S1", "NONE", 4, 1, &r.value, &id), -1);
  // A listing of the shared slot goes on with whichever pair opened it; the insert listing stays.
  ASSERT_EQ(dalProfListaAccPieceFltByFiltroInsert_first("S1", "P1", -1, 0, &r.value, nullptr, -1, -1, -1), 1);
  ASSERT_EQ(dalProfListaAccPieceFltByFiltro_first("S1", "P1", -1, 0, &r.value, nullptr, -1, -1, -1), 1);
  // Opening the pair's listing replaces the plain one opened just before. The plain `_next` below
  // therefore reads the second row of the pair, BACK, and not the second row of S1/P1.
  ASSERT_EQ(dalProfListaAcc2PieceFltByFiltro_first("S1", "P1", "S1", "P2", 4, 0, &r.value, &id), 1);
  ASSERT_EQ(dalProfListaAccPieceFltByFiltro_next(&r.value, 0), 1);
  EXPECT_STREQ(r.value.Codice, "BACK");
  // This listing was opened before the other two and has not moved since, so it goes on to its
  // second row, where 9000 is the default for a NULL angle.
  ASSERT_EQ(dalProfListaAccPieceFltByFiltroInsert_next(&r.value, 0), 1);
  EXPECT_EQ(r.value.AngoloDX, 9000);
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbLinks, RowsByStyleAndByPieceTranslated) {
  // A description that matches a key in this file comes back as the text behind the key; "Altro"
  // has no entry and comes back as it is. The inner block closes the stream, so the text is
  // written out before the listing opens.
  const fs::path msg = platform::ProgramFolder() / "qv_gui.msg";
  { std::ofstream(msg) << "DESC_KEY Descrizione tradotta\r"; }
  Guarded<ProfileAccessoryRow> r;
  // The filling makes fields the call leaves alone recognisable. Only the first character of
  // Codice is cleared, so the 'x' behind it still shows whether anything wrote there.
  std::memset(&r.value, 'x', sizeof r.value);
  r.value.Codice[0] = '\0';
  ASSERT_EQ(dalProfListaAccPieceFltStyle_first(5, &r.value), 1);
  EXPECT_STREQ(r.value.Descr, "Descrizione tradotta");
  EXPECT_STREQ(r.value.Filtro, "F1");
  EXPECT_EQ(r.value.GruppoId, 3);
  EXPECT_DOUBLE_EQ(r.value.Lung, 1234.0);  // whole, a half to even
  EXPECT_EQ(r.value.Codice[1], 'x');       // the style pair writes its own fields only
  ASSERT_EQ(dalProfListaAccPieceFltStyle_next(&r.value, 0), 1);
  EXPECT_STREQ(r.value.Descr, "Altro");
  // Half to even takes 1234.5 to 1234 and 1235.5 to 1236; rounding halves up would turn the first
  // into 1235.
  EXPECT_DOUBLE_EQ(r.value.Lung, 1236.0);
  EXPECT_EQ(dalProfListaAccPieceFltStyle_next(&r.value, 0), 0);

  ASSERT_EQ(dalProfListaAccPieceFlt_first(Key("S1", "P1"), &r.value), 1);
  EXPECT_DOUBLE_EQ(r.value.peso_min, -1.0);  // NULL: no bound
  EXPECT_DOUBLE_EQ(r.value.peso_max, 20.25);
  ASSERT_EQ(dalProfListaAccPieceFlt_next(&r.value, 0), 1);
  // A stop of 1 gives 0 and closes the listing, so the ordinary call after it gives -1, just as
  // after a normal end.
  EXPECT_EQ(dalProfListaAccPieceFlt_next(&r.value, 1), 0);
  EXPECT_EQ(dalProfListaAccPieceFlt_next(&r.value, 0), -1);

  std::vector<std::string> filters;
  for (int32_t k = dalProfListaAccPieceFltStyleDefault_first(5, 9, &r.value); k == 1;
       k = dalProfListaAccPieceFltStyleDefault_next(&r.value, 0))
    filters.push_back(r.value.Filtro);
  // Facade 9 has a default of its own, which takes the place of the style's G-STYLE instead of
  // being listed beside it.
  EXPECT_EQ(filters, std::vector<std::string>{"G-FAC9"});
  ASSERT_EQ(dalProfListaAccPieceFltStyleDefault_first(5, 3, &r.value), 1);
  EXPECT_STREQ(r.value.Filtro, "G-STYLE");  // no default of its own for facade 3
  EXPECT_TRUE(r.Intact());
  // Removed so that later tests do not find the translation.
  fs::remove(msg);
}

TEST_F(DbLinks, AccessoryListAndLinkEdits) {
  Guarded<ProfileAccessoryRuleRecord> rule;
  ASSERT_EQ(dalProfListaAcc_first("S1", "P1", 0, &rule.value), 1);
  EXPECT_EQ(rule.value.NeedColor, 1);  // stored negated
  EXPECT_EQ(rule.value.Opzionale, 1);  // absolute
  EXPECT_EQ(rule.value.Virtual, 1);
  EXPECT_STREQ(rule.value.FormulaDist, "D");
  EXPECT_EQ(rule.value.DimRifDist, 8);
  EXPECT_EQ(dalProfListaAcc_first("S1", "NONE", 0, &rule.value), -1);

  // A link stored from the rule record reads back as it was given.
  ProfileAccessoryRuleRecord add = rule.value;
  std::snprintf(add.Utilizzo, sizeof add.Utilizzo, "NUOVO");
  std::snprintf(add.Codice, sizeof add.Codice, "N1");
  add.Opzionale = 1;
  add.LimInfRange = 0.125;
  const int32_t p2 = Key("S1", "P2");
  EXPECT_EQ(dalAggiungiAccSuProf(p2, 55, &add), 1);
  // The record carries 1 and the table holds -1: the sign is turned when the link is stored and
  // turned back when it is read.
  EXPECT_EQ(Scalar("SELECT Opzionale FROM ProfiliAccessori WHERE Codice = 'N1'"), -1);
  std::vector<ProfileAccessoryRuleRecord> back;
  for (int32_t k = dalProfListaAcc_first("S1", "P2", 0, &rule.value); k == 1; k = dalProfListaAcc_next(&rule.value, 0))
    back.push_back(rule.value);
  // One link comes with the sample and one was just added; the new one is listed last.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_STREQ(back[1].Utilizzo, "NUOVO");
  EXPECT_EQ(back[1].Opzionale, 1);
  EXPECT_DOUBLE_EQ(back[1].LimInfRange, 0.125);
  EXPECT_EQ(back[1].DimRifDist, 8);
  // The result is a count, not a yes or no: 2 with the added link and 1 after its removal. A -1
  // leaves that condition open.
  EXPECT_EQ(dalProfHaAccCollegati(p2, -1, -1), 2);
  EXPECT_EQ(dalProfHaAccCollegati(Key("S1", "P1"), 10, -1), 1);
  EXPECT_EQ(dalProfHaAccCollegati(Key("S1", "P1"), -1, 4), 1);
  EXPECT_EQ(dalCancellaAccSuProf(p2, 55), 1);
  // The delete gives the number of links removed, so repeating it gives 0 and not an error.
  EXPECT_EQ(dalCancellaAccSuProf(p2, 55), 0);
  EXPECT_EQ(dalProfHaAccCollegati(p2, -1, -1), 1);
  EXPECT_TRUE(rule.Intact());
}

TEST_F(DbLinks, CompatibilityRules) {
  // Starts zeroed, so fields that are not set count as empty texts. Each later `set` changes one
  // field and the others carry over to the next check.
  CompatibilityRequest q = {};
  auto set = [](char* f, size_t n, const char* v) { std::snprintf(f, n, "%s", v); };
  set(q.SerieProfilo, 30, "S1");
  set(q.CodiceProfilo, 30, "P1");
  set(q.MarcaAccessorio, 31, "NONE");
  set(q.TipoFacciata, 51, "FAC_A");
  // The first rule asks for S1/P2 among the further profiles.
  EXPECT_EQ(dalProfAccCompatibile(&q), 0);
  set(q.SerieProfilo2, 30, "S1");
  set(q.CodiceProfilo2, 30, "P2");
  // 1 means that a rule fits, 0 that the profile has rules but none fits, and -1 that it has no
  // complete rule.
  EXPECT_EQ(dalProfAccCompatibile(&q), 1);
  set(q.TipoFacciata, 51, "FAC_B");  // the second rule, any profiles
  EXPECT_EQ(dalProfAccCompatibile(&q), 1);
  set(q.TipoFacciata, 51, "fac_b");  // case counts
  EXPECT_EQ(dalProfAccCompatibile(&q), 0);
  set(q.CodiceProfilo, 30, "P2");  // two rows: no complete rule
  EXPECT_EQ(dalProfAccCompatibile(&q), -1);
  set(q.CodiceProfilo, 30, "NONE");
  EXPECT_EQ(dalProfAccCompatibile(&q), -1);
}

TEST_F(DbLinks, DefaultFixings) {
  GuardedText<255> f;
  int32_t order = -1, kind = -1;
  std::vector<std::string> rows;
  for (int32_t k = dalGet_FacadeDefaultFissaggi_first(1, f.get(), &order, 5, &kind); k == 1;
       k = dalGet_FacadeDefaultFissaggi_next(f.get(), &order, &kind, 0))
    rows.push_back(f.str() + ":" + std::to_string(order) + ":" + std::to_string(kind));
  // Each entry is packed as text:order:kind, so "G-B:2:1" is G-B with order 2 and kind 1.
  EXPECT_EQ(rows, (std::vector<std::string>{"G-A:1:0", "G-B:2:1"}));
  ASSERT_EQ(dalGet_DefaultFissaggiStyle_first(5, f.get(), &order, 9, nullptr), 1);
  EXPECT_EQ(f.str(), "S-1");
  EXPECT_EQ(order, 1);
  // One slot: the facade's next goes on with the style listing (here at its end).
  EXPECT_EQ(dalGet_FacadeDefaultFissaggi_next(f.get(), &order, &kind, 0), 0);
  // The apostrophe would end a quoted SQL literal, so reading the same text back shows that it was
  // passed on whole.
  EXPECT_EQ(dalInsFacadeDefaultFissaggi("G'NEW", 3, 7), 1);
  ASSERT_EQ(dalGet_FacadeDefaultFissaggi_first(3, f.get(), &order, 7, &kind), 1);
  EXPECT_EQ(f.str(), "G'NEW");
  EXPECT_EQ(dalUpdFacadeDefaultFissaggi("G-UPD", 3, 7), 1);
  ASSERT_EQ(dalGet_FacadeDefaultFissaggi_first(3, f.get(), &order, 7, &kind), 1);
  EXPECT_EQ(f.str(), "G-UPD");
  // Insert, update and delete give the number of rows touched: 0 here because 3/8 has no entry,
  // and 0 again for the second delete of 3/7.
  EXPECT_EQ(dalUpdFacadeDefaultFissaggi("G-UPD", 3, 8), 0);
  EXPECT_EQ(dalHaFissaggiSerie(2, 12), 1);
  EXPECT_EQ(dalHaFissaggiSerie(2, 13), 0);
  EXPECT_EQ(dalDelFacadeDefaultFissaggi(3, 7), 1);
  EXPECT_EQ(dalDelFacadeDefaultFissaggi(3, 7), 0);
  EXPECT_TRUE(f.Intact());
}

// Closing the database ends every listing, the insert listing by filter too.
TEST_F(DbLinks, ClosingTheDatabaseEndsEveryListing) {
  ProfileAccessoryRow r;
  ASSERT_EQ(dalProfListaAccPieceFltByFiltroInsert_first("S1", "P1", -1, 0, &r, nullptr, -1, -1, -1), 1);
  ASSERT_EQ(dalProfListaAccPieceFltStyle_first(5, &r), 1);
  // Both listings still have to be open at this point. After the reopening, -1 shows that they
  // were dropped, whereas 1 or 0 would mean that an old listing was still being read.
  dalCloseDatabase();
  ASSERT_EQ(dalOpenDatabase(""), 1);
  EXPECT_EQ(dalProfListaAccPieceFltByFiltroInsert_next(&r, 0), -1);
  EXPECT_EQ(dalProfListaAccPieceFltStyle_next(&r, 0), -1);
}

TEST_F(DbLinks, HostileTexts) {
  // Taken before any text is stored and compared at the end, when the links added here have been
  // deleted again.
  const long long links = Scalar("SELECT COUNT(*) FROM ProfiliAccessori");
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    ProfileAccessoryRow row;
    int32_t id = 1;
    EXPECT_EQ(dalProfListaAccPieceFltByFiltro_first(x, x, -1, 1, &row, &id, -1, -1, -1), -1);
    EXPECT_EQ(dalProfListaAcc2PieceFltByFiltro_first(x, x, x, x, -1, 1, &row, &id), -1);
    ProfileAccessoryRuleRecord rule = {};
    EXPECT_EQ(dalProfListaAcc_first(x, x, 0, &rule), -1);
    // 26 bytes hold 25 characters and the terminator. Longer texts are cut here, which is why the
    // expected list below is built with substr(0, 25).
    for (char* f : {rule.Utilizzo, rule.Marca, rule.Serie, rule.Codice, rule.FormulaL, rule.FormulaR2, rule.FormulaDist})
      std::snprintf(f, 26, "%s", x);
    // The keys are the same in every round, so the links pile up to one per text; the count, the
    // listing and the final delete below rely on that.
    EXPECT_EQ(dalAggiungiAccSuProf(999, 998, &rule), 1);
    EXPECT_EQ(dalInsFacadeDefaultFissaggi(x, 99, 98), 1);
    GuardedText<255> f;
    int32_t o, k;
    ASSERT_EQ(dalGet_FacadeDefaultFissaggi_first(99, f.get(), &o, 98, &k), 1);
    EXPECT_EQ(f.str(), text);
    EXPECT_EQ(dalUpdFacadeDefaultFissaggi(x, 99, 98), 1);
    // Deleted in each round, so that the next `_first` for 99/98 finds its own text and not an
    // earlier one.
    EXPECT_EQ(dalDelFacadeDefaultFissaggi(99, 98), 1);
    CompatibilityRequest q = {};
    std::snprintf(q.SerieProfilo, 30, "%s", x);
    std::snprintf(q.TipoFacciata, 51, "%s", x);
    EXPECT_EQ(dalProfAccCompatibile(&q), -1);
  }
  ProfileAccessoryRuleRecord rule;
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM ProfiliAccessori WHERE IdProf = 999"),
            static_cast<long long>(HostileTexts().size()));
  // Stored as written: read back through the listing of profile key 999.
  std::vector<std::string> stored;
  // The links were stored under key 999 without a profile. The listing goes by series and code, so
  // a profile with that key has to exist before they can be read.
  Exec("INSERT INTO Profili (pkId, Serie, Codice) VALUES (999, 'HX', 'HX')");
  for (int32_t k = dalProfListaAcc_first("HX", "HX", 0, &rule); k == 1; k = dalProfListaAcc_next(&rule, 0))
    stored.push_back(rule.Utilizzo);
  std::vector<std::string> expected;
  for (const std::string& t : HostileTexts()) expected.push_back(t.substr(0, 25));
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(dalCancellaAccSuProf(999, 998), static_cast<int32_t>(HostileTexts().size()));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ProfiliAccessori"), links);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
