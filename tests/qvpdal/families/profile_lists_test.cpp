// Lists of the profile catalogue on the sample series SL.
#include "libs/qvpdal/families/profile_lists.h"

#include <functional>

#include "libs/qvpdal/families/catalogue.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbProfileLists = DbTest;

// The texts of a one-text listing, from its first result on.
std::vector<std::string> Texts(const std::function<int32_t(char*)>& first, const std::function<int32_t(char*)>& next) {
  // Runs one listing to its end through a single buffer. The loop goes on only while the result is
  // 1, so an empty vector stands for a listing without rows (0) as well as for a refused call
  // (-1). Tests that care about the difference call the function directly.
  std::vector<std::string> out;
  GuardedText<51> t;
  for (int32_t r = first(t.get()); r == 1; r = next(t.get())) out.push_back(t.str());
  // Asked after the last call, so one check covers the writes of every row.
  EXPECT_TRUE(t.Intact());
  return out;
}

TEST_F(DbProfileLists, DimensionsAndTheProfilesOfADimension) {
  // The listings differ in what first needs (nothing, or series and line), while next takes a
  // buffer and a flag. The lambdas fix the flag at 0, which asks for the next row; a 1 ends the
  // listing early, as AestheticLines shows.
  auto dimNext = [](char* t) { return dalGetDimensioneProfili_next(t, 0); };
  auto bySeriesNext = [](char* t) { return dalGetDimensioneProfiliBySerieLinea_next(t, 0); };
  EXPECT_EQ(Texts(dalGetDimensioneProfili_first, dimNext), (std::vector<std::string>{"60", "70"}));
  EXPECT_EQ(Texts([](char* t) { return dalGetDimensioneProfiliBySerieLinea_first("SL", "CLASSICA", t); }, bySeriesNext),
            (std::vector<std::string>{"60", "70"}));
  EXPECT_EQ(Texts([](char* t) { return dalGetDimensioneProfiliBySerieLinea_first("SL", "MODERNA", t); }, bySeriesNext),
            std::vector<std::string>{});
  char d[51];
  // A null key is refused with -1, unlike a line without dimensions such as MODERNA, which gives
  // an empty listing.
  EXPECT_EQ(dalGetDimensioneProfiliBySerieLinea_first("SL", nullptr, d), -1);

  int32_t pkId = -9, levelId, uses[10], isDefault, all, clamp;
  GuardedText<31> code;
  GuardedText<101> descr;
  GuardedText<51> useClass;
  GuardedText<12> form;
  double lMin, lMax, hMin, hMax;
// The 23 output arguments, in the order that both first and next expect: key, four texts around
// the level, ten uses, four limits, three flags. They are matched by position, so a new column has
// to go into the same place here as in both signatures.
#define ROW                                                                                                       \
  &pkId, code.get(), descr.get(), useClass.get(), &levelId, form.get(), &uses[0], &uses[1], &uses[2], &uses[3],   \
      &uses[4], &uses[5], &uses[6], &uses[7], &uses[8], &uses[9], &lMin, &lMax, &hMin, &hMax, &isDefault, &all, \
      &clamp
  ASSERT_EQ(dalGetProfBySerieLineaDim_first("SL", "CLASSICA", "60", ROW), 1);
  // The key is looked up by series and code instead of being written as a number, so the check
  // holds whatever key the row was given.
  int32_t key = 0;
  IdProfilo("SL", "D1", &key);
  EXPECT_EQ(pkId, key);
  EXPECT_EQ(code.str(), "D1");
  EXPECT_EQ(descr.str(), "Telaio 60");
  EXPECT_EQ(useClass.str(), "A1");
  EXPECT_EQ(levelId, 4);
  EXPECT_EQ(form.str(), "L");
  // The uses are stored as 1 to 10, each different, so two swapped columns would show: uses[0] is
  // 1 and uses[9] is 10.
  for (int n = 0; n < 10; ++n) EXPECT_EQ(uses[n], n + 1);
  EXPECT_DOUBLE_EQ(lMin, 100.5);
  EXPECT_DOUBLE_EQ(lMax, 2000.5);
  EXPECT_DOUBLE_EQ(hMin, 50.25);
  EXPECT_DOUBLE_EQ(hMax, 80.75);
  // The flag comes back as -1, not turned into 1, so a caller has to test it for non-zero.
  EXPECT_EQ(isDefault, -1);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(clamp, 0);
  // A row of NULLs: zeros and empty texts.
  ASSERT_EQ(dalGetProfBySerieLineaDim_next(ROW, 0), 1);
  // The same variables still hold D1's values here ("Telaio 60", 10, 80.75). The empty text and
  // the zeros therefore prove that next writes NULL columns too, and does not skip them.
  EXPECT_EQ(code.str(), "D2");
  EXPECT_EQ(descr.str(), "");
  EXPECT_EQ(uses[9], 0);
  EXPECT_DOUBLE_EQ(hMax, 0.0);
  // The result 0 marks the end of the rows. The refused first that follows opens no listing, which
  // is why the next after it gives -1 and not 0.
  EXPECT_EQ(dalGetProfBySerieLineaDim_next(ROW, 0), 0);
  EXPECT_EQ(dalGetProfBySerieLineaDim_first("SL", "CLASSICA", nullptr, ROW), -1);
  EXPECT_EQ(dalGetProfBySerieLineaDim_next(ROW, 0), -1);
#undef ROW
  EXPECT_TRUE(code.Intact() && descr.Intact() && useClass.Intact() && form.Intact());
}

