// Block files by series and line, PRM types, production flows, orders and trolley configurations.
#include "libs/qvpdal/families/block_lists.h"

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbBlockLists = DbTest;

// Drains one listing for S1 and CLASSICA into "file=description" strings, in the order the rows
// arrive, so the expected lists check the order as well. The loop stops at a failure (-1) just as
// at the end of the rows (0); each expected list holds at least one row, so a failing first call
// cannot pass.
std::vector<std::string> Files(int32_t type, int32_t subType, int32_t a, int32_t b, int32_t c) {
  std::vector<std::string> out;
  GuardedText<260> f;
  GuardedText<256> d;
  for (int32_t r = dalGetBlkFileNameBySerieLineaTipoEtc_first("S1", "CLASSICA", type, subType, a, b, c, f.get(), d.get());
       r == 1; r = dalGetBlkFileNameBySerieLineaTipoEtc_next(f.get(), d.get(), 0))
    out.push_back(f.str() + "=" + d.str());
  // Checked after the loop, so a write past either buffer by one of the rows read shows here.
  EXPECT_TRUE(f.Intact() && d.Intact());
  return out;
}

TEST_F(DbBlockLists, BlockFilesBySeriesLineAndType) {
  // Type 2 with sub-type 1 takes A, B, C; sub-type 3 B and C; any other C alone.
  EXPECT_EQ(Files(2, 1, 1, 2, 3), std::vector<std::string>{"C:\\BLK\\DOORS\\A1.BLK=Anta doppia"});
  // A is 0 here and both files still come back, B2 with an empty description after the equals
  // sign. With sub-type 1 above, A = 1 narrowed the same B and C to one file.
  EXPECT_EQ(Files(2, 3, 0, 2, 3), (std::vector<std::string>{"C:\\BLK\\B2.BLK=", "C:\\BLK\\DOORS\\A1.BLK=Anta doppia"}));
  EXPECT_EQ(Files(2, 9, 0, 0, 3).size(), 2u);
  EXPECT_EQ(Files(1, 0, 5, 0, 0), std::vector<std::string>{"C:\\BLK\\B2.BLK="});
  EXPECT_EQ(Files(7, 0, 0, 0, 0), std::vector<std::string>{"C:\\BLK\\DOORS\\A1.BLK=Anta doppia"});
  char d[256];
  // Both texts are required: a null file name fails the call even though the description buffer is
  // good.
  EXPECT_EQ(dalGetBlkFileNameBySerieLineaTipoEtc_first("S1", "CLASSICA", 7, 0, 0, 0, 0, nullptr, d), -1);

  std::vector<std::pair<int, int>> sashes;
  int32_t n = 0, prm = 0;
  // Each step overwrites n and prm, so the pair is copied before the next row is asked for.
  for (int32_t r = dalGetBlkNumAnteTipoPRMIdBySerieLinea_first("S1", "CLASSICA", 2, &n, &prm); r == 1;
       r = dalGetBlkNumAnteTipoPRMIdBySerieLinea_next(&n, &prm, 0))
    sashes.emplace_back(n, prm);
  EXPECT_EQ(sashes, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));

  GuardedText<51> name;
  const int32_t key = dalGetTipiPRMPkId("PRM1");
  // 0 means that no such type exists, so the reverse lookup by key only makes sense with a
  // positive key.
  ASSERT_GT(key, 0);
  EXPECT_EQ(dalGetTipiPRMFullName(key, name.get()), 1);
  EXPECT_EQ(name.str(), "PRM1");
  EXPECT_EQ(dalGetTipiPRMFullName(9999, name.get()), 0);
  EXPECT_EQ(dalGetTipiPRMPkId("NONE"), 0);
  EXPECT_TRUE(name.Intact());
}

