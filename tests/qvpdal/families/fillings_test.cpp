// Fillings on the sample rows of samples/dal/families/fillings.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/fillings.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

TEST(FillingProfilePath, SeriesIsTheFolderCodeTheFileName) {
  struct Case {
    const char* path;
    const char* serie;
    const char* codice;
  } cases[] = {{"C:\\DXF\\P20\\A123.DXF", "P20", "A123"}, {"P20\\A123.dxf", "P20", "A123"},
               {"A123.DXF", "", ""},                     {"\\A123.dxf", "", "A123"},
               {"P20\\A123.txt", "P20", "A123.txt"},     {"P20\\", "P20", ""},
               {"P20\\A123.DXF.bak", "P20", "A123.DXF.bak"}};
  for (const Case& c : cases) {
    std::string serie = "x", codice = "x";
    EXPECT_TRUE(SplitProfileDxfPath(c.path, serie, codice));
    EXPECT_EQ(serie, c.serie) << c.path;
    EXPECT_EQ(codice, c.codice) << c.path;
  }
}

using DbFillings = DbTest;

TEST_F(DbFillings, CatalogueFieldByField) {
  Guarded<FillingRow> row;
  for (float& f : row->InfoVetri) f = -1;
  ASSERT_EQ(dalGet_lista_riemp_first(row.get()), 1) << env->LastBox();
  EXPECT_STREQ(row->Codice, "F1");
  EXPECT_STREQ(row->Descrizione, "Double glazing 4/16/4");
  EXPECT_STREQ(row->IRD, "IRD1");
  EXPECT_EQ(row->Tolleranza, 0.5f);
  EXPECT_STREQ(row->SerieProfilo, "S70");
  EXPECT_EQ(row->SpessoreVetro, 24.0f);
  const float info[7] = {4, 16, 4, -1, -1, -1, -1};  // a run of separators is one
  for (int k = 0; k < 7; ++k) EXPECT_EQ(row->InfoVetri[k], info[k]) << k;
  EXPECT_STREQ(row->SpazioUtile, "12.50");
  EXPECT_STREQ(row->SpazioUtile2, "3.00");
  EXPECT_STREQ(row->CodiceFermavetro, "P20\\F10");
  EXPECT_STREQ(row->CodiceFermavetro2Tipo1, "P20\\F11");
  EXPECT_STREQ(row->CodiceFermavetro2Tipo2, "");
  EXPECT_STREQ(row->Tipologia, "VETRO");
  ASSERT_EQ(dalGet_lista_riemp_next(row.get(), 0), 1);
  EXPECT_STREQ(row->Codice, "F2");
  EXPECT_STREQ(row->SpazioUtile, "0.00");
  EXPECT_STREQ(row->CodiceFermavetro2Tipo1, "");  // emptied for the next filling
  EXPECT_EQ(row->InfoVetri[0], 4.0f);            // no values: the record's stay
  // A useful space too wide for its field is refused, not cut.
  EXPECT_EQ(dalGet_lista_riemp_next(row.get(), 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_TRUE(row.Intact());
}

TEST_F(DbFillings, SearchesAndWriters) {
  Exec("UPDATE Riempimenti SET SpazioUtile = 1.5 WHERE Codice = 'F3'");
  Guarded<FillingRow> row;
  std::strcpy(row->Tipologia, "keep");
  ASSERT_EQ(dalGet_lista_riemp_bydescr_first("4/12/4/12/4 'A'", row.get()), 1) << env->LastBox();
  EXPECT_STREQ(row->Codice, "F3");
  EXPECT_STREQ(row->CodiceFermavetro2Tipo2, "X\\Y");
  EXPECT_EQ(row->InfoVetri[6], 7.0f);
  EXPECT_STREQ(row->Tipologia, "keep");  // the searches read no type
  EXPECT_EQ(dalGet_lista_riemp_bydescr_next(row.get(), 0), 0);
  // Nothing found is 0, not -1.
  EXPECT_EQ(dalGet_lista_riemp_bydescr_first("50%", row.get()), 0);
  EXPECT_EQ(dalGet_lista_riemp_bydescr_next(row.get(), 0), -1);
  std::string all;
  for (int r = dalGet_lista_riemp_byvalues_first("S70", "VETRO", 20, 40, row.get()); r == 1;
       r = dalGet_lista_riemp_byvalues_next(row.get(), 0))
    all += std::string(row->Codice) + ",";
  EXPECT_EQ(all, "F1,F3,");
  EXPECT_EQ(dalGet_lista_riemp_byvalues_first("S70", "VETRO", 30, 40, row.get()), 1);
  EXPECT_STREQ(row->Codice, "F3");

  ASSERT_EQ(dalPut_riemp("N'1", "new", 2, 28.5f, 1), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Riempimenti WHERE Codice = 'N''1' AND SpessoreVetro = 28.5 AND "
                   "TypeFermavetri = 2"),
            1);
  EXPECT_EQ(dalPut_riemp_prof("N'1", "S70"), 1);
  EXPECT_EQ(dalDel_riemp("N'1"), 1);
  EXPECT_EQ(dalDel_riemp("N'1"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Riempimenti"), 3);
  EXPECT_TRUE(row.Intact());
}

}  // namespace
}  // namespace qvpdal::test