TEST_F(DbProfileLists, AestheticLines) {
  // One next serves the listings by series and by blocks; the steps further down show that its
  // other name behaves alike.
  auto next = [](char* t) { return dalGetLineaEsteticaBySerie_next(t, 0); };
  EXPECT_EQ(Texts(dalGetLineaEsteticaProfili_first, [](char* t) { return dalGetLineaEsteticaProfili_next(t, 0); }),
            (std::vector<std::string>{"CLASSICA", "MODERNA", "RETRO", "TONDA"}));
  EXPECT_EQ(Texts([](char* t) { return dalGetLineaEsteticaBySerie_first("SL2", t); }, next),
            std::vector<std::string>{"MODERNA"});
  EXPECT_EQ(Texts([](char* t) { return dalGetLineaEsteticaByBlocks_first("SL", 1, 2, t); }, next),
            (std::vector<std::string>{"CLASSICA", "MODERNA"}));
  // The two names of the shared next go on with whichever listing began last.
  char line[51];
  // The by-blocks listing holds CLASSICA and MODERNA, the one by series has RETRO after CLASSICA.
  // The second row thus tells which listing is being read: MODERNA here, although next is called
  // by its by-series name.
  ASSERT_EQ(dalGetLineaEsteticaByBlocks_first("SL", 1, 2, line), 1);
  ASSERT_EQ(dalGetLineaEsteticaBySerie_next(line, 0), 1);
  EXPECT_STREQ(line, "MODERNA");
  // Beginning the by-series listing replaces the open one. The by-blocks name of next then yields
  // RETRO, so two of these listings cannot be read in turns.
  ASSERT_EQ(dalGetLineaEsteticaBySerie_first("SL", line), 1);
  EXPECT_STREQ(line, "CLASSICA");
  EXPECT_EQ(dalGetLineaEsteticaByBlocks_next(line, 0), 1);
  EXPECT_STREQ(line, "RETRO");
  // A flag of 1 closes the listing and returns 0 without a row. After that no listing is open, and
  // next gives -1.
  EXPECT_EQ(dalGetLineaEsteticaByBlocks_next(line, 1), 0);
  EXPECT_EQ(dalGetLineaEsteticaBySerie_next(line, 0), -1);

  // Main line: any value but 0 is true (a boolean true, -1, too); NULL is false.
  std::vector<std::pair<std::string, int>> rows;
  // Starts at 7, a value that is never expected, so a first that left the flag unwritten would
  // show up in the first row.
  uint8_t main = 7;
  for (int32_t r = dalGetLineaEsteticaBySerieCode_first("SL", "D1", line, &main); r == 1;
       r = dalGetLineaEsteticaBySerieCode_next(line, &main, 0))
    rows.emplace_back(line, main);
  // The last row has an empty name and still counts: the loop stops on the result, not on the
  // text.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"CLASSICA", 1}, {"RETRO", 0}, {"TONDA", 1}, {"", 0}}));
  EXPECT_EQ(dalGetLineaEsteticaBySerieCode_first("SL", "D1", line, nullptr), -1);
}

