// Substitution and removal of profiles, node checks and fixings, archive versions.
#include "libs/qvpdal/families/profile_maintenance.h"

#include <algorithm>

#include "libs/qvpdal/families/catalogue.h"
#include "libs/qvpdal/families/compounds.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbProfileMaintenance = DbTest;

TEST_F(DbProfileMaintenance, SubstitutionMarks) {
  std::vector<std::string> codes;
  GuardedText<31> c;
  for (int32_t r = dalListaProfDaSost_first("S1", c.get()); r == 1; r = dalListaProfDaSost_next(c.get(), 0))
    codes.push_back(c.str());
  EXPECT_EQ(codes, (std::vector<std::string>{"P1", "P2"}));
  // The loop ended on a 0, which also closed the listing, so one more next is an error and not a
  // second 0.
  EXPECT_EQ(dalListaProfDaSost_next(c.get(), 0), -1);
  EXPECT_TRUE(c.Intact());
  int32_t mark = 0;
  // The result is not a "found" flag. P1 gives 1 with mark 1, but P2 gives 0 with mark 2, the same
  // result as for an unknown profile. A caller who needs the mark has to read it from the output.
  EXPECT_EQ(dalSostituisciProfilo("S1", "P1", &mark), 1);  // -1 stored: absolute 1
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(dalSostituisciProfilo("S1", "P2", &mark), 0);
  EXPECT_EQ(mark, 2);
  EXPECT_EQ(dalSostituisciProfilo("S1", "P2", nullptr), 0);
  // With 7 set beforehand, the check shows that an unknown profile leaves the output alone. A
  // caller has to initialise it.
  mark = 7;
  EXPECT_EQ(dalSostituisciProfilo("S1", "NONE", &mark), 0);
  EXPECT_EQ(mark, 7);
  // Unlike the call above, this one returns the value itself: 3 both as result and in the output.
  EXPECT_EQ(dalNoSpuntaturaProfilo("S1", "P1", &mark), 3);
  EXPECT_EQ(mark, 3);
  EXPECT_EQ(dalNoSpuntaturaProfilo("S1", "P2", nullptr), 0);
  EXPECT_EQ(dalIns_NoMsgCamereDiverse("S1", "P1", "S1", "P2"), 1);
  EXPECT_EQ(dalIns_NoMsgCamereDiverse("S1", "P1", "S1", "P2"), 0);  // recorded once
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NoMsgCamereDiverse WHERE Codice2 = 'P2'"), 1);
}

