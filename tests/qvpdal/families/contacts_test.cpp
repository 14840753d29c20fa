// Contacts of profiles at nodes and their fittings on the nodes connection, glass contacts.
#include "libs/qvpdal/families/contacts.h"

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Tests contacts between profiles, the fittings attached to them and the glass contacts. One
// ContactRecord serves as filter and as result: Filter fills in the profiles to look for, and a
// search overwrites the record with the row it finds. The contact searches return the row's id,
// which then selects the fittings. Contacts and fittings need the nodes connection, so SetUp opens
// it for every test.
class DbContacts : public DbTest {
 protected:
  // The base set-up runs first, because the nodes connection uses the database it prepares. If the
  // ASSERT fails, GoogleTest does not run the test body.
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(dalOpenDatabaseNodes("MYSQL"), 1);  // the nodes share the design database
  }
  // Zeroing leaves the other texts empty, and an empty text matches everything. Each text has room
  // for 29 characters and the terminator; the longest hostile text has 26, so none is cut.
  static ContactRecord Filter(const char* s1, const char* c1, const char* s2 = "", const char* c2 = "") {
    ContactRecord r = {};
    std::snprintf(r.Serie1, 30, "%s", s1);
    std::snprintf(r.Codice1, 30, "%s", c1);
    std::snprintf(r.Serie2, 30, "%s", s2);
    std::snprintf(r.Codice2, 30, "%s", c2);
    return r;
  }
};

TEST_F(DbContacts, ContactsFieldByFieldAndWritten) {
  Guarded<ContactRecord> g;
  g.value = Filter("S1", "P1", "S1", "P2");
  const int32_t id = dalGetContactFullAll_first(&g.value);
  ASSERT_GT(id, 0);
  const ContactRecord& c = g.value;
  EXPECT_EQ(c.NodeType, 1);
  EXPECT_EQ(c.NodeOrientation, 2);
  EXPECT_EQ(c.ElementType2, 4);
  EXPECT_STREQ(c.Serie3, "");
  EXPECT_EQ(c.CentralProfilePos, 5);
  EXPECT_EQ(c.Section3View, 8);
  EXPECT_EQ(c.S2Side, 10);
  EXPECT_DOUBLE_EQ(c.WeldingCorrection, 2.5);
  EXPECT_EQ(c.RT[0].IMirror, 1);
  EXPECT_DOUBLE_EQ(c.RT[1].DI, 6.5);
  EXPECT_EQ(c.RT[2].Rot90, -1);
  EXPECT_DOUBLE_EQ(c.RT[2].DH, 7.5);
  EXPECT_DOUBLE_EQ(c.Angle, 90.5);
  EXPECT_EQ(dalGetContactFullAll_next(&g.value, 0), 0);
  // Copied after the listing has ended, so it relies on the final next call leaving the row in the
  // record.
  const ContactRecord first = g.value;
  // Empty texts select every value: both contacts of S1/P1.
  g.value = Filter("S1", "P1");
  int n = 0;
  // The first call returns an id and not 1, so the loop must test for r > 0. The filter was set
  // again above because the previous search had overwritten it.
  for (int32_t r = dalGetContactFullAll_first(&g.value); r > 0; r = dalGetContactFullAll_next(&g.value, 0)) ++n;
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(g.Intact());

  // The third profile, SC/A, sets this contact apart from the sample one, which has the same first
  // two profiles and an empty third.
  ContactRecord w = first;
  std::snprintf(w.Serie3, 30, "SC");
  std::snprintf(w.Codice3, 30, "A");
  w.Angle = 45.25;
  EXPECT_EQ(dalInsContact(&w), 1);
  // The lookup gets its own copy, so w stays as written for the update and the delete.
  ContactRecord probe = w;
  const int32_t newId = dalGetContactOneShot(&probe);
  EXPECT_GT(newId, id);
  w.Gap = 9.75;
  w.RT[1].Rot90 = 1;
  // The row is found although Gap and RT[1] now differ from what was stored, so these are values
  // to write and not part of the search.
  EXPECT_EQ(dalUpdateContact(&w), 1);
  g.value = Filter("S1", "P1", "S1", "P2");
  // The third series is enough to single out the new contact; its code stays empty and matches
  // any.
  std::snprintf(g.value.Serie3, 30, "SC");
  ASSERT_EQ(dalGetContactFullAll_first(&g.value), newId);
  EXPECT_DOUBLE_EQ(g.value.Gap, 9.75);
  EXPECT_EQ(g.value.RT[1].Rot90, 1);
  EXPECT_DOUBLE_EQ(g.value.Angle, 45.25);
  EXPECT_EQ(dalDeleteContact(&w), 1);
  EXPECT_EQ(dalDeleteContact(&w), 0);
  EXPECT_EQ(dalGetContactOneShot(&probe), 0);
}

