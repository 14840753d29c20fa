// Kits on the sample rows of samples/dal/families/kits.sql.
#include <gtest/gtest.h>

#include <string>

#include "libs/qvpdal/families/kits.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbKits = DbTest;

// Each walk is joined into one text with a comma after each row, so a single comparison covers the
// values, their order and the number of rows.
TEST_F(DbKits, GroupsCollectionsAndSeries) {
  Guarded<char[DAL_KIT_NAME]> gruppo, nome;
  std::string all;
  for (int r = dalGetGruppiKit_first(gruppo.value); r == 1; r = dalGetGruppiKit_next(gruppo.value, 0))
    all += std::string(gruppo.value) + ",";
  EXPECT_EQ(all, "CERNIERE,MANIGLIE,");
  all.clear();
  for (int r = dalGetGroupsCollection_first(1, gruppo.value, nome.value); r == 1;
       r = dalGetGroupsCollection_next(gruppo.value, nome.value, 0))
    all += std::string(gruppo.value) + "/" + nome.value + ",";
  EXPECT_EQ(all, "CERNIERE/K1,CERNIERE/K2,");
  Guarded<char[DAL_KIT_SERIE]> serie;
  all.clear();
  for (int r = dalGetSeriesAccKit_first(1, 2, serie.value); r == 1; r = dalGetSeriesAccKit_next(serie.value, 0))
    all += std::string(serie.value) + ",";
  EXPECT_EQ(all, "S70,S80,");
  ASSERT_EQ(dalGetSeriesAccByIDItemKit_first(11, serie.value), 1);
  EXPECT_STREQ(serie.value, "S80");
  // A stop answers 0 and closes the walk. The step after it answers -1 and raises the only box of
  // this test, which the count below confirms.
  EXPECT_EQ(dalGetSeriesAccByIDItemKit_next(serie.value, 1), 0);
  EXPECT_EQ(dalGetSeriesAccByIDItemKit_next(serie.value, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  for (auto* g : {&gruppo, &nome}) EXPECT_TRUE(g->Intact());
  EXPECT_TRUE(serie.Intact());
}

TEST_F(DbKits, KitsBySeriesAndSelection) {
  Guarded<char[DAL_KIT_NAME]> gruppo, nome;
  Guarded<char[DAL_KIT_DESCR]> descr;
  int32_t predefinito = 9, opzionale = 9;
  // Walks the kits of series S70 with M1 and joins their names, keeping the remaining switches at
  // 0. Only the arguments that the checks vary are parameters.
  auto walk = [&](int32_t kind, int32_t n1, int32_t n2, int32_t n3, int32_t handle, int32_t selector) {
    std::string all;
    for (int r = dalGetKitBySerieEtc_first("S70", "M1", kind, n1, n2, n3, handle, 0, 0, 0, selector, gruppo.value,
                                           nome.value, descr.value, &predefinito, &opzionale);
         r == 1; r = dalGetKitBySerieEtc_next(gruppo.value, nome.value, descr.value, &predefinito, &opzionale, 0))
      all += std::string(nome.value) + ",";
    return all;
  };
  // Zeros put no limit on the kits, so K1 and K2 both come. A 2 as the first number or 1200 as the
  // third each leave only K1.
  EXPECT_EQ(walk(1, 0, 0, 0, 0, 0), "K1,K2,");
  EXPECT_EQ(walk(1, 2, 0, 0, 0, 0), "K1,");
  EXPECT_EQ(walk(1, 0, 0, 1200, 0, 0), "K1,");
  // 0x100 is 256, whose low byte is 0, so the switch counts as off and both kits come. The 1 in
  // the next check turns it on and leaves K1.
  EXPECT_EQ(walk(1, 0, 0, 0, 0x100, 0), "K1,K2,");  // only the low byte of a switch counts
  EXPECT_EQ(walk(1, 0, 0, 0, 1, 0), "K1,");
  EXPECT_EQ(walk(1, 0, 0, 0, 0, 1), "K2,");
  EXPECT_EQ(walk(6, 2, 1, 1200, 0, 0), "K'3,");  // kind 6 takes no numbers
  ASSERT_EQ(dalGetKitBySerieEtc_first("S70", "M1", 1, 2, 0, 0, 0, 0, 0, 0, 0, gruppo.value, nome.value, descr.value,
                                      &predefinito, &opzionale),
            1);
  EXPECT_STREQ(gruppo.value, "CERNIERE");
  EXPECT_STREQ(descr.value, "Two sashes");
  EXPECT_EQ(predefinito, -1);  // as stored, no absolute value
  EXPECT_EQ(opzionale, 0);
  // A null series is refused with -1 and without a box, although the walk opened just above was
  // never finished.
  EXPECT_EQ(dalGetKitBySerieEtc_first(nullptr, "M1", 1, 0, 0, 0, 0, 0, 0, 0, 0, gruppo.value, nome.value, descr.value,
                                      &predefinito, &opzionale),
            -1);
  EXPECT_EQ(env->BoxCount(), 0u);
  for (auto* g : {&gruppo, &nome}) EXPECT_TRUE(g->Intact());
  EXPECT_TRUE(descr.Intact());
}

TEST_F(DbKits, UserDefaultTellsFoundFromNotFound) {
  int32_t value = -1;
  EXPECT_EQ(dalGet_kit_user("anna's", &value), 1);
  EXPECT_EQ(value, 7);
  // Set back because the variable still holds the 7 read for the other user. Only then does the -1
  // checked below show that a user without a default leaves the caller's value alone.
  value = -1;
  EXPECT_EQ(dalGet_kit_user("bruno", &value), 0);
  EXPECT_EQ(value, -1);
  // The answer is the number of rows deleted, so a user without a default gives 0 and not an
  // error.
  EXPECT_EQ(dalDel_kit_user("bruno"), 0);
  EXPECT_EQ(dalDel_kit_user("anna's"), 1);
  EXPECT_EQ(dalGet_kit_user("anna's", &value), 0);
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

TEST_F(DbKits, HingeThresholdAndThicknessKits) {
  char gruppo[DAL_KIT_NAME], nome[DAL_KIT_NAME], descr[DAL_KIT_TEXT], line[DAL_KIT_TEXT];
  int32_t opz = 9, pre = 9, a = 9, b = 9, c = 9, d = 9, e = 9;
  ASSERT_EQ(dalGet_kit_cerniere_default_first(gruppo, nome, &opz, &pre, 1, 2, &a, &b), 1) << env->LastBox();
  EXPECT_STREQ(nome, "H1");
  EXPECT_EQ(opz, 1);  // a true boolean reads 1
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(dalGet_kit_cerniere_default_next(gruppo, nome, &opz, &pre, &a, &b, 0), 0);  // H2 is no default
  ASSERT_EQ(dalGet_kit_cerniere_first(gruppo, nome, &opz, &pre, "S'1", 0, "S2", 0, 3, 4, &a, &b, &c, descr), 1);
  EXPECT_EQ(a, -5);  // ids are given as stored
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 2);
  EXPECT_STREQ(descr, "Hinge one");
  // The series are given as null here and the walk still goes on to H2: the selection was fixed
  // when the walk was opened.
  ASSERT_EQ(dalGet_kit_cerniere_next(gruppo, nome, &opz, &pre, nullptr, 0, nullptr, 0, &a, &b, &c, descr, 0), 1);
  EXPECT_STREQ(nome, "H2");
  EXPECT_STREQ(descr, "");
  EXPECT_EQ(dalGet_kit_cerniere_next(gruppo, nome, &opz, &pre, nullptr, 0, nullptr, 0, &a, &b, &c, descr, 1), 0);
  ASSERT_EQ(dalGet_kit_soglia_first(gruppo, nome, &opz, &pre, "S1", "S2", 2, &a, &b, &c, descr, &d, &e), 1);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(e, 3);
  // The two series have separate roles. The same pair in the other order finds no threshold kit.
  EXPECT_EQ(dalGet_kit_soglia_first(gruppo, nome, &opz, &pre, "S2", "S1", 2, &a, &b, &c, descr, &d, &e), 0);
  ASSERT_EQ(dalGet_kit_spessori_first(gruppo, nome, &opz, &pre, "S1", 0, 1, &a, &c, descr, &d, &e, line), 1);
  EXPECT_EQ(a, 21);
  EXPECT_EQ(d, 9);
  EXPECT_STREQ(line, "Classica");
  EXPECT_EQ(opz, 0);  // NULL
  EXPECT_EQ(dalGet_kit_spessori_next(gruppo, nome, &opz, &pre, nullptr, 0, &a, &c, descr, &d, &e, line, 0), 0);
  // The step before it ended the walk with 0, so this one answers -1, and the box it raises must
  // name the function that was called.
  EXPECT_EQ(dalGet_kit_spessori_next(gruppo, nome, &opz, &pre, nullptr, 0, &a, &c, descr, &d, &e, line, 0), -1);
  EXPECT_NE(env->LastBox().find("dalGet_kit_spessori_next"), std::string::npos);
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

TEST_F(DbKits, KitListAndUserDefaultWritten) {
  Guarded<KitListRow> row;
  // The text is matched against the group as well as the series: CERNIERE gives the two hinge
  // kits, while S70 below gives three kits across groups.
  ASSERT_EQ(dalKit_lst_first(row.get(), "CERNIERE"), 1) << env->LastBox();
  EXPECT_STREQ(row->NomeKit, "K1");
  EXPECT_STREQ(row->Descrizione, "Hinge kit");
  EXPECT_EQ(row->ArtOpz, 1);
  EXPECT_EQ(row->ArtFilter, 3);
  EXPECT_EQ(row->GrpType, 2);
  EXPECT_EQ(row->Predefinito, -1);  // as stored
  EXPECT_EQ(row->CodiceMacro, 77);
  ASSERT_EQ(dalKit_lst_next(row.get(), 0), 1);
  EXPECT_STREQ(row->NomeKit, "K2");
  EXPECT_STREQ(row->Descrizione, "");
  EXPECT_EQ(dalKit_lst_next(row.get(), 0), 0);
  EXPECT_EQ(dalKit_lst_first(row.get(), "S70"), 1);  // by series: all three
  // Opens anew although the S70 walk above was left after its first row. Taken as SQL, the text
  // would be true for every kit and answer 1; taken as a plain value it matches nothing.
  EXPECT_EQ(dalKit_lst_first(row.get(), "x' OR '1'='1"), 0);
  EXPECT_TRUE(row.Intact());
  int32_t value = 0;
  EXPECT_EQ(dalSet_kit_user("carla's", 5), 1);
  ASSERT_EQ(dalGet_kit_user("carla's", &value), 1);
  EXPECT_EQ(value, 5);
  // A second call for the same user replaces the value. The table then holds two rows, the sample
  // user and this one; a plain insert would make three.
  EXPECT_EQ(dalSet_kit_user("carla's", 6), 1);  // stored again, not twice
  ASSERT_EQ(dalGet_kit_user("carla's", &value), 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KitUtenti"), 2);
}

}  // namespace
}  // namespace qvpdal::test
