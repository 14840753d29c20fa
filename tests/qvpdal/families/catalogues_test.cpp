// The panel and glass catalogues on the sample rows of samples/dal/families/catalogues.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/catalogues.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbCatalogues = DbTest;
using Walk = std::string;

// Checks the panel calls here and the glass calls in the next test, both in the same order: single
// reads into doubles, listings, then writes read back through the same readers. Each listing is
// walked with its first and next calls and joined into one text with commas, so one comparison
// covers content, order and length. The panel series are listed in full, so that check has to come
// before NEW'S is inserted.
TEST_F(DbCatalogues, PanelsReadListAndWrite) {
  double l = -1, h = -1, tl = -1, th = -1;
  ASSERT_EQ(dalGet_moduli_pannello("PS", "P10", &l, &h, &tl, &th), 1) << env->LastBox();
  EXPECT_EQ(l, 1.5);
  EXPECT_EQ(th, 0.25);
  double p[8];
  ASSERT_EQ(dalGet_params_pannello("PS", "P10", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]), 1);
  // p[0] is the thickness and p[1] to p[7] hold 1 to 7, so two swapped columns would show.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(p[i], i);
  EXPECT_EQ(p[0], 10.0);
  double x = -1;
  ASSERT_EQ(dalGet_spessore_pannello("PS", "P20", &x), 1);
  EXPECT_EQ(x, 20.0);
  ASSERT_EQ(dalPanraw("PS", "P20", &x), 1);
  EXPECT_EQ(x, 0.0);  // NULL
  // Back to -1, because a NULL column has just written 0.0; only a preset value can show that a
  // missing panel writes nothing.
  x = -1;
  EXPECT_EQ(dalPanraw("PS", "NONE", &x), 0);
  EXPECT_EQ(x, -1);

  Guarded<char[DAL_CATALOGUE_CODE]> text;
  Walk all;
  for (int r = dalGet_pan_spessore_first("PS", 20, text.value); r == 1; r = dalGet_pan_spessore_next(text.value, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "P20,");
  all.clear();
  for (int r = dalGet_pannelli_between_spessori_first("PS", 15, 30, text.value); r == 1;
       r = dalGet_pannelli_between_spessori_next(text.value, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "P20,P30,");
  all.clear();
  for (int r = dalGet_ptp_first("PS", "P10", text.value, 0); r == 1; r = dalGet_ptp_next(text.value, 0, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "ANOD,RAL'9010,");
  all.clear();
  for (int r = dalGet_serie_pan_first(text.value, 0); r == 1; r = dalGet_serie_pan_next(text.value, 0, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "P'Q,PS,");
  // Opened again only to be stopped: the stop returns 0, and the step after it is refused with -1.
  ASSERT_EQ(dalGet_ptp_first("PS", "P10", text.value, 0), 1);
  EXPECT_EQ(dalGet_ptp_next(text.value, 0, 1), 0);
  EXPECT_EQ(dalGet_ptp_next(text.value, 0, 0), -1);
  // The refused step just above is the only call so far that is expected to return -1, and it
  // accounts for the one box.
  EXPECT_EQ(env->BoxCount(), 1u);

  // Writers store what the readers return.
  EXPECT_EQ(dalIns_pan_serie("NEW'S"), 1);
  // 40 comes back as p[0], 1 to 7 as p[1] to p[7], and the last value, 9.5, through dalPanraw.
  ASSERT_EQ(dalIns_pan_code("NEW'S", "C'1", "d", 40, 1, 2, 3, 4, 5, 6, 7, 9.5), 1) << env->LastBox();
  ASSERT_EQ(dalGet_params_pannello("NEW'S", "C'1", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]), 1);
  EXPECT_EQ(p[0], 40.0);
  EXPECT_EQ(p[7], 7.0);
  ASSERT_EQ(dalPanraw("NEW'S", "C'1", &x), 1);
  EXPECT_EQ(x, 9.5);
  // Every number differs from the inserted one, so a column the update skipped would still show
  // its old value.
  ASSERT_EQ(dalUpd_pan_code("NEW'S", "C'1", "e", 41, 11, 12, 13, 14, 15, 16, 17, 19.5), 1);
  ASSERT_EQ(dalGet_params_pannello("NEW'S", "C'1", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]), 1);
  EXPECT_EQ(p[0], 41.0);
  EXPECT_EQ(p[1], 11.0);
  EXPECT_EQ(dalUpd_pan_code("NEW'S", "NONE", "e", 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  // Just one row has the description "e": the update of C'1 changed no other panel, and the one
  // for NONE changed none.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Pannelli WHERE Descrizione = 'e'"), 1);
  EXPECT_TRUE(text.Intact());
}

TEST_F(DbCatalogues, GlassReadListAndWrite) {
  double s = -1, v[7];
  int32_t insulating = -1;
  ASSERT_EQ(dalGet_params_vetro("GS", "G10", &s, &insulating, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_EQ(s, 10.0);
  EXPECT_EQ(insulating, 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], i + 1);
  // These start without a value; the ASSERT on each call ends the test before an unwritten one is
  // compared.
  double l, h, tl, th, x;
  ASSERT_EQ(dalGet_moduli_vetro("GS", "G10", &l, &h, &tl, &th), 1);
  EXPECT_EQ(h, 2.5);
  ASSERT_EQ(dalGlassraw("GS", "G10", &x), 1);
  EXPECT_EQ(x, 22.5);
  ASSERT_EQ(dalGet_spessore_vetro("GS", "G30", &x), 1);
  EXPECT_EQ(x, 30.0);
  Guarded<char[DAL_CATALOGUE_CODE]> text;
  std::string all;
  // G10 is 10.0 thick and is listed for 10 to 20, so the lower bound belongs to the range.
  for (int r = dalGet_vetri_between_spessori_first("GS", 10, 20, text.value); r == 1;
       r = dalGet_vetri_between_spessori_next(text.value, 0))
    all += std::string(text.value) + ",";
  EXPECT_EQ(all, "G10,G20,");
  ASSERT_EQ(dalGet_vetri_spessore_first("GS", 30, text.value), 1);
  EXPECT_STREQ(text.value, "G30");
  EXPECT_EQ(dalGet_vetri_spessore_next(text.value, 0), 0);
  ASSERT_EQ(dalGet_gtp_first("GS", "G10", text.value, 0), 1);
  EXPECT_STREQ(text.value, "LOWE");
  EXPECT_EQ(dalGet_gtp_next(text.value, 0, 0), 0);
  ASSERT_EQ(dalGet_serie_vetri_first(text.value, 0), 1);
  EXPECT_STREQ(text.value, "GS");

  EXPECT_EQ(dalIns_glass_serie("G'S"), 1);
  // After the description come the thickness 24, the raw value 30.5, the insulating flag 2 and
  // then the seven values read back into v.
  ASSERT_EQ(dalIns_glass_code("G'S", "X'1", "d", 24, 30.5, 2, 1, 2, 3, 4, 5, 6, 7), 1) << env->LastBox();
  ASSERT_EQ(dalGet_params_vetro("G'S", "X'1", &s, &insulating, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_EQ(s, 24.0);
  EXPECT_EQ(insulating, 1);  // any non-zero flag stores 1
  EXPECT_EQ(v[6], 7.0);
  ASSERT_EQ(dalUpd_glass_code("G'S", "X'1", "e", 26, 31.5, 0, 11, 12, 13, 14, 15, 16, 17), 1);
  ASSERT_EQ(dalGet_params_vetro("G'S", "X'1", &s, &insulating, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
  EXPECT_EQ(insulating, 0);
  EXPECT_EQ(v[0], 11.0);
  ASSERT_EQ(dalGlassraw("G'S", "X'1", &x), 1);
  EXPECT_EQ(x, 31.5);
  // A failing update reports once (through the engine's box) and returns -1.
  EXPECT_EQ(dalIns_glass_code("G'S", "X'1", "d", 24, 30.5, 2, 1, 2, 3, 4, 5, 6, 7), -1);  // the code is there
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_TRUE(text.Intact());
}

}  // namespace
}  // namespace qvpdal::test
