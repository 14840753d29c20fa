// Hostile texts (quotes, statement ends, comments, LIKE and printf forms, backslashes, 8-bit
// characters) through the text arguments of the catalogue, sheet, filling, kit, PVC and thermal
// exports: each is stored and found exactly as written, and no other row changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/catalogues.h"
#include "libs/qvpdal/families/fillings.h"
#include "libs/qvpdal/families/kits.h"
#include "libs/qvpdal/families/pvc.h"
#include "libs/qvpdal/families/sheets.h"
#include "libs/qvpdal/families/thermal.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbHostileTexts = DbTest;

TEST_F(DbHostileTexts, StoredAndFoundAsWritten) {
  const char* tables[] = {"Pannelli", "Vetri", "SchedeTecniche", "Riempimenti", "KitUtenti", "TTLimitiUw"};
  long long before[std::size(tables)];
  for (size_t t = 0; t < std::size(tables); ++t) before[t] = Scalar(std::string("SELECT COUNT(*) FROM ") + tables[t]);
  // Texts of a catalogue's 30-character codes are cut there; these fit.
  for (const char* text : kHostileTexts) {
    SCOPED_TRACE(text);
    ASSERT_EQ(dalIns_pan_code(text, text, text, 1, 2, 3, 4, 5, 6, 7, 8, 9), 1) << env->LastBox();
    double x = 0;
    ASSERT_EQ(dalPanraw(text, text, &x), 1);
    EXPECT_EQ(x, 9.0);
    ASSERT_EQ(dalIns_glass_code(text, text, text, 4, 5, 1, 1, 2, 3, 4, 5, 6, 7), 1);
    ASSERT_EQ(dalGlassraw(text, text, &x), 1);
    EXPECT_EQ(x, 5.0);
    Guarded<char[DAL_CATALOGUE_CODE]> code;
    ASSERT_EQ(dalGet_pan_spessore_first(text, 1, code.value), 1);
    EXPECT_STREQ(code.value, text);
    EXPECT_EQ(dalGet_pan_spessore_next(code.value, 0), 0);
    EXPECT_TRUE(code.Intact());

    ASSERT_EQ(dalIns_schedTec(text, text), 1);
    ASSERT_EQ(dalIns_schedTec_fu(text, 1, 2), 1);
    int32_t forma = 0, utilizzo = 0;
    ASSERT_EQ(dalGet_lista_schedTec_fu_first(text, &forma, &utilizzo), 1);
    EXPECT_EQ(utilizzo, 2);
    EXPECT_EQ(dalGet_lista_schedTec_fu_next(&forma, &utilizzo, 0), 0);

    ASSERT_EQ(dalPut_riemp(text, text, 0, 1.0f, 0), 1);
    Guarded<FillingRow> row;
    ASSERT_EQ(dalGet_lista_riemp_bydescr_first(text, row.get()), 1) << env->LastBox();
    EXPECT_STREQ(row->Codice, text);
    EXPECT_STREQ(row->Descrizione, text);
    EXPECT_TRUE(row.Intact());
    dalGet_lista_riemp_bydescr_next(row.get(), 1);
    const std::string path = std::string(text) + "\\" + text + ".DXF";
    ASSERT_EQ(dalPut_riemp_comb(text, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, path.c_str(), path.c_str(), 0), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RiempimentiCombinazioni WHERE PercorsoProfilo1 = PercorsoProfilo2 AND "
                     "ProfiloId1 = 0"),
              1);
    Exec("DELETE FROM RiempimentiCombinazioni");

    ASSERT_EQ(dalSet_kit_user(text, 3), 1);
    int32_t value = 0;
    ASSERT_EQ(dalGet_kit_user(text, &value), 1);
    EXPECT_EQ(value, 3);

    ASSERT_EQ(dalInsTTFactor(text, 1.5, 2.5), 1);
    double step = -1;
    EXPECT_EQ(dalGetProfStepCorrezioni(text, text, &step), 0);
    EXPECT_EQ(step, -1);
  }
  const long long n = static_cast<long long>(std::size(kHostileTexts));
  const long long added[] = {n, n, n, n, n, n};
  for (size_t t = 0; t < std::size(tables); ++t)
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + tables[t]), before[t] + added[t]) << tables[t];
  // Read back whole: the Uw list holds each text once, as written.
  Guarded<char[DAL_TT_TEXT]> descr;
  double u, ug;
  long long found = 0;
  for (int r = dalGetUwFactorList_first(descr.value, &u, &ug); r == 1; r = dalGetUwFactorList_next(descr.value, &u, &ug, 0))
    for (const char* text : kHostileTexts) found += std::strcmp(descr.value, text) == 0;
  EXPECT_EQ(found, n);
  EXPECT_TRUE(descr.Intact());
  // Deleting by a hostile name removes that row only.
  for (const char* text : kHostileTexts) EXPECT_EQ(dalDel_schedTec(text), 1) << text;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedeTecniche"), before[2]);
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
