// Profiles and series: key lookups, series kinds, code listings and writers on the sample rows.
#include "libs/qvpdal/families/catalogue.h"

#include <algorithm>

#include "libs/qvpdal/engine/connections.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Runs the profile and series calls on the sample rows and checks their return codes, their output
// texts and, after writes, the rows counted by SQL. Key turns a series and a code into the number
// that the by-key readers take. The listings keep their state between calls: a first call opens
// one and gives its first row, and the next calls, which name no series, continue it until it ends
// or is stopped. The code for a missing row differs by call: -1 from IdProfilo, 0 from
// dalGetProfileCodeById.
class DbCatalogue : public DbTest {
 protected:
  // Uses EXPECT because the ASSERT macros work only in functions that return void. A failed lookup
  // is recorded and the test goes on with the key as it stands.
  int32_t Key(const char* series, const char* code) {
    int32_t key = -7;
    EXPECT_EQ(IdProfilo(series, code, &key), 1) << series << "/" << code;
    return key;
  }
};

TEST_F(DbCatalogue, KeysAndTextsOfProfiles) {
  const int32_t p1 = Key("S1", "P1");
  EXPECT_GT(p1, 0);
  // The preset 42 shows that a failed lookup leaves the caller's key alone.
  int32_t untouched = 42;
  EXPECT_EQ(IdProfilo("S1", "NONE", &untouched), -1);
  EXPECT_EQ(untouched, 42);

  std::string series, code;
  EXPECT_EQ(ProfiloDaId(p1, series, code), 1);
  EXPECT_EQ(series, "S1");
  EXPECT_EQ(code, "P1");
  std::string descr;
  EXPECT_EQ(CodiceDescrProfiloDaId(Key("S1", "P3"), code, descr), 1);
  EXPECT_EQ(code, "P3");
  EXPECT_EQ(descr, "Anta d'angolo");
  // A failed read must not clear the caller's text, so series gets a value that no sample row
  // supplies.
  series = "kept";
  EXPECT_EQ(ProfiloDaId(0, series, code), -1);
  EXPECT_EQ(series, "kept");

  GuardedText<31> text;
  EXPECT_EQ(dalGetProfileCodeById(p1, text.get()), 1);
  EXPECT_EQ(text.str(), "P1");
  EXPECT_TRUE(text.Intact());
  // A missing key gives 0 here, where ProfiloDaId gives -1, and the buffer keeps P1 from the call
  // before.
  EXPECT_EQ(dalGetProfileCodeById(99999, text.get()), 0);
  EXPECT_EQ(text.str(), "P1");

  const int32_t s1 = dalGetSerieIdByCode("SF");
  EXPECT_GT(s1, 0);
  EXPECT_EQ(dalGetSerieIdByCode("NOPE"), 0);
  EXPECT_EQ(dalGetSerieCodeById(s1, text.get()), 1);
  EXPECT_EQ(text.str(), "SF");
  EXPECT_TRUE(text.Intact());
}

