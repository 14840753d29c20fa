// Compound profiles on the sample compounds of series SC.
#include "libs/qvpdal/families/compounds.h"

#include "libs/qvpdal/families/catalogue.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// Builds zeroed component records that name a series and a code, the input for the searches and
// writers tested below. The tests read the sample compounds CMP, CMP2 and CMP3, search for
// compounds by their components, and change component lists, masters and joints. The fixture's
// helpers turn whole listings into lists of "series/code" texts, so that one comparison checks
// content and order. Writes are verified by reading the record back or by counting rows in
// ComponentiProfilo.
ComponentRecord Component(const char* series, const char* code) {
  ComponentRecord r;
  std::memset(&r, 0, sizeof r);
  snprintf(r.Serie, sizeof r.Serie, "%s", series);
  snprintf(r.Codice, sizeof r.Codice, "%s", code);
  return r;
}

// Both helpers walk a listing to its end, and check the guard bytes once the last call has
// written.
class DbCompounds : public DbTest {
 protected:
  // Chooses the exact or the containing search by function pointer, since both pairs share one
  // signature. A refused search becomes the single entry "-1", which keeps it apart from a search
  // that finds nothing. The list is taken by value because the search gets a pointer to its
  // records.
  std::vector<std::string> Compounds(std::vector<ComponentRecord> list, bool exact) {
    std::vector<std::string> out;
    GuardedText<31> s, c;
    auto first = exact ? dalTrovaCompostoEsatto_first : dalTrovaComposto_first;
    auto next = exact ? dalTrovaCompostoEsatto_next : dalTrovaComposto_next;
    int32_t r = first(list.data(), static_cast<int32_t>(list.size()), s.get(), c.get());
    if (r == -1) out.push_back("-1");
    for (; r == 1; r = next(s.get(), c.get(), 0)) out.push_back(s.str() + "/" + c.str());
    EXPECT_TRUE(s.Intact() && c.Intact());
    return out;
  }
  // Each next call needs the series again, unlike the compound search. A refused first call and a
  // compound without components both give an empty list here.
  std::vector<std::string> Components(const char* series, const char* code) {
    std::vector<std::string> out;
    Guarded<ComponentRecord> r;
    for (int32_t k = dalTrovaComponenti_first(series, code, &r.value); k == 1;
         k = dalTrovaComponenti_next(series, &r.value, 0))
      out.push_back(std::string(r.value.Serie) + "/" + r.value.Codice);
    EXPECT_TRUE(r.Intact());
    return out;
  }
};

TEST_F(DbCompounds, ComponentsOfACompoundFieldByField) {
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalTrovaComponenti_first("SC", "CMP", &r.value), 1);
  // c refers to the guarded record itself, so after each next call it shows the new row.
  const ComponentRecord& c = r.value;
  EXPECT_STREQ(c.Serie, "SC");
  EXPECT_STREQ(c.Codice, "A");
  EXPECT_EQ(c.Master, -1);          // a boolean true stays -1
  EXPECT_EQ(c.GiuntoAbilitato, 1);  // ... where the flag is absolute
  EXPECT_EQ(c.PrioritaOrizz, 1);
  EXPECT_EQ(c.EscludiAcc, 0);
  EXPECT_DOUBLE_EQ(c.OffsetGiunto, 1.5);
  EXPECT_DOUBLE_EQ(c.SpessoreGiunto, 2.5);
  EXPECT_STREQ(c.SerieCompostino, "");
  EXPECT_EQ(c.EreditaColore, 1);
  EXPECT_EQ(c.Type, 2);
  EXPECT_EQ(c.Reference, 3);
  // The nine values run from 4.5 to 12.5 in steps of 1, and the two corrections below go on with
  // 13.5 and 14.5. As no two are equal, a value read into the wrong field shows.
  const double reals[] = {c.Offset, c.Correction, c.MinLimit, c.CorrectionL, c.CorrectionH, c.Force90DegAngles,
                          c.Correction90, c.Offset_X, c.Offset_Y};
  for (int n = 0; n < 9; ++n) EXPECT_DOUBLE_EQ(reals[n], 4.5 + n) << n;
  EXPECT_EQ(c.MirrorH, 1);
  EXPECT_EQ(c.MirrorV, 0);
  EXPECT_FLOAT_EQ(c.Angle, 90.5f);
  EXPECT_DOUBLE_EQ(c.CorrectionDelta, 13.5);
  EXPECT_DOUBLE_EQ(c.CorrectionDelta90, 14.5);
  // The second row: its compostino, and NULL placement values as zeros.
  ASSERT_EQ(dalTrovaComponenti_next("SC", &r.value, 0), 1);
  EXPECT_STREQ(c.Codice, "B");
  EXPECT_STREQ(c.SerieCompostino, "SC");
  EXPECT_STREQ(c.CodiceCompostino, "B");
  EXPECT_EQ(c.Master, 0);
  // The first row left 4.5 in this field, so 0 proves that a NULL is written as zero and not
  // skipped.
  EXPECT_DOUBLE_EQ(c.Offset, 0.0);
  EXPECT_FLOAT_EQ(c.Angle, 0.0f);
  ASSERT_EQ(dalTrovaComponenti_next("SC", &r.value, 0), 1);
  EXPECT_STREQ(c.Codice, "C");
  EXPECT_STREQ(c.SerieCompostino, "");
  // Reaching the end returns 0 and closes the listing, which is why the same call then gives -1.
  EXPECT_EQ(dalTrovaComponenti_next("SC", &r.value, 0), 0);
  EXPECT_EQ(dalTrovaComponenti_next("SC", &r.value, 0), -1);  // no listing open
  EXPECT_TRUE(r.Intact());
  // A is a component of CMP but has no components of its own.
  EXPECT_EQ(Components("SC", "A"), std::vector<std::string>{});
  EXPECT_EQ(dalNumComponenti("SC", "CMP"), 3);
  EXPECT_EQ(dalNumComponenti("NONE", "CMP"), 0);
}