TEST_F(DbProfileLists, FamiliesAndTheirSeries) {
  std::vector<std::pair<std::string, int>> families;
  GuardedText<51> f;
  int32_t type = 0;
  for (int32_t r = dalGetFamigliaProfili_first(f.get(), &type); r == 1; r = dalGetFamigliaProfili_next(f.get(), &type, 0))
    families.emplace_back(f.str(), type);
  EXPECT_EQ(families, (std::vector<std::pair<std::string, int>>{{"ALLUMINIO", 2}, {"LEGNO", 0}, {"VUOTA", 1}}));
  GuardedText<31> s;
  GuardedText<51> family;
  // This buffer is the argument that selects the family and is also handed to each next, so it has
  // to be filled before first and must be writable. The strings below join each series with what
  // the buffer holds after the call.
  std::snprintf(family.get(), 51, "ALLUMINIO");
  std::vector<std::string> series;
  for (int32_t r = dalGetSerieByFamigliaProfili_first(s.get(), family.get()); r == 1;
       r = dalGetSerieByFamigliaProfili_next(s.get(), family.get(), 0))
    series.push_back(s.str() + ":" + family.str());
  EXPECT_EQ(series, (std::vector<std::string>{"SL:ALLUMINIO", "SL2:ALLUMINIO"}));
  std::snprintf(family.get(), 51, "VUOTA");
  // VUOTA is among the families above but has no series: the result is 0, and the name passed in
  // is still in the buffer.
  EXPECT_EQ(dalGetSerieByFamigliaProfili_first(s.get(), family.get()), 0);
  EXPECT_EQ(family.str(), "VUOTA");
  EXPECT_TRUE(f.Intact() && s.Intact() && family.Intact());
}