TEST_F(DbBlockLists, FlowsAndOrders) {
  std::vector<std::string> flows;
  GuardedText<51> c;
  GuardedText<101> d;
  for (int32_t r = dalGetFlussoProduttivo_first(c.get(), d.get()); r == 1; r = dalGetFlussoProduttivo_next(c.get(), d.get(), 0))
    flows.push_back(c.str() + "=" + d.str());
  EXPECT_EQ(flows, (std::vector<std::string>{"F1=Flusso uno", "F2="}));
  EXPECT_EQ(dalGetStrFlussoProduttivo("C:\\STR\\S1.STR", c.get()), 1);
  EXPECT_EQ(c.str(), "F1");
  EXPECT_EQ(dalGetStrFlussoProduttivo("C:|STR|S1.STR", c.get()), 1);  // the stored form names it too
  EXPECT_EQ(dalGetStrFlussoProduttivo("C:\\STR\\NONE.STR", c.get()), 0);
  EXPECT_EQ(dalGetCommessaFlussoProduttivo("2024", "17", c.get()), 1);
  // The buffer still held F1, so reading F2 proves that this call wrote it.
  EXPECT_EQ(c.str(), "F2");
  EXPECT_EQ(dalGetCommessaUbicazione("2024", "17", d.get()), 1);
  EXPECT_EQ(d.str(), "Scaffale 3");
  EXPECT_EQ(dalGetCommessaUbicazione("2024", "18", d.get()), 0);
  EXPECT_TRUE(c.Intact() && d.Intact());
}

TEST_F(DbBlockLists, TrolleyConfiguration) {
  // The start values differ from every expected result, so an output that is not written shows up
  // in the comparisons below.
  int32_t i[5] = {-9, -9, -9, -9, -9};
  uint8_t f[5] = {9, 9, 9, 9, 9};
  int16_t t[9] = {};
// The outputs in parameter order, while each array counts its own type: three integers, three
// flags, two more integers, two more flags, then nine 16-bit values. So i[3] is the seventh output
// and f[3] the ninth.
#define OUT &i[0], &i[1], &i[2], &f[0], &f[1], &f[2], &i[3], &i[4], &f[3], &f[4], &t[0], &t[1], &t[2], &t[3], &t[4], \
            &t[5], &t[6], &t[7], &t[8]
  ASSERT_EQ(dalGetConfigurazioneCarrello("CFG", OUT), 1);
  EXPECT_EQ(std::vector<int>(i, i + 5), (std::vector<int>{2, 3, 4, 5, 6}));
  // Any value but 0 is true (a boolean true, -1, too); NULL is false.
  EXPECT_EQ(std::vector<int>(f, f + 5), (std::vector<int>{1, 1, 0, 1, 0}));
  EXPECT_EQ(std::vector<int>(t, t + 9), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, -19}));
  // A marker in place of the 2 just read: neither a missing row nor a failing one may write over
  // it.
  i[0] = 77;
  EXPECT_EQ(dalGetConfigurazioneCarrello("NONE", OUT), 0);
  EXPECT_EQ(i[0], 77);
  EXPECT_EQ(dalGetConfigurazioneCarrello("BAD", OUT), -1);  // 40000 is no 16-bit value
  EXPECT_EQ(i[0], 77);
  EXPECT_EQ(dalGetConfigurazioneCarrello(nullptr, OUT), -1);
  // Unlike the name, each output may be null. Only the thirteenth, the third 16-bit value, is
  // asked for here.
  EXPECT_EQ(dalGetConfigurazioneCarrello("CFG", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, &t[2], nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr),
            1);
#undef OUT
}

TEST_F(DbBlockLists, HostileTexts) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    char out[300];
    int32_t a, b;
    // One buffer serves for both texts because no row is expected. The result must be 0: a text
    // that broke the statement would give -1 instead.
    EXPECT_EQ(dalGetBlkFileNameBySerieLineaTipoEtc_first(x, x, 2, 1, 0, 0, 0, out, out), 0);
    EXPECT_EQ(dalGetBlkNumAnteTipoPRMIdBySerieLinea_first(x, x, 2, &a, &b), 0);
    EXPECT_EQ(dalGetTipiPRMPkId(x), 0);
    EXPECT_EQ(dalGetStrFlussoProduttivo(x, out), 0);
    EXPECT_EQ(dalGetCommessaFlussoProduttivo(x, x, out), 0);
    EXPECT_EQ(dalGetCommessaUbicazione(x, x, out), 0);
    int16_t s;
    EXPECT_EQ(dalGetConfigurazioneCarrello(x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, &s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr),
              0);
  }
  // Both sample rows are still there, so no text ran as a statement of its own.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NomiBlocchi"), 2);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
