// Fillings on the sample rows of samples/dal/families/fillings.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/fillings.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Checks how a profile drawing path is split, then drives the filling exports against the sample
// database: catalogue walk, searches, writers, combinations with two profiles, and accessories.
// The database tests share the DbTest fixture, whose Exec and Scalar run SQL directly and whose
// env counts the message boxes shown. A walk opens with a _first call and goes on with the
// matching _next: 1 means a row was read, 0 the end and -1 an error. Records filled by the walks
// sit in Guarded, and Intact at the end checks that nothing was written around them.
TEST(FillingProfilePath, SeriesIsTheFolderCodeTheFileName) {
  // A final .DXF is removed in either case, so A123.dxf gives A123, while A123.DXF.bak stays
  // whole. A path with no backslash at all gives two empty texts, but \A123.dxf still gives the
  // code A123 with an empty series.
  struct Case {
    const char* path;
    const char* serie;
    const char* codice;
  } cases[] = {{"C:\\DXF\\P20\\A123.DXF", "P20", "A123"}, {"P20\\A123.dxf", "P20", "A123"},
               {"A123.DXF", "", ""},                     {"\\A123.dxf", "", "A123"},
               {"P20\\A123.txt", "P20", "A123.txt"},     {"P20\\", "P20", ""},
               {"P20\\A123.DXF.bak", "P20", "A123.DXF.bak"}};
  for (const Case& c : cases) {
    // Both outputs start as "x", so an expected empty text must have been assigned by the split.
    std::string serie = "x", codice = "x";
    EXPECT_TRUE(SplitProfileDxfPath(c.path, serie, codice));
    EXPECT_EQ(serie, c.serie) << c.path;
    EXPECT_EQ(codice, c.codice) << c.path;
  }
}

using DbFillings = DbTest;

// One record is reused for the whole walk, so the checks on the second row also show which fields
// a step empties and which it leaves from the row before.
TEST_F(DbFillings, CatalogueFieldByField) {
  Guarded<FillingRow> row;
  // Marks all seven values, so that those the stored text does not supply can be told apart: F1
  // supplies three, and indexes 3 to 6 must still hold -1.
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
  // The single box belongs to the refused third row; the two rows read before it showed none.
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_TRUE(row.Intact());
}

