// Hooking-point categories and their users on the sample categories C1 and C2.
#include "libs/qvpdal/families/hooking_points.h"

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbHookingPoints = DbTest;

// Reads, writes and lists hooking-point categories and links them to the profiles and accessories
// that use them. Category gathers the output buffers of one read: guarded texts for id, name and
// uses, and seven marks that start at -9 so that an unwritten one shows. MARKS passes the
// addresses of those marks to the read functions, and Marks joins their values into one text to
// compare. The tests add rows, follow them through single reads and _first/_next walks and delete
// them again, while Intact checks the edges of the text buffers.
struct Category {
  GuardedText<51> id;
  GuardedText<101> name;
  GuardedText<256> uses;
  int32_t m[7] = {-9, -9, -9, -9, -9, -9, -9};
  // The last value gets a comma too, so expected texts end in one: 1,2,3,4,5,6,7, for the first
  // category.
  std::string Marks() const {
    std::string s;
    for (int32_t v : m) s += std::to_string(v) + ",";
    return s;
  }
  bool Intact() const { return id.Intact() && name.Intact() && uses.Intact(); }
};
// Expands to seven separate arguments, which a function could not do. The argument is pasted in
// front of .m, so pass a plain variable name.
#define MARKS(c) &c.m[0], &c.m[1], &c.m[2], &c.m[3], &c.m[4], &c.m[5], &c.m[6]

TEST_F(DbHookingPoints, CategoriesReadWrittenAndListed) {
  Category c;
  ASSERT_EQ(dalGetCatPtoAgg("C1", c.name.get(), c.uses.get(), MARKS(c)), 1);
  EXPECT_EQ(c.name.str(), "Cerniere");
  EXPECT_EQ(c.uses.str(), "A;B");
  EXPECT_EQ(c.Marks(), "1,2,3,4,5,6,7,");
  ASSERT_EQ(dalGetCatPtoAgg("C2", c.name.get(), c.uses.get(), MARKS(c)), 1);
  EXPECT_EQ(c.uses.str(), "");
  // The marks still held 1 to 7 from C1, so these zeros were written by this read.
  EXPECT_EQ(c.Marks(), "0,0,0,0,0,0,0,");
  EXPECT_EQ(dalGetCatPtoAgg("NONE", c.name.get(), c.uses.get(), MARKS(c)), 0);

  // The marks run down from 7 to 1, so two swapped columns would show in the read that follows.
  EXPECT_EQ(dalInsCatPtoAgg("C3", "Nuova", "U", 7, 6, 5, 4, 3, 2, 1), 1);
  ASSERT_EQ(dalGetCatPtoAgg("C3", c.name.get(), c.uses.get(), MARKS(c)), 1);
  EXPECT_EQ(c.Marks(), "7,6,5,4,3,2,1,");
  EXPECT_EQ(dalUpdCatPtoAgg("C3", "Cambiata", "V", 1, 1, 1, 1, 1, 1, 0), 1);
  ASSERT_EQ(dalGetCatPtoAgg("C3", c.name.get(), c.uses.get(), MARKS(c)), 1);
  EXPECT_EQ(c.name.str(), "Cambiata");
  EXPECT_EQ(c.Marks(), "1,1,1,1,1,1,0,");
  std::vector<std::string> ids;
  // Unlike the single read, which takes the id as input, the walk fills it along with the other
  // texts.
  for (int32_t r = dalGetCatPtoAgg_first(c.id.get(), c.name.get(), c.uses.get(), MARKS(c)); r == 1;
       r = dalGetCatPtoAgg_next(c.id.get(), c.name.get(), c.uses.get(), MARKS(c), 0))
    ids.push_back(c.id.str() + ":" + c.name.str());
  EXPECT_EQ(ids, (std::vector<std::string>{"C1:Cerniere", "C2:Vuota", "C3:Cambiata"}));
  EXPECT_EQ(dalDelCatPtoAgg("C3"), 1);
  EXPECT_EQ(dalDelCatPtoAgg("C3"), 0);
  EXPECT_TRUE(c.Intact());
}

