// Thermal transmittance values on the sample rows of samples/dal/families/thermal.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/thermal.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbThermalValues = DbTest;

// The outputs start at -1, a value no successful call here is expected to give, so a result left
// unwritten shows up in the comparisons. A call answers 1 for a row, 0 when there is none and -1
// for refused input.
TEST_F(DbThermalValues, EdgesAndPanels) {
  Guarded<char[DAL_TT_TEXT]> descr;
  double psi = -1;
  ASSERT_EQ(dalGetPsiFactorVetriList_first(descr.value, &psi), 1);
  EXPECT_STREQ(descr.value, "Warm edge");
  // The second row has an empty description and still answers 1. The end of the list is told by
  // the result 0 alone, never by empty text.
  ASSERT_EQ(dalGetPsiFactorVetriList_next(descr.value, &psi, 0), 1);
  EXPECT_STREQ(descr.value, "");
  EXPECT_EQ(psi, 0.08);
  EXPECT_EQ(dalGetPsiFactorVetriList_next(descr.value, &psi, 0), 0);
  // Key 7 has a single row, so first gives 0.04 and next gives 0. Key 8 has no row, which is a 0
  // and not an error.
  ASSERT_EQ(dalGetPsiFactorVetri_first(7, &psi), 1);
  EXPECT_EQ(psi, 0.04);
  EXPECT_EQ(dalGetPsiFactorVetri_next(&psi, 1), 0);
  EXPECT_EQ(dalGetPsiFactorVetri_first(8, &psi), 0);
  double u = -1, lin = -1;
  ASSERT_EQ(dalGetTermoTrasmPannelli("PS", "P1", "", &u, &lin), 1);
  EXPECT_EQ(u, 0.9);
  EXPECT_EQ(lin, 0.1);
  // The quote in the treatment has to reach the query as part of the value. The row found is a
  // different one from the plain row above: 0.7 and 0.0 instead of 0.9 and 0.1.
  ASSERT_EQ(dalGetTermoTrasmPannelli("PS", "P1", "T'1", &u, &lin), 1);
  EXPECT_EQ(u, 0.7);
  EXPECT_EQ(lin, 0.0);
  // A null text is refused with -1, while the empty text above is a valid key of its own.
  EXPECT_EQ(dalGetTermoTrasmPannelli("PS", "P1", nullptr, &u, &lin), -1);
  EXPECT_TRUE(descr.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

// Here first answers with the kind of match instead of a plain 1: 3 for the pair of series, 1 for
// the single one and 2 for the default rows. The caller hands that number back to next, so the two
// calls have to agree on it.
TEST_F(DbThermalValues, ProfileCombinationsEitherWayAndTheDefault) {
  Guarded<char[DAL_TT_VARIANT]> variant;
  double u, m, q;
  const char* forward[] = {"SA", "SB"};
  const char* forwardCodes[] = {"A1", "B1"};
  ASSERT_EQ(dalGetTermoTrasmProfili_first(forward, forwardCodes, 2, &u, variant.value, &m, &q, 0), 3) << env->LastBox();
  EXPECT_STREQ(variant.value, "VC");
  EXPECT_EQ(u, 1.4);
  EXPECT_EQ(m, 0.2);
  EXPECT_EQ(dalGetTermoTrasmProfili_next(3, &u, variant.value, &m, &q, 0), 0);
  // Both arrays are turned round together, because each code belongs to the series at the same
  // index. The pair SB/B1, SA/A1 must find the same variant VC as SA/A1, SB/B1.
  const char* backward[] = {"SB", "SA"};
  const char* backwardCodes[] = {"B1", "A1"};
  ASSERT_EQ(dalGetTermoTrasmProfili_first(backward, backwardCodes, 2, &u, variant.value, &m, &q, 0), 3);
  EXPECT_STREQ(variant.value, "VC");
  // With a count of 1 only SA/A1 is read from the same arrays, and the match is the single variant
  // VS.
  ASSERT_EQ(dalGetTermoTrasmProfili_first(forward, forwardCodes, 1, &u, variant.value, &m, &q, 0), 1);
  EXPECT_STREQ(variant.value, "VS");
  EXPECT_EQ(dalGetTermoTrasmProfili_first(forward, forwardCodes, 1, &u, variant.value, &m, &q, 5), 0);  // no default
  // No combination: the default rows of the first series, with no variant and no formula.
  const char* other[] = {"SD"};
  const char* otherCodes[] = {"X"};
  ASSERT_EQ(dalGetTermoTrasmProfili_first(other, otherCodes, 1, &u, variant.value, &m, &q, 0), 2);
  EXPECT_EQ(u, 2.2);
  EXPECT_STREQ(variant.value, "");
  EXPECT_EQ(m, 0.0);
  // The 2 returned by first is passed on, and the walk goes from 2.2 to the second default row,
  // 2.4.
  ASSERT_EQ(dalGetTermoTrasmProfili_next(2, &u, variant.value, &m, &q, 0), 2);
  EXPECT_EQ(u, 2.4);
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(dalGetTermoTrasmProfili_next(4, &u, variant.value, &m, &q, 0), 0);
  // The arrays hold two entries, so a count of 11 has to be refused before any element beyond them
  // is read.
  for (int32_t count : {0, 11})
    EXPECT_EQ(dalGetTermoTrasmProfili_first(forward, forwardCodes, count, &u, variant.value, &m, &q, 0), -1);
  // The whole text is compared as a series name and matches nothing, hence 0. Pasted into the SQL,
  // its quotes would change the condition or break the statement.
  const char* hostile[] = {"SA' OR '1'='1"};
  EXPECT_EQ(dalGetTermoTrasmProfili_first(hostile, forwardCodes, 1, &u, variant.value, &m, &q, 0), 0);
  EXPECT_TRUE(variant.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

// The edge value psi of a glass depends on the two flags read with it. G1 without treatment has
// both at 0 and gets 0.06; with treatment LE it gets 0.03.
TEST_F(DbThermalValues, GlassesAndTheirEdges) {
  double u = -1, psi = -1, cost = -1, thick = -1;
  uint8_t insulating = 9, lowE = 9, spacer = 9;
  // Plain: both flags false, the edge of material 1 without them.
  ASSERT_EQ(dalGetTermoTrasmVetri("G", "G1", "", "S70", &u, &psi, &insulating, &cost, &thick, &lowE, &spacer), 1)
      << env->LastBox();
  EXPECT_EQ(u, 1.1);
  EXPECT_EQ(insulating, 1);
  EXPECT_EQ(cost, 30.5);
  EXPECT_EQ(thick, 24.0);
  EXPECT_EQ(lowE, 0);
  EXPECT_EQ(spacer, 0);
  EXPECT_EQ(psi, 0.06);
  // The last two outputs are optional, but the flags still have to be read internally, since the
  // choice of the edge depends on them.
  ASSERT_EQ(dalGetTermoTrasmVetri("G", "G1", "LE", "S70", &u, &psi, &insulating, &cost, &thick, nullptr, nullptr), 1);
  EXPECT_EQ(psi, 0.03);  // with both flags, though not handed out
  // Not insulating, or no material series: no edge.
  ASSERT_EQ(dalGetTermoTrasmVetri("G", "G2", "", "S70", &u, &psi, &insulating, &cost, &thick, &lowE, &spacer), 1);
  EXPECT_EQ(psi, 0.0);
  // A series without a material: the glass values are there, the edge is not.
  psi = -1;
  // The -1 does not mean that nothing was written: u holds the value of G1 while psi keeps the -1
  // set just before.
  EXPECT_EQ(dalGetTermoTrasmVetri("G", "G1", "", "S99", &u, &psi, &insulating, &cost, &thick, &lowE, &spacer), -1);
  EXPECT_EQ(psi, -1);
  EXPECT_EQ(u, 1.1);
  // The two failures differ: S70 has a material but no edge for the flags 1 and 0, which gives 0,
  // while S99 has no material to look up, which gives -1.
  EXPECT_EQ(dalGetTrasmLineareVetriBySerie("S70", 1, 0, &psi), 0);
  EXPECT_EQ(dalGetTrasmLineareVetriBySerie("S99", 0, 0, &psi), -1);

  // All glasses of group 1 up to 24 thick, plain and treated.
  Guarded<char[DAL_TT_CODE]> serie, codice, tratt;
  double lin;
  std::string all;
  for (int r = dalGetTermoTrasmVetriAll_first(24, 1, serie.value, codice.value, &u, &lin, &cost, &thick); r == 1;
       r = dalGetTermoTrasmVetriAll_next(serie.value, codice.value, &u, &lin, &cost, &thick, 0))
    all += std::string(codice.value) + ",";
  // G1 is 24.0 thick, as read above, and the limit was 24, so the limit is inclusive. The joined
  // text also pins the order and would show a row returned twice.
  EXPECT_EQ(all, "G1,G2,");
  ASSERT_EQ(dalGetTermoTrasmVetriAllTratt_first(30, 1, 1, 1, serie.value, codice.value, tratt.value, &u, &lin, &cost,
                                                &thick),
            1);
  EXPECT_STREQ(tratt.value, "LE");
  EXPECT_EQ(lin, 0.04);
  EXPECT_EQ(dalGetTermoTrasmVetriAllTratt_next(serie.value, codice.value, tratt.value, &u, &lin, &cost, &thick, 0), 0);
  // A thickness limit of zero or below is refused with -1 instead of giving an empty list.
  EXPECT_EQ(dalGetTermoTrasmVetriAll_first(0, 1, serie.value, codice.value, &u, &lin, &cost, &thick), -1);
  EXPECT_EQ(dalGetTermoTrasmVetriAll_first(-2, 1, serie.value, codice.value, &u, &lin, &cost, &thick), -1);

  // Mullions and transoms over profiles and over glass (by material and by series).
  int32_t id = -1;
  ASSERT_EQ(dalGetTrasmLineareMontantiTraversiSuProfili_first(&id, serie.value, &lin), 1);
  EXPECT_STREQ(serie.value, "MT1");
  EXPECT_EQ(lin, 0.07);
  EXPECT_EQ(dalGetTrasmLineareMontantiTraversiSuProfili_next(&id, serie.value, &lin, 0), 0);
  // The thickness is part of the key: 24 finds 0.11, while 31 in the call by material finds no
  // row.
  ASSERT_EQ(dalGetTrasmLineareMontantiTraversiSuVetriBySerie("S70", 1, 0, 24, &lin), 1);
  EXPECT_EQ(lin, 0.11);
  EXPECT_EQ(dalGetTrasmLineareMontantiTraversiSuVetriById(1, 1, 0, 31, &lin), 0);
  // The null output alone is refused here, as 24 is the thickness that found a value above.
  EXPECT_EQ(dalGetTrasmLineareMontantiTraversiSuVetriById(1, 1, 0, 24, nullptr), -1);
  for (auto* g : {&serie, &codice, &tratt}) EXPECT_TRUE(g->Intact());
  // The refused calls above report through their result only and show no box.
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