TEST_F(DbProfileLists, DescriptionsClassesAndTypes) {
  GuardedText<101> d;
  EXPECT_EQ(dalGetDescrizioneProfilo("SL", "D1", d.get()), 1);
  EXPECT_EQ(d.str(), "Telaio 60");
  // D2 exists but has no description. The result is still 1, and the empty text replaces "Telaio
  // 60" left by the call before, so 1 means that the row was found, not that there is a text.
  EXPECT_EQ(dalGetDescrizioneProfilo("SL", "D2", d.get()), 1);
  EXPECT_EQ(d.str(), "");
  EXPECT_EQ(dalGetDescrizionePannello("PAN1", "PX", d.get()), 1);
  EXPECT_EQ(d.str(), "Pannello X");
  EXPECT_EQ(dalGetDescrizionePannello("SL", "D1", d.get()), 0);  // not a panel
  EXPECT_EQ(dalGetDescrizioneVetro("VET1", "VX", d.get()), 1);
  EXPECT_EQ(d.str(), "Vetro 4-16-4");
  EXPECT_EQ(dalGetDescrizioneVetro(nullptr, "VX", d.get()), -1);
  EXPECT_TRUE(d.Intact());

  std::vector<std::string> classes;
  GuardedText<51> t;
  int32_t level = 0, maxOrder = 0, pk = 0;
  for (int32_t r = dalGetClasseUsoProfili_first(t.get(), &level, &maxOrder); r == 1;
       r = dalGetClasseUsoProfili_next(t.get(), &level, &maxOrder, 0))
    classes.push_back(t.str() + ":" + std::to_string(level) + ":" + std::to_string(maxOrder));
  // Each string is name, level and highest order: A1 has level 1 and order 3, while B2 has level 2
  // and order 0.
  EXPECT_EQ(classes, (std::vector<std::string>{"A1:1:3", "B2:2:0"}));
  std::vector<std::string> types;
  for (int32_t r = dalGetTipoBlocchiProfili_first(t.get(), &pk); r == 1; r = dalGetTipoBlocchiProfili_next(t.get(), &pk, 0))
    types.push_back(t.str());
  EXPECT_EQ(types, (std::vector<std::string>{"ANTA", "TELAIO"}));
  ASSERT_EQ(dalGetTipoPRM_first(t.get(), &pk), 1);
  EXPECT_EQ(t.str(), "PRM1");
  // Only the sign of the key is checked, since its number depends on how the row was stored.
  EXPECT_GT(pk, 0);
  EXPECT_EQ(dalGetTipoPRM_next(t.get(), &pk, 1), 0);
  EXPECT_EQ(dalGetTipoPRM_next(t.get(), &pk, 0), -1);
  EXPECT_TRUE(t.Intact());
}

// Every text argument of the family: hostile texts select nothing and change no table.
TEST_F(DbProfileLists, HostileTextsSelectNothing) {
  // One sum over three tables, taken before the loop and compared again at the end.
  const long long before = Scalar("SELECT COUNT(*) FROM Profili") + Scalar("SELECT COUNT(*) FROM Serie") +
                           Scalar("SELECT COUNT(*) FROM LineeEstetiche");
  for (const std::string& text : HostileTexts()) {
    // Adds the current text to the message of any failure in this round, which would otherwise not
    // say which text caused it.
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    char out[128];
    uint8_t main;
    int32_t i[30];
    double r[4];
    EXPECT_EQ(dalGetDimensioneProfiliBySerieLinea_first(x, x, out), 0);
    EXPECT_EQ(dalGetProfBySerieLineaDim_first(x, x, x, &i[0], out, out, out, &i[1], out, &i[2], &i[3], &i[4], &i[5],
                                              &i[6], &i[7], &i[8], &i[9], &i[10], &i[11], &r[0], &r[1], &r[2], &r[3],
                                              &i[12], &i[13], &i[14]),
              0);
    EXPECT_EQ(dalGetLineaEsteticaBySerie_first(x, out), 0);
    EXPECT_EQ(dalGetLineaEsteticaByBlocks_first(x, 1, 2, out), 0);
    EXPECT_EQ(dalGetLineaEsteticaBySerieCode_first(x, x, out, &main), 0);
    // The family argument must be writable, so the text is copied into out first. The same buffer
    // then serves as series and family; this works here because no row is expected.
    std::snprintf(out, sizeof out, "%s", x);
    EXPECT_EQ(dalGetSerieByFamigliaProfili_first(out, out), 0);
    EXPECT_EQ(dalGetDescrizioneProfilo(x, x, out), 0);
    EXPECT_EQ(dalGetDescrizionePannello(x, x, out), 0);
    EXPECT_EQ(dalGetDescrizioneVetro(x, x, out), 0);
  }
  // A quote in a stored description comes back as written.
  GuardedText<101> d;
  ASSERT_EQ(dalGetDescrizioneProfilo("S1", "P3", d.get()), 1);
  EXPECT_EQ(d.str(), "Anta d'angolo");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Profili") + Scalar("SELECT COUNT(*) FROM Serie") +
                Scalar("SELECT COUNT(*) FROM LineeEstetiche"),
            before);
  // Also requires that no call raised a message box; the text of the last one is printed if the
  // check fails.
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