// Follows the links in both directions: from a profile or an accessory to its categories, and from
// a category to its users.
TEST_F(DbHookingPoints, UsersOfCategories) {
  GuardedText<51> id;
  std::vector<std::string> found;
  for (int32_t r = dalGetCatPtoAggByProf_first("S1", "P1", id.get()); r == 1; r = dalGetCatPtoAggByProf_next(id.get(), 0))
    found.push_back(id.str());
  EXPECT_EQ(found, (std::vector<std::string>{"C1", "C2"}));
  ASSERT_EQ(dalGetCatPtoAggByAcc_first("ALFA", "H", "H100", id.get()), 1);
  EXPECT_EQ(id.str(), "C1");
  EXPECT_EQ(dalGetCatPtoAggByAcc_next(id.get(), 0), 0);
  EXPECT_TRUE(id.Intact());

  // Both links at once; only the accessory; neither asked.
  EXPECT_EQ(dalInsPtoAggUser("C2", "S1", "P2", "BETA", "B", "B1"), 1);
  EXPECT_EQ(dalInsPtoAggUser("C2", "", "", "GAMMA", "G", "G1"), 1);
  // With neither a profile nor an accessory there is nothing to link, and the call answers -1
  // rather than 0.
  EXPECT_EQ(dalInsPtoAggUser("C2", "", "", "", "", ""), -1);
  GuardedText<31> b, s, c;
  std::vector<std::string> users;
  // The category is given to _first alone; each _next gets null in its place and goes on with the
  // open walk.
  for (int32_t r = dalGetPtoAggUsersAcc_first("C2", b.get(), s.get(), c.get()); r == 1;
       r = dalGetPtoAggUsersAcc_next(nullptr, b.get(), s.get(), c.get(), 0))
    users.push_back(b.str() + "/" + s.str() + "/" + c.str());
  EXPECT_EQ(users, (std::vector<std::string>{"BETA/B/B1", "GAMMA/G/G1"}));
  users.clear();
  for (int32_t r = dalGetPtoAggUsersProf_first("C2", s.get(), c.get()); r == 1;
       r = dalGetPtoAggUsersProf_next(nullptr, s.get(), c.get(), 0))
    users.push_back(s.str() + "/" + c.str());
  EXPECT_EQ(users, (std::vector<std::string>{"S1/P1", "S1/P2"}));
  // The insert that named both a profile and an accessory made two links, so two deletes are
  // needed to undo it.
  EXPECT_EQ(dalDelPtoAggUserAcc("C2", "BETA", "B", "B1"), 1);
  EXPECT_EQ(dalDelPtoAggUserProf("C2", "S1", "P2"), 1);
  EXPECT_EQ(dalDelPtoAggUserProf("C2", "S1", "P2"), 0);
  // Left are the sample link of C1 and GAMMA on C2, which this test does not remove.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PtoAggUtentiAcc"), 2);
  EXPECT_TRUE(b.Intact() && s.Intact() && c.Intact());
}

// Runs a full cycle for each text, from insert to delete, using it as id, name, uses and every
// part of a link.
TEST_F(DbHookingPoints, HostileTexts) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    ASSERT_EQ(dalInsCatPtoAgg(x, x, x, 1, 1, 1, 1, 1, 1, 1), 1);
    Category c;
    ASSERT_EQ(dalGetCatPtoAgg(x, c.name.get(), c.uses.get(), MARKS(c)), 1);
    EXPECT_EQ(c.name.str(), text);
    EXPECT_EQ(dalUpdCatPtoAgg(x, x, x, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(dalInsPtoAggUser(x, x, x, x, x, x), 1);
    GuardedText<51> id;
    ASSERT_EQ(dalGetCatPtoAggByProf_first(x, x, id.get()), 1);
    EXPECT_EQ(id.str(), text);
    ASSERT_EQ(dalGetCatPtoAggByAcc_first(x, x, x, id.get()), 1);
    EXPECT_EQ(dalGetCatPtoAggByAcc_next(id.get(), 0), 0);
    GuardedText<31> b, s, k;
    // This walk and the profile walk below stop at their first row; the deletes that follow must
    // succeed without either being stepped to its end.
    ASSERT_EQ(dalGetPtoAggUsersAcc_first(x, b.get(), s.get(), k.get()), 1);
    EXPECT_EQ(k.str(), text);
    ASSERT_EQ(dalGetPtoAggUsersProf_first(x, s.get(), k.get()), 1);
    EXPECT_EQ(dalDelPtoAggUserAcc(x, x, x, x), 1);
    EXPECT_EQ(dalDelPtoAggUserProf(x, x, x), 1);
    EXPECT_EQ(dalDelCatPtoAgg(x), 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CategoriePtoAgg"), 2);
  // The three sample links remain: profile S1/P1 to C1 and to C2, and accessory H100 to C1.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PtoAggUtentiProf") + Scalar("SELECT COUNT(*) FROM PtoAggUtentiAcc"), 3);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