TEST_F(DbFillings, SearchesAndWriters) {
  // Gives F3 a useful space that fits its field. With the sample value the catalogue walk is
  // refused at this row, and both searches below have to read it.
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
  // The search found nothing, so no walk is open, and a step is an error rather than another end.
  EXPECT_EQ(dalGet_lista_riemp_bydescr_next(row.get(), 0), -1);
  std::string all;
  for (int r = dalGet_lista_riemp_byvalues_first("S70", "VETRO", 20, 40, row.get()); r == 1;
       r = dalGet_lista_riemp_byvalues_next(row.get(), 0))
    all += std::string(row->Codice) + ",";
  EXPECT_EQ(all, "F1,F3,");
  // Raising the lower bound from 20 to 30 drops F1, whose thickness is 24, and makes F3 the first
  // row. The walk is left there, and the writers below must work all the same.
  EXPECT_EQ(dalGet_lista_riemp_byvalues_first("S70", "VETRO", 30, 40, row.get()), 1);
  EXPECT_STREQ(row->Codice, "F3");

  // 28.5 has an exact binary form, so the equality on the stored thickness in the SQL below can
  // match.
  ASSERT_EQ(dalPut_riemp("N'1", "new", 2, 28.5f, 1), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Riempimenti WHERE Codice = 'N''1' AND SpessoreVetro = 28.5 AND "
                   "TypeFermavetri = 2"),
            1);
  EXPECT_EQ(dalPut_riemp_prof("N'1", "S70"), 1);
  // The result is the number of rows deleted: 1 for the new filling, then 0 when the same code is
  // asked again.
  EXPECT_EQ(dalDel_riemp("N'1"), 1);
  EXPECT_EQ(dalDel_riemp("N'1"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Riempimenti"), 3);
  EXPECT_TRUE(row.Intact());
}

// The two profiles are given as drawing paths. The last folder is the series and the file name the
// code; a match in Profili stores that profile's key, and a path without a match stores 0 instead
// of failing the call.
TEST_F(DbFillings, CombinationWithTwoProfilesByTheirPaths) {
  // Two profiles of the catalogue, one path that names none.
  Exec("INSERT INTO Profili (Serie, Codice, Descr) VALUES ('RC', 'P1', 'one')");
  Exec("INSERT INTO Profili (Serie, Codice, Descr) VALUES ('RC', 'P2', 'two')");
  // The INSERT names no key, so the one assigned by the database is read back for the comparison
  // below.
  const long long key1 = Scalar("SELECT pkId FROM Profili WHERE Serie = 'RC' AND Codice = 'P1'");
  // Numbers are stored as text with two decimals, so 12.346 becomes 12.35 and each of the seven
  // values is closed by a bar. Backslashes in the paths become bars too, and the extension stays:
  // D:\DXF\RC\P1.dxf is stored as D:|DXF|RC|P1.dxf.
  ASSERT_EQ(dalPut_riemp_comb("C'1", 24.5f, 4, 16, 4, 0.25f, 0, 0, 0, 12.346f, 2.5f, "D:\\DXF\\RC\\P1.dxf",
                              "RC\\NONE.DXF", 3),
            1)
      << env->LastBox();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RiempimentiCombinazioni WHERE CodiceRiempimento = 'C''1' AND "
                   "SpessoreVetro = 24.5 AND InfoVetri = '4.00|16.00|4.00|0.25|0.00|0.00|0.00|' AND "
                   "SpazioUtile = '12.35' AND SpazioUtile2 = '2.50' AND PercorsoProfilo1 = 'D:|DXF|RC|P1.dxf' AND "
                   "PercorsoProfilo2 = 'RC|NONE.DXF' AND ProfiloId2 = 0 AND Tipo = 3"),
            1);
  EXPECT_EQ(Scalar("SELECT ProfiloId1 FROM RiempimentiCombinazioni"), key1);
  // A useful space whose text does not fit its field is refused, nothing stored.
  EXPECT_EQ(dalPut_riemp_comb("C2", 0, 0, 0, 0, 0, 0, 0, 0, 1e12f, 0, "", "", 0), -1);
  // As a float, 1e12 is held as 999999995904, which takes fifteen characters once the two decimals
  // are added.
  EXPECT_NE(env->LastBox().find("does not fit"), std::string::npos);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RiempimentiCombinazioni"), 1);
  // Without the query nothing is looked up or stored, and nothing is shown.
  const size_t boxes = env->BoxCount();
  SetSqlFolder(env->root.string() + "/");  // no query file there
  // Changing the folder is not enough: a query compiled or read earlier could still serve the
  // call, so both caches are emptied after the change.
  ClearCompiledQueries();
  ClearQueryFileCache();
  EXPECT_EQ(dalPut_riemp_comb("C3", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "RC\\P1.DXF", "", 0), -1);
  EXPECT_EQ(env->BoxCount(), boxes);
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