TEST_F(DbProfileMaintenance, RemovingAProfileRemovesItsCompounds) {
  // Both counts are taken first, so the checks below hold for any number of sample rows.
  const long long profiles = Scalar("SELECT COUNT(*) FROM Profili");
  const long long rows = Scalar("SELECT COUNT(*) FROM ComponentiProfilo");
  // B is a component of CMP and CMP3 and the compostino of CMP: two compounds of 3 and 2 rows.
  EXPECT_EQ(dalTotalRemoveProfile("SC", "B"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili"), profiles - 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo"), rows - 5);
  // CMP2 does not contain B and keeps its two components: the removal follows the use of B and
  // does not clear the series.
  EXPECT_EQ(dalNumComponenti("SC", "CMP2"), 2);
  int32_t key = 0;
  EXPECT_EQ(IdProfilo("SC", "B", &key), 1);  // the profile itself stays
  // The profile is still there but no compound uses it any more, so the result is 0. A profile
  // that does not exist gives -1 instead.
  EXPECT_EQ(dalTotalRemoveProfile("SC", "B"), 0);
  // A profile not in the catalogue removes nothing (the compounds of key 0 are not looked for).
  EXPECT_EQ(dalTotalRemoveProfile("SC", "NONE"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili"), profiles - 2);
}

TEST_F(DbProfileMaintenance, NodeChecksAndFixings) {
  std::vector<std::string> checks;
  GuardedText<31> s;
  int32_t check = -5;
  for (int32_t r = dalGetNodiCheckAcc_first(s.get(), &check); r == 1; r = dalGetNodiCheckAcc_next(s.get(), &check, 0))
    checks.push_back(s.str() + ":" + std::to_string(check));
  // Every series, whatever its name ("%" is no pattern for the single series).
  EXPECT_NE(std::find(checks.begin(), checks.end(), "S1:1"), checks.end());
  EXPECT_NE(std::find(checks.begin(), checks.end(), "SF:0"), checks.end());
  EXPECT_EQ(dalIsNodoCheckAcc("S1", &check), 1);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(dalSetNodiCheckAcc("SF", 1), 1);
  EXPECT_EQ(dalIsNodoCheckAcc("SF", &check), 1);
  EXPECT_EQ(check, 1);
  // "S%" is compared as a plain name. As a pattern it would match S1 and SF and overwrite the 9.
  check = 9;
  EXPECT_EQ(dalIsNodoCheckAcc("S%", &check), 0);
  EXPECT_EQ(check, 9);
  EXPECT_TRUE(s.Intact());

  EXPECT_EQ(dalGet_Fissaggi_From_Node(1, 10, "S1", 20, 30, 2), 1);
  EXPECT_EQ(dalGet_Fissaggi_From_Node(1, 10, "S1", 20, 30, 3), 0);
  // The series comes after the numbers here but between them in the query. Both calls describe the
  // same fixing: 1, 10, 20, 30 and type 3, which was not found one line earlier.
  EXPECT_EQ(dalIns_Fissaggi_From_Node(1, 10, 20, 30, 3, 7.5f, "S1", 2), 1);
  EXPECT_EQ(dalGet_Fissaggi_From_Node(1, 10, "S1", 20, 30, 3), 1);
  // 7.5 has an exact binary form, so the float passed in equals the stored number in this
  // comparison; a step such as 7.1 might not.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FissaggiNodo WHERE Passo = 7.5 AND Quantita = 2"), 1);
}

TEST_F(DbProfileMaintenance, ArchiveVersions) {
  GuardedText<14> g;
  GuardedText<51> v;
  GuardedText<12> n;
  ASSERT_EQ(dalGet_versione_archivi_first(g.get(), v.get(), n.get()), 1);
  EXPECT_EQ(g.str() + "|" + v.str() + "|" + n.str(), "GAMMA1|8.86|3");  // the number as text
  ASSERT_EQ(dalGet_versione_archivi_next(g.get(), v.get(), n.get(), 0), 1);
  // The second row has neither version nor number. Both come back as empty texts, the number too,
  // and not as "0".
  EXPECT_EQ(g.str() + "|" + v.str() + "|" + n.str(), "GAMMA2||");
  EXPECT_EQ(dalGet_versione_archivi_next(g.get(), v.get(), n.get(), 0), 0);
  EXPECT_TRUE(g.Intact() && v.Intact() && n.Intact());
}

TEST_F(DbProfileMaintenance, HostileTexts) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    char out[64];
    int32_t i = 0;
    // Here the texts become real keys: series and profile are stored under them first, and the
    // calls below must find exactly these rows.
    ASSERT_EQ(dalIns_prof_serie(x), 1);
    ASSERT_EQ(dalIns_prof_code(x, x, 0, 0, "", 0, 0), 1);
    EXPECT_EQ(dalListaProfDaSost_first(x, out), 0);
    EXPECT_EQ(dalSostituisciProfilo(x, x, &i), 0);  // a NULL mark
    EXPECT_EQ(dalNoSpuntaturaProfilo(x, x, &i), 0);
    EXPECT_EQ(dalIns_NoMsgCamereDiverse(x, x, x, x), 1);
    // The result is 0 and not -1 because the profile was just inserted and merely has no
    // compounds.
    EXPECT_EQ(dalTotalRemoveProfile(x, x), 0);
    EXPECT_EQ(dalSetNodiCheckAcc(x, 1), 1);
    EXPECT_EQ(dalIsNodoCheckAcc(x, &i), 1);
    EXPECT_EQ(i, 1);
    // The numbers are the same in every round, so only the series tells these rows apart.
    EXPECT_EQ(dalIns_Fissaggi_From_Node(9, 9, 9, 9, 9, 1, x, 1), 1);
    EXPECT_EQ(dalGet_Fissaggi_From_Node(9, 9, x, 9, 9, 9), 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NoMsgCamereDiverse"), static_cast<long long>(HostileTexts().size()));
  // The 1 is the sample row. The fixing inserted by NodeChecksAndFixings must not be counted, so
  // each test depends on starting from fresh sample data.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FissaggiNodo"), 1 + static_cast<long long>(HostileTexts().size()));
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