TEST_F(DbCompounds, CompoundsMadeOfGivenComponents) {
  const ComponentRecord a = Component("SC", "A"), b = Component("SC", "B");
  // CMP holds A, B and C, so it contains the pair without being equal to it. CMP3 consists of just
  // A and B, so it alone remains in the exact search.
  EXPECT_EQ(Compounds({a, b}, false), (std::vector<std::string>{"SC/CMP", "SC/CMP3"}));
  EXPECT_EQ(Compounds({a, b}, true), (std::vector<std::string>{"SC/CMP3"}));
  // A repeated component: the compound must hold it as often.
  EXPECT_EQ(Compounds({a, a}, false), (std::vector<std::string>{"SC/CMP2"}));
  // One component that does not exist refuses the whole search; it does not merely give an empty
  // result.
  EXPECT_EQ(Compounds({a, Component("SC", "NONE")}, false), (std::vector<std::string>{"-1"}));
  EXPECT_EQ(Compounds({}, false), (std::vector<std::string>{"-1"}));
  // The end stays the end; a stop ends at once.
  char s[31], c[31];
  std::vector<ComponentRecord> list = {a, b};
  ASSERT_EQ(dalTrovaComposto_first(list.data(), 2, s, c), 1);
  // After a stop this search keeps returning 0, where the component listing returns -1 once it is
  // closed.
  EXPECT_EQ(dalTrovaComposto_next(s, c, 1), 0);
  EXPECT_EQ(dalTrovaComposto_next(s, c, 0), 0);
}

TEST_F(DbCompounds, OneComponentReadAndRewritten) {
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalInfoComponente("SC", "CMP", "SC", "A", &r.value), 1);
  EXPECT_STREQ(r.value.Serie, "SC");
  EXPECT_STREQ(r.value.Codice, "A");
  EXPECT_DOUBLE_EQ(r.value.CorrectionDelta90, 14.5);
  EXPECT_EQ(r.value.Master, -1);
  // Starts from the stored values, so the changes below are the only differences. Offset, Angle
  // and MirrorV must come back changed; Master and OffsetGiunto must keep their stored -1 and 1.5.
  ComponentRecord changed = r.value;
  changed.Offset = 99.25;
  changed.Angle = 45.5f;
  changed.MirrorV = 1;
  changed.Master = 0;  // not written by this export
  changed.OffsetGiunto = 77;
  EXPECT_EQ(dalSetInfoComponente("SC", "CMP", "SC", "A", changed), 1);
  ASSERT_EQ(dalInfoComponente("SC", "CMP", "SC", "A", &r.value), 1);
  EXPECT_DOUBLE_EQ(r.value.Offset, 99.25);
  EXPECT_FLOAT_EQ(r.value.Angle, 45.5f);
  EXPECT_EQ(r.value.MirrorV, 1);
  EXPECT_EQ(r.value.Master, -1);
  EXPECT_DOUBLE_EQ(r.value.OffsetGiunto, 1.5);
  // No such component: nothing read; an unknown compound or component writes nothing.
  const ComponentRecord before = r.value;
  EXPECT_EQ(dalInfoComponente("SC", "CMP", "SC", "NONE", &r.value), 0);
  EXPECT_EQ(std::memcmp(&before, &r.value, sizeof before), 0);
  EXPECT_EQ(dalSetInfoComponente("SC", "NONE", "SC", "A", changed), -1);
  EXPECT_EQ(dalSetInfoComponente("SC", "CMP", "SC", "NONE", changed), -1);
  EXPECT_TRUE(r.Intact());

  int32_t composto = -5, separa = -5;
  EXPECT_EQ(dalGetProprietaProfComp("SC", "CMP2", &composto, &separa), 1);
  EXPECT_EQ(composto, 1);
  EXPECT_EQ(separa, 0);
  // The second property is stored as a number: 3 comes back as 3 and is not reduced to 1.
  EXPECT_EQ(dalSetProprietaProfComp("SC", "CMP2", 0, 3), 1);
  EXPECT_EQ(dalGetProprietaProfComp("SC", "CMP2", &composto, &separa), 1);
  EXPECT_EQ(composto, 0);
  EXPECT_EQ(separa, 3);
}