TEST_F(DbCatalogue, LevelClassAndFilterOfAProfile) {
  int32_t level = -1;
  GuardedText<51> useClass, uid;
  EXPECT_EQ(dalGetProfLevelId("S1", "P1", &level, useClass.get()), 1);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(useClass.str(), "A2");
  // A NULL class of use is the empty text, the level is written.
  EXPECT_EQ(dalGetProfLevelId("S1", "P2", &level, useClass.get()), 1);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(useClass.str(), "");
  // A null code is refused with -1, while a code that merely has no row gives 0 on the next line.
  EXPECT_EQ(dalGetProfLevelId("S1", nullptr, &level, useClass.get()), -1);
  EXPECT_EQ(dalGetProfLevelId("S1", "NONE", &level, useClass.get()), 0);
  EXPECT_EQ(dalGetProfFiltroUid("S1", "P1", uid.get()), 1);
  EXPECT_EQ(uid.str(), "F-01");
  EXPECT_TRUE(useClass.Intact() && uid.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbCatalogue, SeriesListingsAndKinds) {
  std::vector<std::string> all;
  GuardedText<31> s;
  // The loop ends on 0 as well as on -1, so a failed first call would leave the list empty; the
  // searches for S1 and SF below would then fail.
  for (int32_t r = dalGet_serie_prof_first(s.get(), 0); r == 1; r = dalGet_serie_prof_next(s.get(), 0, 0))
    all.push_back(s.str());
  // The profile series in order, not the panel and glass series.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  // This s hides the buffer s within the loop. The search compares a std::string with a C text, so
  // it goes by content and not by address.
  for (const char* s : {"S1", "SF"}) EXPECT_NE(std::find(all.begin(), all.end(), s), all.end()) << s;
  for (const char* s : {"PAN1", "VET1"}) EXPECT_EQ(std::find(all.begin(), all.end(), s), all.end()) << s;
  EXPECT_EQ(dalGet_serie_prof_next(s.get(), 0, 0), -1);  // the listing has ended
  EXPECT_EQ(dalGet_serie_prof_fac_first(s.get(), 0), 1);
  EXPECT_EQ(s.str(), "SF");
  EXPECT_EQ(dalGet_serie_prof_fac_next(s.get(), 0, 0), 0);
  EXPECT_TRUE(s.Intact());

  EXPECT_EQ(dalGet_serie_type("S1"), 1);
  EXPECT_EQ(dalGet_serie_type("PAN1"), 3);
  EXPECT_EQ(dalGet_serie_type("VET1"), 2);
  EXPECT_EQ(dalGet_serie_type("NONE"), -1);

  // 9 is neither value of the flag, so it shows whether the call wrote anything.
  int32_t lk = 9;
  EXPECT_EQ(dalIsSerieLk("SF", &lk), 1);
  EXPECT_EQ(lk, 1);  // a true mark (-1) arrives as 1
  lk = 9;
  EXPECT_EQ(dalIsSerieLk("NONE", &lk), 0);
  EXPECT_EQ(lk, 9);
}

TEST_F(DbCatalogue, CodesOfASeriesWithinTheGivenSizes) {
  GuardedText<31> code;
  // The size counts the terminator: 5 bytes hold "Tela" and the zero.
  GuardedText<5> descr;  // "Telaio L" is cut to 4 characters
  ASSERT_EQ(dalGet_code_prof_first("S1", code.get(), 31, descr.get(), 5), 1);
  EXPECT_EQ(code.str(), "P1");
  EXPECT_EQ(descr.str(), "Tela");
  ASSERT_EQ(dalGet_code_prof_next(code.get(), 31, descr.get(), 5, 0), 1);
  EXPECT_EQ(code.str(), "P2");
  EXPECT_EQ(descr.str(), "");
  // A last argument of 1 closes the listing and returns 0. The call after it finds no listing open
  // and returns -1.
  EXPECT_EQ(dalGet_code_prof_next(code.get(), 31, descr.get(), 5, 1), 0);  // stopped
  EXPECT_EQ(dalGet_code_prof_next(code.get(), 31, descr.get(), 5, 0), -1);
  EXPECT_TRUE(code.Intact() && descr.Intact());
  EXPECT_EQ(dalGet_code_prof_first(nullptr, code.get(), 31, descr.get(), 5), -1);
}

TEST_F(DbCatalogue, WritersStoreWhatTheReadersReturn) {
  EXPECT_EQ(dalIns_prof_serie("S9"), 1);
  EXPECT_EQ(dalGet_serie_type("S9"), 1);
  EXPECT_EQ(dalIns_prof_code("S9", "N1", 1.5f, 2.25f, "Nuovo", 3.125, 6000.0), 1);
  GuardedText<31> code;
  GuardedText<101> descr;
  ASSERT_EQ(dalGet_code_prof_first("S9", code.get(), 31, descr.get(), 101), 1);
  EXPECT_EQ(code.str(), "N1");
  EXPECT_EQ(descr.str(), "Nuovo");
  // The listing returns only code and description, so the measures are checked by SQL. 1.5, 2.25
  // and 3.125 are exact in binary, so the comparison with = holds even for the values passed as
  // float.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili WHERE Serie = 'S9' AND Larghezza = 1.5 AND Altezza = 2.25 AND "
                   "Peso = 3.125 AND LungBarra = 6000"),
            1);
  EXPECT_EQ(dalUpd_prof_code("S9", "N1", 4.0f, 5.0f, "Cambiato", 1.0, 2.0), 1);
  ASSERT_EQ(dalGet_code_prof_first("S9", code.get(), 31, descr.get(), 101), 1);
  EXPECT_EQ(descr.str(), "Cambiato");
  EXPECT_EQ(dalUpd_prof_code("S9", "NONE", 4.0f, 5.0f, "x", 1.0, 2.0), 0);
  // Counted just before the delete, so the difference of 1 shows that no other profile went with
  // N1.
  const long long before = Scalar("SELECT COUNT(*) FROM Profili");
  EXPECT_EQ(dalCancellaCodiceProf("S9", "N1"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili"), before - 1);
  EXPECT_EQ(dalCancellaCodiceProf("S9", "N1"), 0);
}

TEST_F(DbCatalogue, HostileTextsAreStoredAndFoundAsWritten) {
  const long long profiles = Scalar("SELECT COUNT(*) FROM Profili");
  const long long series = Scalar("SELECT COUNT(*) FROM Serie");
  int n = 0;
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    // Each pass has its own code, K0 to K11 for the twelve texts, while the text itself serves as
    // series and description.
    const std::string code = "K" + std::to_string(n++);
    ASSERT_EQ(dalIns_prof_serie(text.c_str()), 1);
    ASSERT_EQ(dalIns_prof_code(text.c_str(), code.c_str(), 1, 1, text.c_str(), 0, 0), 1);
    int32_t key = 0;
    ASSERT_EQ(IdProfilo(text.c_str(), code.c_str(), &key), 1);
    std::string s, c;
    ASSERT_EQ(ProfiloDaId(key, s, c), 1);
    EXPECT_EQ(s, text);
    GuardedText<31> code2;
    GuardedText<101> descr;
    ASSERT_EQ(dalGet_code_prof_first(text.c_str(), code2.get(), 31, descr.get(), 101), 1);
    EXPECT_EQ(descr.str(), text);
    // Taken as a LIKE pattern, "%" would also list the profiles of the sample series, and this
    // call would return 1.
    EXPECT_EQ(dalGet_code_prof_next(code2.get(), 31, descr.get(), 101, 0), 0);  // a pattern would match more
    EXPECT_EQ(dalGet_serie_type(text.c_str()), 1);
    EXPECT_GT(dalGetSerieIdByCode(text.c_str()), 0);
    int32_t lk = 5;
    EXPECT_EQ(dalIsSerieLk(text.c_str(), &lk), 1);
    EXPECT_EQ(lk, 0);
    GuardedText<51> uid;
    EXPECT_EQ(dalGetProfFiltroUid(text.c_str(), code.c_str(), uid.get()), 1);
    int32_t level = 0;
    GuardedText<51> useClass;
    EXPECT_EQ(dalGetProfLevelId(text.c_str(), "NONE", &level, useClass.get()), 0);
    EXPECT_EQ(dalUpd_prof_code(text.c_str(), code.c_str(), 1, 1, text.c_str(), 0, 0), 1);
    EXPECT_EQ(dalCancellaCodiceProf(text.c_str(), code.c_str()), 1);
  }
  // Each pass deletes its profile but keeps its series, so profiles are back at the old count and
  // series have grown by one per text.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili"), profiles);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Serie"), series + static_cast<long long>(HostileTexts().size()));
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

TEST_F(DbCatalogue, MissingQueriesGiveMinusOneWithoutABox) {
  // The helper also clears the compiled queries and the file cache; otherwise a query loaded
  // earlier could still answer.
  WithoutQueryFiles((env->root / "nowhere").string());
  int32_t key = 0;
  char text[64];
  EXPECT_EQ(IdProfilo("S1", "P1", &key), -1);
  EXPECT_EQ(dalGet_serie_type("S1"), -1);
  EXPECT_EQ(dalIns_prof_serie("S8"), -1);
  EXPECT_EQ(dalGet_serie_prof_first(text, 0), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
