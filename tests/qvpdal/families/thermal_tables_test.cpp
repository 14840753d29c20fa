// Thermal reference tables and shading lists on the sample rows of samples/dal/families/thermal.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "libs/qvpdal/families/thermal.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbThermalTables = DbTest;

// Checks the reference tables behind the thermal calculation, first the single-row lookups and
// then the lists. A lookup returns 1 when the row exists, even if the wanted column is empty, and
// 0 only when there is no row, in which case the output keeps its old value. The lists are walked
// to their end and joined into one string, so order, count and content are compared at once. One
// list is left half read while others run, which shows that they do not share a position.
TEST_F(DbThermalTables, SingleRowsOfProfilesAndMaterials) {
  Guarded<char[DAL_TT_LINE]> line;
  ASSERT_EQ(dalGetLineaEsteticaTermoTrasmittanzaBySerieCode("S70", "P1", line.value), 1);
  EXPECT_STREQ(line.value, "Classica");
  ASSERT_EQ(dalGetLineaEsteticaTermoTrasmittanzaBySerieCode("S70", "P'2", line.value), 1);
  // The profile has a row without a line, so the result is still 1 and the text left by P1 is
  // cleared.
  EXPECT_STREQ(line.value, "");
  double b = -1;
  ASSERT_EQ(dalGetTaglioTermicoProfilo("S70", "P1", &b), 1);
  EXPECT_EQ(b, 0.75);
  ASSERT_EQ(dalGetTaglioTermicoProfilo("S70", "P'2", &b), 1);
  EXPECT_EQ(b, 0.0);
  b = -1;
  EXPECT_EQ(dalGetTaglioTermicoProfilo("S70", "P9", &b), 0);
  // With no row for P9 the output is not touched, which sets it apart from P'2, where the row
  // exists and 0.0 is written.
  EXPECT_EQ(b, -1);
  EXPECT_EQ(dalGetTaglioTermicoProfilo("S70", nullptr, &b), -1);

  int32_t id = -1;
  Guarded<char[DAL_TT_TEXT]> descr, key;
  ASSERT_EQ(dalGetMaterialeBySerie("S70", &id, descr.value, key.value), 1);
  EXPECT_EQ(id, 1);
  EXPECT_STREQ(descr.value, "Polivinile");
  EXPECT_STREQ(key.value, "PVC");
  ASSERT_EQ(dalGetMaterialeBySerie("S80", &id, descr.value, key.value), 1);
  // The series is found without a material: id 0 and empty texts, but still a result of 1.
  EXPECT_EQ(id, 0);
  EXPECT_STREQ(key.value, "");
  EXPECT_EQ(dalGetMaterialeBySerie("S80", &id, nullptr, key.value), -1);
  // The material of a series changes; the id goes before the series.
  EXPECT_EQ(dalUpdMaterialeBySerie("S80", 2), 1);
  ASSERT_EQ(dalGetMaterialeBySerie("S80", &id, descr.value, key.value), 1);
  EXPECT_EQ(id, 2);
  // The update was given only the id; the description comes from the material that id points to.
  EXPECT_STREQ(descr.value, "Alluminio");
  EXPECT_EQ(dalUpdMaterialeBySerie(nullptr, 2), 0);
  // The id 9 is used nowhere else, so counting it next shows whether the text matched any series.
  EXPECT_EQ(dalUpdMaterialeBySerie("S80' OR '1'='1", 9), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TTMaterialiSerie WHERE IdMateriale = 9"), 0);
  for (auto* g : {&descr, &key}) EXPECT_TRUE(g->Intact());
  EXPECT_TRUE(line.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbThermalTables, ListsWalkTheirRows) {
  Guarded<char[DAL_TT_TEXT]> text;
  int32_t n = -1;
  double a = -1, c = -1;
  std::string all;
  for (int r = dalGetMaterialeList_first(text.value, &n); r == 1; r = dalGetMaterialeList_next(text.value, &n, 0))
    all += std::string(text.value) + "=" + std::to_string(n) + ",";
  // The second material has no key text but still appears with its id.
  EXPECT_EQ(all, "PVC=1,=2,");
  all.clear();
  for (int r = dalGetRshFactorList_first(text.value, &a); r == 1; r = dalGetRshFactorList_next(text.value, &a, 0))
    all += std::string(text.value) + "=" + std::to_string(a) + ",";
  // std::to_string prints six decimals, so 0.12 becomes 0.120000.
  EXPECT_EQ(all, "R1=0.120000,R2=0.000000,");
  all.clear();
  for (int r = dalGetTermotrasmVariantiList_first(text.value); r == 1;
       r = dalGetTermotrasmVariantiList_next(text.value, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "BASE,PLUS,");
  // A factor written reads back in the Uw list.
  EXPECT_EQ(dalInsTTFactor("Zona 'B'", 2.5, 0.9), 1);
  all.clear();
  for (int r = dalGetUwFactorList_first(text.value, &a, &c); r == 1;
       r = dalGetUwFactorList_next(text.value, &a, &c, 0))
    all += std::string(text.value) + "=" + std::to_string(a) + "/" + std::to_string(c) + ",";
  EXPECT_EQ(all, "Zona A=3.200000/1.100000,Zona 'B'=2.500000/0.900000,");

  // The four shading lists; one walked while another is half read.
  struct ShadingList {
    int32_t (*first)(char*, int32_t*);
    int32_t (*next)(char*, int32_t*, int32_t);
    const char* rows;
  } lists[] = {{dalGetSchermaturaColoreList_first, dalGetSchermaturaColoreList_next, "Bianco=10,=0,"},
               {dalGetSchermaturaFattoreSolareGList_first, dalGetSchermaturaFattoreSolareGList_next, "G1=20,"},
               {dalGetSchermaturaPosizioneList_first, dalGetSchermaturaPosizioneList_next, "Interna=30,Esterna=31,"},
               {dalGetSchermaturaTrasparenzaList_first, dalGetSchermaturaTrasparenzaList_next, "Opaca=40,"}};
  char position[DAL_TT_TEXT];
  int32_t positionValue;
  // Opens the position list and leaves it after its first row, Interna, while the loop below runs
  // the others to their end.
  ASSERT_EQ(dalGetSchermaturaPosizioneList_first(position, &positionValue), 1);
  // Index 2 is left out because it is the list held open; starting it again would lose its place.
  for (const ShadingList& l : {lists[0], lists[1], lists[3]}) {
    all.clear();
    for (int r = l.first(text.value, &n); r == 1; r = l.next(text.value, &n, 0))
      all += std::string(text.value) + "=" + std::to_string(n) + ",";
    EXPECT_EQ(all, l.rows);
  }
  ASSERT_EQ(dalGetSchermaturaPosizioneList_next(position, &positionValue, 0), 1);
  // The second row follows although three other walks began and ended in between.
  EXPECT_STREQ(position, "Esterna");
  EXPECT_EQ(dalGetSchermaturaColoreList_first(text.value, nullptr), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
  ASSERT_EQ(dalGetSchermaturaColoreList_first(text.value, &n), 1);
  // Stopping after the first row gives 0 at once, and only the step after that is an error with a
  // box.
  EXPECT_EQ(dalGetSchermaturaColoreList_next(text.value, &n, 1), 0);
  EXPECT_EQ(dalGetSchermaturaColoreList_next(text.value, &n, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);

  double tau = -1, rho = -1;
  // 10 and 40 are the numbers the lists above gave for Bianco and Opaca. The pair 10 and 41 has no
  // row, so tau keeps its -1 further down.
  ASSERT_EQ(dalGetSchermaturaTauRho(10, 40, &tau, &rho), 1);
  EXPECT_EQ(tau, 0.05);
  EXPECT_EQ(rho, 0.0);
  tau = -1;
  EXPECT_EQ(dalGetSchermaturaTauRho(10, 41, &tau, &rho), 0);
  EXPECT_EQ(tau, -1);
  EXPECT_EQ(dalGetSchermaturaTauRho(10, 40, nullptr, &rho), -1);
  EXPECT_TRUE(text.Intact());
}

}  // namespace
}  // namespace qvpdal::test