TEST_F(DbCompounds, InsertAndDeleteWholeLists) {
  // The compound must be in the catalogue before it can take components; for the unknown NONE
  // further down the insert returns -1.
  ASSERT_EQ(dalIns_prof_code("SC", "NEW", 0, 0, "", 0, 0), 1);
  // C, B, A is not alphabetical, so the listing below shows that components come back in the order
  // of the list.
  std::vector<ComponentRecord> list = {Component("SC", "C"), Component("SC", "B"), Component("SC", "A")};
  snprintf(list[1].SerieCompostino, 30, "SC");
  snprintf(list[1].CodiceCompostino, 30, "C");
  list[1].Angle = 30.25f;
  list[2].Master = 1;
  // The result is the number of components stored, not a plain 1 for success.
  EXPECT_EQ(dalInserisciComponenti("SC", "NEW", list.data(), 3), 3);
  EXPECT_EQ(Components("SC", "NEW"), (std::vector<std::string>{"SC/C", "SC/B", "SC/A"}));
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalInfoComponente("SC", "NEW", "SC", "B", &r.value), 1);
  EXPECT_STREQ(r.value.CodiceCompostino, "C");
  EXPECT_FLOAT_EQ(r.value.Angle, 30.25f);
  char s[31], c[31];
  EXPECT_EQ(dalTrovaMaster("SC", "NEW", s, c), 1);
  EXPECT_STREQ(c, "A");

  // Counted after the first insert, so the three components of NEW are included.
  const long long rows = Scalar("SELECT COUNT(*) FROM ComponentiProfilo");
  EXPECT_EQ(dalInserisciComponenti("SC", "NONE", list.data(), 3), -1);
  // An empty list is no error here and stores nothing, whereas dalImpostaGiunto refuses one with
  // -1.
  EXPECT_EQ(dalInserisciComponenti("SC", "NEW", list.data(), 0), 0);
  // A list naming a profile that is not in the catalogue stores none of its components.
  list[2] = Component("SC", "MISSING");
  EXPECT_EQ(dalInserisciComponenti("SC", "NEW", list.data(), 3), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo"), rows);

  // The result is the number of rows removed: the A and B of CMP3. CMP uses the same two profiles
  // and keeps its three components.
  EXPECT_EQ(dalCancellaComponenti("SC", "CMP3"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo"), rows - 2);
  EXPECT_EQ(dalNumComponenti("SC", "CMP"), 3);
  EXPECT_EQ(dalCancellaComponenti("SC", "CMP3"), 0);
}

TEST_F(DbCompounds, MasterJointAndFlags) {
  GuardedText<31> s, c;
  ASSERT_EQ(dalTrovaMaster("SC", "CMP", s.get(), c.get()), 1);
  EXPECT_EQ(s.str() + "/" + c.str(), "SC/A");
  // No component of CMP3 is marked as master, which gives 0 and not an error.
  EXPECT_EQ(dalTrovaMaster("SC", "CMP3", s.get(), c.get()), 0);
  EXPECT_EQ(c.str(), "A");
  EXPECT_EQ(dalImpostaMaster("SC", "CMP", "SC", "B"), 1);
  ASSERT_EQ(dalTrovaMaster("SC", "CMP", s.get(), c.get()), 1);
  EXPECT_EQ(c.str(), "B");
  // One marked row in the whole table means that setting B has also cleared the mark on A.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo WHERE Master <> 0"), 1);
  // An unknown component leaves the master where it was.
  EXPECT_EQ(dalImpostaMaster("SC", "CMP", "SC", "NONE"), -1);
  ASSERT_EQ(dalTrovaMaster("SC", "CMP", s.get(), c.get()), 1);
  EXPECT_EQ(c.str(), "B");
  EXPECT_TRUE(s.Intact() && c.Intact());

  // Each record names a component and carries the joint values for it; C's thickness of 4.75 is
  // read back from its own row.
  std::vector<ComponentRecord> joint = {Component("SC", "A"), Component("SC", "C")};
  joint[0].OffsetGiunto = 3.25;
  joint[1].SpessoreGiunto = 4.75;
  EXPECT_EQ(dalImpostaGiunto("SC", "CMP", joint.data(), 2), 1);
  EXPECT_EQ(dalImpostaGiunto("SC", "CMP", joint.data(), 0), -1);
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalInfoComponente("SC", "CMP", "SC", "C", &r.value), 1);
  EXPECT_DOUBLE_EQ(r.value.SpessoreGiunto, 4.75);
  EXPECT_EQ(dalImpostaEscludiAcc("SC", "CMP", "SC", "C", 5), 1);
  EXPECT_EQ(dalImpostaPrioritaOrizz("SC", "CMP", "SC", "C", 1), 1);
  ASSERT_EQ(dalInfoComponente("SC", "CMP", "SC", "C", &r.value), 1);
  // The value is kept as the number 5 and not turned into a flag; the count below shows that it
  // reached no other row.
  EXPECT_EQ(r.value.EscludiAcc, 5);
  EXPECT_EQ(r.value.PrioritaOrizz, 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo WHERE EscludiAcc = 5"), 1);
  EXPECT_EQ(dalImpostaEscludiAcc("SC", "CMP", "SC", "NONE", 5), -1);
}

TEST_F(DbCompounds, PanelAndGlassSeriesGoToTheirTwins) {
  Guarded<ComponentRecord> r;
  char s[31], c[31];
  // The profile-only exports refuse them without a box.
  EXPECT_EQ(dalTrovaMaster("PAN1", "X", s, c), -1);
  EXPECT_EQ(dalImpostaEscludiAcc("VET1", "X", "SC", "A", 1), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
  // Without the panel and glass catalogue linked in, the twins' series are reported.
  if (dalTrovaComponentiPannello_first == nullptr) {
    EXPECT_EQ(dalTrovaComponenti_first("PAN1", "X", &r.value), -1);
    EXPECT_EQ(dalCancellaComponenti("VET1", "X"), -1);
    EXPECT_EQ(env->BoxCount(), 2u);
  }
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbCompounds, HostileTextsNameCompoundsAsWritten) {
  const long long rows = Scalar("SELECT COUNT(*) FROM ComponentiProfilo");
  const ComponentRecord a = Component("SC", "A");
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* t = text.c_str();
    ASSERT_EQ(dalIns_prof_serie(t), 1);
    // The text is series and code at once, so both parameters of each query meet it.
    ASSERT_EQ(dalIns_prof_code(t, t, 0, 0, "", 0, 0), 1);
    EXPECT_EQ(dalInserisciComponenti(t, t, &a, 1), 1);
    EXPECT_EQ(Components(t, t), std::vector<std::string>{"SC/A"});
    EXPECT_EQ(dalNumComponenti(t, t), 1);
    EXPECT_EQ(dalSetProprietaProfComp(t, t, 1, 2), 1);
    int32_t x = 0, y = 0;
    EXPECT_EQ(dalGetProprietaProfComp(t, t, &x, &y), 1);
    EXPECT_EQ(y, 2);
    char s[31], c[31];
    // The record a was zeroed, so its Master is 0 and there is none to find until dalImpostaMaster
    // marks one.
    EXPECT_EQ(dalTrovaMaster(t, t, s, c), 0);
    EXPECT_EQ(dalImpostaMaster(t, t, "SC", "A"), 1);
    EXPECT_EQ(dalImpostaPrioritaOrizz(t, t, "SC", "A", 1), 1);
    EXPECT_EQ(dalImpostaEscludiAcc(t, t, "SC", "A", 1), 1);
    EXPECT_EQ(dalImpostaGiunto(t, t, &a, 1), 1);
    // The read fills info and the next call writes the same values back, so both directions run on
    // this name.
    ComponentRecord info = a;
    EXPECT_EQ(dalInfoComponente(t, t, "SC", "A", &info), 1);
    EXPECT_EQ(dalSetInfoComponente(t, t, "SC", "A", info), 1);
    // Components go before their profile, so each pass leaves no row in ComponentiProfilo and the
    // final count matches.
    EXPECT_EQ(dalCancellaComponenti(t, t), 1);
    EXPECT_EQ(dalCancellaCodiceProf(t, t), 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ComponentiProfilo"), rows);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