TEST_F(DbContacts, WithoutTheNodesConnectionNothingIsReportedAsDone) {
  dalCloseDatabaseNodes(1);
  ContactRecord c = Filter("S1", "P1");
  EXPECT_EQ(dalInsContact(&c), -1);
  EXPECT_EQ(dalGetContactFullAll_first(&c), -1);
  EXPECT_EQ(dalResetContactFitting(1), -1);
  // Each of the three refused calls raises one box.
  EXPECT_EQ(env->BoxCount(), 3u);
  // The nodes share the design database, so an insert made through another connection would raise
  // this count above 2.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Contatti"), 2);
}

TEST_F(DbContacts, FittingsOfAContact) {
  ContactRecord c = Filter("S1", "P1", "S1", "P2");
  const int32_t id = dalGetContactFullAll_first(&c);
  // The record now holds the full row found by the search, and looking it up again gives the same
  // id.
  EXPECT_EQ(dalGetContactOneShot(&c), id);
  ASSERT_GT(id, 0);
  Guarded<ContactFittingRecord> f;
  // 55 is there to be overwritten: the reader sets this field to 0 instead of leaving it.
  f.value.Riservato = 55;
  ASSERT_EQ(dalGetContactFittingOneShot_first(id, &f.value), 1);
  EXPECT_EQ(f.value.IdContatto, id);
  EXPECT_STREQ(f.value.Codice, "VITE-4x40");
  EXPECT_EQ(f.value.dim_calc, 2);
  EXPECT_DOUBLE_EQ(f.value.Corr_mq_H, 2.5);
  EXPECT_EQ(f.value.AngoloSX, 9000);
  EXPECT_DOUBLE_EQ(f.value.Step, 10.5);
  EXPECT_DOUBLE_EQ(f.value.Lim_sup_range, 2000);
  EXPECT_EQ(f.value.Riservato, 0);  // never read
  EXPECT_STREQ(f.value.DescrEst, "Vite");
  EXPECT_EQ(f.value.DimRif2, 5);
  EXPECT_EQ(f.value.Num_base, 6);
  EXPECT_STREQ(f.value.FormulaDist, "D");
  EXPECT_EQ(f.value.Dim_rifdist, 7);
  ASSERT_EQ(dalGetContactFittingOneShot_next(&f.value, 0), 1);
  EXPECT_STREQ(f.value.Codice, "TAPPO");
  EXPECT_STREQ(f.value.Marca, "");
  EXPECT_EQ(dalGetContactFittingOneShot_next(&f.value, 0), 0);
  // Copied from the last fitting read, so it already carries the id of this contact.
  ContactFittingRecord add = f.value;
  std::snprintf(add.Codice, sizeof add.Codice, "NUOVO");
  add.Riservato = 3;
  add.LimSupRange2 = 0.125;
  EXPECT_EQ(dalInsContactFitting(&add), 1);
  // The reader does not return Riservato, so only SQL can show that the writer stores it.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContattiAccessori WHERE Riservato = 3 AND LimSupRange2 = 0.125"), 1);
  // Two sample fittings and the one just added make 3.
  EXPECT_EQ(dalResetContactFitting(id), 3);
  EXPECT_EQ(dalGetContactFittingOneShot_first(id, &f.value), 0);
  EXPECT_TRUE(f.Intact());
}