// Builds an accessory row that varies only by filling code and group. The record is zeroed first,
// so a field not set here, such as SpazioUtile2, is empty or 0. Both arguments must fit their
// fields with the terminator, because strcpy is given no size.
FillingAccessoryRow Accessory(const char* code, const char* group) {
  FillingAccessoryRow a;
  std::memset(&a, 0, sizeof a);
  std::strcpy(a.CodiceRiempimento, code);
  a.SpessoreVetro = 24;
  const float info[7] = {4, 16, 4, 0, 0, 0, 0};
  std::memcpy(a.InfoVetri, info, sizeof info);
  std::strcpy(a.SpazioUtile, "12.50");
  a.Tipo = 2;
  std::strcpy(a.Marca, "ALFA'");
  std::strcpy(a.Codice, "GUARN");
  std::strcpy(a.ItemDescr, "Gasket");
  a.NumBase = 2;
  a.Opzionale = -1;
  std::strcpy(a.FormulaL, "L-10");
  a.CorrMl = 1.5;
  a.Step = 250;
  a.LimSupRange = 3000;
  std::strcpy(a.FormulaDist, "D/2");
  a.Predefinito = -1;
  a.DimRifDist = 3;
  std::strcpy(a.DescrGruppo, group);
  a.ValoreGruppo = 99;
  return a;
}

// Stores two accessories under one filling key, without and with a group, and reads both back by
// that key: code, thickness, seven values and two useful spaces.
TEST_F(DbFillings, AccessoriesStoredAndReadByTheFillingsKey) {
  const FillingAccessoryRow plain = Accessory("F1", " ");
  const FillingAccessoryRow grouped = Accessory("F1", "Guarnizioni");
  FillingAccessoryRow unchanged = plain;
  ASSERT_EQ(dalPut_acc_riemp(&plain), 1) << env->LastBox();
  EXPECT_EQ(std::memcmp(&unchanged, &plain, sizeof plain), 0);  // the empty useful space is not rewritten
  ASSERT_EQ(dalPut_acc_riemp(&grouped), 1) << env->LastBox();
  Guarded<FillingAccessoryRow> row;
  ASSERT_EQ(dalGet_acc_riemp_first("F1", 24, 4, 16, 4, 0, 0, 0, 0, 12.5f, 0, row.get()), 1) << env->LastBox();
  EXPECT_STREQ(row->CodiceRiempimento, "F1");
  EXPECT_EQ(row->SpessoreVetro, 24.0f);
  EXPECT_EQ(row->InfoVetri[1], 16.0f);
  EXPECT_STREQ(row->SpazioUtile, "12.50");
  // Accessory leaves this text empty, yet it reads back as 0.00, in line with the 0 given for it
  // in the key.
  EXPECT_STREQ(row->SpazioUtile2, "0.00");
  EXPECT_EQ(row->Tipo, 2);
  EXPECT_STREQ(row->Marca, "ALFA'");
  // Written as -1 and handed out as 1, whereas Predefinito below keeps its -1.
  EXPECT_EQ(row->Opzionale, 1);
  EXPECT_STREQ(row->FormulaL, "L-10");
  EXPECT_EQ(row->CorrMl, 1.5);
  EXPECT_EQ(row->Step, 250.0);
  EXPECT_EQ(row->LimSupRange, 3000.0);
  EXPECT_STREQ(row->FormulaDist, "D/2");
  EXPECT_EQ(row->Predefinito, -1);
  EXPECT_EQ(row->DimRifDist, 3);
  // The group was written as a single blank and comes back empty.
  EXPECT_STREQ(row->DescrGruppo, "");
  ASSERT_EQ(dalGet_acc_riemp_next(row.get(), 0), 1);
  EXPECT_STREQ(row->DescrGruppo, "Guarnizioni");
  // Accessory wrote 99, so a reader of a grouped row does not get back the value the caller
  // stored.
  EXPECT_EQ(row->ValoreGruppo, 42);
  EXPECT_EQ(dalGet_acc_riemp_next(row.get(), 0), 0);
  EXPECT_EQ(dalGet_acc_riemp_first("F1", 20, 4, 16, 4, 0, 0, 0, 0, 12.5f, 0, row.get()), 0);  // another thickness
  // A rule value stored as NULL cannot be read as a number.
  EXPECT_EQ(dalGet_acc_riemp_first("F9", 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, row.get()), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_TRUE(row.Intact());
}

}  // namespace
}  // namespace qvpdal::test
