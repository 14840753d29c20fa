// Technical sheets on the sample rows of samples/dal/families/sheets.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/sheets.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Exercises technical sheets and what hangs below them: openings, blocks, kits, and form/use pairs
// with their profiles. Opening1 builds the key of the first sample opening with its PkId left at
// 0, and the tests pass it wherever a function must find that opening by its descriptive fields.
// Readers are walked with _first and _next, and writers are checked by reading back or by counting
// rows. The steps within a test build on each other: new block numbers, row counts and the renamed
// sheet depend on what earlier calls stored. Guarded buffers are checked at the end, after the
// readers have filled them repeatedly.
SchedTecVano Opening1() {
  SchedTecVano v{};
  v.CodiceMacro = 10;
  v.NumeroAnte = 2;
  std::strcpy(v.CodicePRM, "PRM'1");
  v.TipoAnta = 1;
  v.TelaioScorrevole = 1;
  v.ConDoghe = 1;
  return v;
}

using DbSheets = DbTest;

TEST_F(DbSheets, SheetsOpeningsAndBlocks) {
  Guarded<char[DAL_SHEET_NAME]> name;
  Guarded<char[DAL_SHEET_TEXT]> descr;
  std::string all;
  // The numbers after the buffers do not limit the text: with 8 given, the nine characters of
  // "Sheet one" still come back, and _next is given 0.
  for (int r = dalGet_lista_schedTec_first(name.value, 7, descr.value, 8); r == 1;
       r = dalGet_lista_schedTec_next(name.value, 0, descr.value, 0, 0))
    all += std::string(name.value) + "=" + descr.value + ",";
  EXPECT_EQ(all, "ST1=Sheet one,ST2=,");

  Guarded<SchedTecVano> v;
  ASSERT_EQ(dalGet_lista_schedTec_vano_first("ST1", v.get()), 1) << env->LastBox();
  SchedTecVano expected = Opening1();
  // Opening1 leaves PkId at 0, while the row read back carries its own key.
  expected.PkId = 1;
  // The byte comparison also covers the rest of CodicePRM behind its terminator, so the reader has
  // to leave zeros there.
  EXPECT_EQ(std::memcmp(&expected, v.get(), sizeof expected), 0);
  ASSERT_EQ(dalGet_lista_schedTec_vano_next(v.get(), 0), 1);
  EXPECT_EQ(v->CodiceMacro, 99);
  EXPECT_EQ(dalGet_lista_schedTec_vano_next(v.get(), 0), 0);
  // ST2 exists but has no openings, which is an empty list and not a failure.
  EXPECT_EQ(dalGet_lista_schedTec_vano_first("ST2", v.get()), 0);

  int32_t idVano = -1, idBlocco = -1;
  Guarded<char[DAL_SHEET_BLOCK]> blockDescr;
  // PkId is 0 in this key and yet idVano comes back as 1, so the opening is matched by its other
  // fields.
  const SchedTecVano key = Opening1();
  ASSERT_EQ(dalGet_lista_schedTec_bloccoKit_first("ST1", &key, &idVano, &idBlocco, blockDescr.value), 1);
  EXPECT_EQ(idVano, 1);
  EXPECT_EQ(idBlocco, 1);
  EXPECT_STREQ(blockDescr.value, "Block one");
  ASSERT_EQ(dalGet_lista_schedTec_bloccoKit_next(&idVano, &idBlocco, blockDescr.value, 0), 1);
  EXPECT_STREQ(blockDescr.value, "");
  EXPECT_EQ(dalGet_lista_schedTec_bloccoKit_next(&idVano, &idBlocco, blockDescr.value, 0), 0);
  // Every block of the sheet: the one beyond 16 bits is the overflow error.
  ASSERT_EQ(dalGet_lista_schedTec_bloccoKit_first("ST1", nullptr, &idVano, &idBlocco, blockDescr.value), 1);
  ASSERT_EQ(dalGet_lista_schedTec_bloccoKit_next(&idVano, &idBlocco, blockDescr.value, 0), 1);
  // Two blocks were delivered before this one, so only the -1 tells a walk that broke off from one
  // that reached its end with 0.
  EXPECT_EQ(dalGet_lista_schedTec_bloccoKit_next(&idVano, &idBlocco, blockDescr.value, 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);

  // An opening is stored once per key, with the key it got.
  SchedTecVano fresh = Opening1();
  fresh.CodiceMacro = 11;
  // A value no row can get: a successful insert must replace it, and a refused one must leave it
  // alone.
  fresh.PkId = -5;
  ASSERT_EQ(dalIns_schedTec_vano("ST1", &fresh), 1) << env->LastBox();
  // The two sample openings hold the lower keys, so a new one must lie above 2.
  EXPECT_GT(fresh.PkId, 2);
  SchedTecVano again = fresh;
  again.PkId = -5;
  // PkId differs from the stored row but the descriptive fields are equal, and those alone make it
  // a duplicate.
  EXPECT_EQ(dalIns_schedTec_vano("ST1", &again), -1);
  EXPECT_EQ(again.PkId, -5);
  EXPECT_EQ(dalIns_schedTec_vano("NONE", &again), 0);  // no such sheet
  // Blocks: described anew, deleted by number; the opening itself.
  EXPECT_EQ(dalSetDescrBlkKit("ST1", &key, 2, "Block 'two'"), 1);
  // The doubled quotes are SQL notation; the stored text is Block 'two' with single ones.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedTecBlocchiKit WHERE Descr = 'Block ''two''' AND IdBlocco = 2"), 1);
  EXPECT_EQ(dalDel_schedTec_bloccoKit("ST1", &key, 2), 1);
  // Block 1 exists under ST1, so a delete that ignored the sheet name would return 1 here.
  EXPECT_EQ(dalDel_schedTec_bloccoKit("ST2", &key, 1), 0);
  EXPECT_EQ(dalDel_schedTec_vano("ST1", &fresh), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedTecVani"), 2);
  // Sheets: made, renamed (its rows follow), deleted.
  EXPECT_EQ(dalIns_schedTec("ST'3", "third"), 1);
  EXPECT_EQ(dalRen_schedTec("ST1", "ST9"), 1);
  ASSERT_EQ(dalGet_lista_schedTec_vano_first("ST9", v.get()), 1);
  EXPECT_EQ(dalDel_schedTec("ST'3"), 1);
  // Two sample sheets, one made and one deleted; the rename must not add a row.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedeTecniche"), 2);
  for (auto* g : {&name}) EXPECT_TRUE(g->Intact());
  EXPECT_TRUE(descr.Intact());
  EXPECT_TRUE(v.Intact());
  EXPECT_TRUE(blockDescr.Intact());
}

// Follows the link between kits and blocks, then the one between pairs and profiles. In both,
// writing the child can create the parent it needs.
TEST_F(DbSheets, KitsPairsAndProfiles) {
  const SchedTecVano key = Opening1();
  Guarded<SchedTecKit> kit;
  // Block number 0 lists the kits of the opening whatever their block; a number such as 2 further
  // down narrows the list to that block.
  ASSERT_EQ(dalGet_lista_schedTec_kit_first("ST1", &key, 0, kit.get()), 1) << env->LastBox();
  EXPECT_EQ(kit->BloccoKitId, 1);
  EXPECT_STREQ(kit->Descr, "Block one");
  EXPECT_STREQ(kit->GruppoKit, "GK");
  EXPECT_STREQ(kit->Kit, "KIT1");
  ASSERT_EQ(dalGet_lista_schedTec_kit_next(kit.get(), 0), 1);
  EXPECT_STREQ(kit->GruppoKit, "");
  EXPECT_EQ(dalGet_lista_schedTec_kit_next(kit.get(), 0), 0);
  ASSERT_EQ(dalGet_lista_schedTec_kit_first("ST1", &key, 2, kit.get()), 1);
  EXPECT_STREQ(kit->Kit, "KIT2");
  // A last argument of 1 ends the walk early and returns 0, so the step after it finds no open
  // walk and fails.
  EXPECT_EQ(dalGet_lista_schedTec_kit_next(kit.get(), 1), 0);
  EXPECT_EQ(dalGet_lista_schedTec_kit_next(kit.get(), 0), -1);

  // A kit without a block gets a new block of its description, and the block's number back.
  SchedTecKit in{};
  // BloccoKitId stays 0 from the initialiser, which is what asks for a new block.
  std::strcpy(in.Descr, "New block");
  std::strcpy(in.GruppoKit, "G'2");
  std::strcpy(in.Kit, "KIT3");
  ASSERT_EQ(dalIns_schedTec_kit("ST1", &key, &in), 1) << env->LastBox();
  // Blocks 1 and 2 are taken in this opening, so the new one becomes 3, written back into the
  // caller's record.
  EXPECT_EQ(in.BloccoKitId, 3);
  ASSERT_EQ(dalGet_lista_schedTec_kit_first("ST1", &key, 3, kit.get()), 1);
  EXPECT_STREQ(kit->Descr, "New block");
  EXPECT_STREQ(kit->GruppoKit, "G'2");
  // With a block number set, the kit joins that block, and the "New block" text still in Descr
  // creates nothing.
  in.BloccoKitId = 1;
  std::strcpy(in.Kit, "KIT4");
  EXPECT_EQ(dalIns_schedTec_kit("ST1", &key, &in), 1);
  // Three sample blocks and the one made for KIT3.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedTecBlocchiKit"), 4);  // no block made
  EXPECT_EQ(dalDel_schedTec_kit("ST1", &key, &in), 1);
  EXPECT_EQ(dalDel_schedTec_kit("ST1", &key, &in), 0);
  // No opening of that key: no block, no kit, the caller's block left as it was.
  SchedTecVano none = key;
  none.CodiceMacro = 77;
  in.BloccoKitId = 0;
  // A missing opening is a failure here, whereas an unknown sheet given to the opening and profile
  // writers counts as 0 rows.
  EXPECT_EQ(dalIns_schedTec_kit("ST1", &none, &in), -1);
  EXPECT_EQ(in.BloccoKitId, 0);

  int32_t forma = -1, utilizzo = -1;
  ASSERT_EQ(dalGet_lista_schedTec_fu_first("ST1", &forma, &utilizzo), 1);
  EXPECT_EQ(forma, 3);
  EXPECT_EQ(utilizzo, 4);
  EXPECT_EQ(dalGet_lista_schedTec_fu_next(&forma, &utilizzo, 0), 0);
  // A profile under an existing pair, and under a new one (the pair is made).
  EXPECT_EQ(dalIns_schedTec_prof("ST1", 3, 4, "S'2", "C2"), 1);
  EXPECT_EQ(dalIns_schedTec_prof("ST1", 5, 6, "S3", "C3"), 1);
  // The sample pair 3/4 and the new 5/6: adding a profile under 3/4 must reuse the pair instead of
  // storing it again.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SchedTecFU"), 2);
  EXPECT_EQ(dalIns_schedTec_prof("NONE", 5, 6, "S3", "C3"), 0);
  Guarded<SchedTecProf> prof;
  std::string all;
  for (int r = dalGet_lista_schedTec_prof_first("ST1", prof.get()); r == 1;
       r = dalGet_lista_schedTec_prof_next(prof.get(), 0))
    all += std::to_string(prof->Forma) + "/" + std::to_string(prof->Utilizzo) + " " + prof->Serie + " " +
           prof->Codice + ",";
  // The sample profile comes first, followed by the two written above.
  EXPECT_EQ(all, "3/4 S1 C1,3/4 S'2 C2,5/6 S3 C3,");
  EXPECT_EQ(dalDel_schedTec_prof("ST1", 3, 4, "S'2", "C2"), 1);
  EXPECT_EQ(dalIns_schedTec_fu("ST1", 7, 8), 1);
  EXPECT_EQ(dalIns_schedTec_fu("ST1", 7, 8), -1);  // the pair is there
  EXPECT_EQ(dalDel_schedTec_fu("ST1", 7, 8), 1);
  EXPECT_TRUE(kit.Intact());
  EXPECT_TRUE(prof.Intact());
}

// Without a connection, writers and readers alike must return -1, because a 0 would read as "no
// such row" to the caller. Each of the three calls raises its own box.
TEST_F(DbSheets, ClosedDatabaseIsAnErrorNotNothing) {
  dalCloseDatabase();
  SchedTecVano v = Opening1();
  EXPECT_EQ(dalIns_schedTec("X", "x"), -1);
  EXPECT_EQ(dalDel_schedTec_vano("ST1", &v), -1);
  EXPECT_EQ(dalGet_lista_schedTec_vano_first("ST1", &v), -1);
  EXPECT_EQ(env->BoxCount(), 3u);
}

}  // namespace
}  // namespace qvpdal::test