TEST_F(DbContacts, GlassContacts) {
  double dx = 0, dy = 0;
  EXPECT_EQ(dalGet_contact_glass("VET1", 6.5, 1, &dx, &dy), 1);
  EXPECT_DOUBLE_EQ(dx, 3);
  EXPECT_DOUBLE_EQ(dy, 4);
  // The same series and thickness are found with 1 as third argument but not with 0. The row
  // inserted further down is found with 0.
  EXPECT_EQ(dalGet_contact_glass("VET1", 6.5, 0, &dx, &dy), 0);
  std::vector<std::string> all;
  GuardedText<31> s;
  double t;
  for (int32_t r = dalGet_contact_glass_all_first(s.get(), &t, &dx, &dy); r == 1;
       r = dalGet_contact_glass_all_next(s.get(), &t, &dx, &dy, 0))
    all.push_back(s.str() + ":" + std::to_string(t) + ":" + std::to_string(dy));
  // std::to_string prints a double with six decimals, hence 4.000000. The rows are ordered by
  // series and then by thickness.
  EXPECT_EQ(all, (std::vector<std::string>{"S1:4.000000:0.000000", "VET1:4.000000:2.500000", "VET1:6.500000:4.000000"}));
  std::vector<double> thicknesses;
  for (int32_t r = dalGet_contact_glass_first("VET1", &t, &dx, &dy); r == 1; r = dalGet_contact_glass_next(&t, &dx, &dy, 0))
    thicknesses.push_back(t);
  EXPECT_EQ(thicknesses, (std::vector<double>{4, 6.5}));
  EXPECT_EQ(dalIns_contact_glass("VET1", 8.25, 1, 2), 1);
  EXPECT_EQ(dalUpd_contact_glass("VET1", 8.25, 5, 6), 1);
  EXPECT_EQ(dalGet_contact_glass("VET1", 8.25, 0, &dx, &dy), 1);
  EXPECT_DOUBLE_EQ(dy, 6);
  EXPECT_EQ(dalDel_contact_glass("VET1", 8.25), 1);
  EXPECT_EQ(dalDel_contact_glass("VET1", 8.25), 0);
  EXPECT_TRUE(s.Intact());
}

TEST_F(DbContacts, HostileTexts) {
  const long long contacts = Scalar("SELECT COUNT(*) FROM Contatti");
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    ContactRecord c = Filter(text.c_str(), text.c_str(), text.c_str(), text.c_str());
    std::snprintf(c.Serie3, 30, "%s", text.c_str());
    ASSERT_EQ(dalInsContact(&c), 1);
    // The search writes into its record, so it gets a copy and c keeps the texts that the later
    // calls look for.
    ContactRecord read = c;
    ASSERT_GT(dalGetContactFullAll_first(&read), 0);
    EXPECT_EQ(std::string(read.Codice3), "");
    // For the text "%" the check is left out, so nothing is claimed about how many contacts that
    // filter finds.
    if (text != "%") EXPECT_EQ(dalGetContactFullAll_next(&read, 0), 0);  // a pattern would find the others
    EXPECT_GT(dalGetContactOneShot(&c), 0);
    EXPECT_EQ(dalUpdateContact(&c), 1);
    EXPECT_EQ(dalDeleteContact(&c), 1);
    ContactFittingRecord f = {};
    // A fixed id of its own keeps this fitting apart from the sample ones, so the reset below
    // removes exactly one row.
    f.IdContatto = 999;
    std::snprintf(f.Codice, sizeof f.Codice, "%s", text.c_str());
    std::snprintf(f.DescrEst, sizeof f.DescrEst, "%s", text.c_str());
    EXPECT_EQ(dalInsContactFitting(&f), 1);
    ASSERT_EQ(dalGetContactFittingOneShot_first(999, &f), 1);
    EXPECT_EQ(std::string(f.DescrEst), text);
    EXPECT_EQ(dalResetContactFitting(999), 1);
    EXPECT_EQ(dalIns_contact_glass(text.c_str(), 1, 2, 3), 1);
    double dx, dy;
    EXPECT_EQ(dalGet_contact_glass(text.c_str(), 1, 0, &dx, &dy), 1);
    EXPECT_EQ(dalUpd_contact_glass(text.c_str(), 1, 4, 5), 1);
    EXPECT_EQ(dalDel_contact_glass(text.c_str(), 1), 1);
  }
  // Every pass deletes what it inserted, so the contacts are back at the old count and the glass
  // contacts at the three sample rows.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Contatti"), contacts);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ContattiVetro"), 3);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
