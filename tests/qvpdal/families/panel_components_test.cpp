// Compound panels and glasses on the sample compounds PC/CMP and GC/CMP.
#include "libs/qvpdal/families/panel_components.h"

#include "libs/qvpdal/families/catalogues.h"
#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// The six exports of one catalogue, so that each case runs on panels and on glasses.
struct Twins {
  const char* series;  // the sample series
  const char* table;
  // The pointer types tie the two catalogues together: if a panel export and its glass twin stop
  // sharing a signature, the tables below no longer compile.
  int32_t (*first)(const char*, const char*, ComponentRecord*);
  int32_t (*next)(ComponentRecord*, int32_t);
  int32_t (*info)(const char*, const char*, const char*, const char*, ComponentRecord*);
  // Takes the record by value, unlike the other exports, so the caller's record cannot be changed
  // by it.
  int32_t (*set)(const char*, const char*, const char*, const char*, ComponentRecord);
  int32_t (*insert)(const char*, const char*, const ComponentRecord*, int32_t);
  int32_t (*remove)(const char*, const char*);
  int32_t (*addCode)(const char* series, const char* code);
};
// These two wrappers give both catalogues one signature for `addCode`; the glass export takes one
// number more than the panel export.
int32_t AddPanel(const char* s, const char* c) { return dalIns_pan_code(s, c, "", 0, 0, 0, 0, 0, 0, 0, 0, 0); }
int32_t AddGlass(const char* s, const char* c) { return dalIns_glass_code(s, c, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
// The values are matched to the fields by position. Neighbours of the same type, such as series
// and table or `remove` and `addCode`, could be swapped without a compile error.
const Twins kPanel{"PC",
                   "ComponentiPannello",
                   dalTrovaComponentiPannello_first,
                   dalTrovaComponentiPannello_next,
                   dalInfoComponentePannello,
                   dalSetInfoComponentePannello,
                   dalInserisciComponentiPannello,
                   dalCancellaComponentiPannello,
                   AddPanel};
const Twins kGlass{"GC",
                   "ComponentiVetro",
                   dalTrovaComponentiVetro_first,
                   dalTrovaComponentiVetro_next,
                   dalInfoComponenteVetro,
                   dalSetInfoComponenteVetro,
                   dalInserisciComponentiVetro,
                   dalCancellaComponentiVetro,
                   AddGlass};
const Twins* const kBoth[] = {&kPanel, &kGlass};

// Zeroing the whole record leaves the fields not set here at 0 or empty; `snprintf` cuts a text
// that is longer than its field.
ComponentRecord Component(const char* series, const char* code) {
  ComponentRecord r;
  std::memset(&r, 0, sizeof r);
  snprintf(r.Serie, sizeof r.Serie, "%s", series);
  snprintf(r.Codice, sizeof r.Codice, "%s", code);
  return r;
}

class DbPanelComponents : public DbTest {
 protected:
  // Gives entries such as "PC/A" in listing order. Both 0 and -1 end the loop, so an empty result
  // does not tell an empty compound from a failure.
  std::vector<std::string> Listed(const Twins& t, const char* series, const char* code) {
    std::vector<std::string> out;
    Guarded<ComponentRecord> r;
    for (int32_t k = t.first(series, code, &r.value); k == 1; k = t.next(&r.value, 0))
      out.push_back(std::string(r.value.Serie) + "/" + r.value.Codice);
    EXPECT_TRUE(r.Intact());
    return out;
  }
};

TEST_F(DbPanelComponents, PanelComponentsFieldByField) {
  Guarded<ComponentRecord> r;
  std::memset(r.value.Serie + 5, 'x', 20);  // left over from an earlier row: cleared by the texts
  ASSERT_EQ(dalTrovaComponentiPannello_first("PC", "CMP", &r.value), 1);
  const ComponentRecord& c = r.value;
  EXPECT_STREQ(c.Serie, "PC");
  // "PC" and its terminator take bytes 0 to 2, so a zero at byte 5 shows that the rest of the
  // field was cleared too, not just that the text ends early.
  EXPECT_EQ(c.Serie[5], '\0');
  EXPECT_STREQ(c.Codice, "A");
  EXPECT_EQ(c.Type, 2);
  EXPECT_EQ(c.Reference, 3);
  // The sample values rise by one from field to field, 4.5 for Offset up to 8.5 for CorrectionH,
  // so two swapped columns would fail the check.
  const double reals[] = {c.Offset, c.Correction, c.MinLimit, c.CorrectionL, c.CorrectionH};
  for (int n = 0; n < 5; ++n) EXPECT_DOUBLE_EQ(reals[n], 4.5 + n) << n;
  EXPECT_DOUBLE_EQ(c.Force90DegAngles, 0.75);  // a real, not a flag
  EXPECT_DOUBLE_EQ(c.Correction90, 10.5);
  EXPECT_DOUBLE_EQ(c.Offset_X, 11.5);
  EXPECT_DOUBLE_EQ(c.Offset_Y, 12.5);
  EXPECT_EQ(c.MirrorH, 1);
  EXPECT_EQ(c.MirrorV, -1);
  // The f matters: 12.3 has no exact binary form, so the float 12.3f and the double 12.3 are
  // different values.
  EXPECT_EQ(c.Angle, 12.3f);
  EXPECT_DOUBLE_EQ(c.CorrectionDelta, 13.5);
  EXPECT_DOUBLE_EQ(c.CorrectionDelta90, 14.5);
  // NULL values read as zeros; the profile block is not the panel's.
  r.value.Master = 77;
  ASSERT_EQ(dalTrovaComponentiPannello_next(&r.value, 0), 1);
  EXPECT_STREQ(c.Codice, "B");
  EXPECT_EQ(c.Type, 0);
  EXPECT_EQ(c.MirrorV, 0);
  EXPECT_DOUBLE_EQ(c.CorrectionDelta90, 0.0);
  EXPECT_EQ(c.Angle, 0.0f);
  EXPECT_EQ(c.Master, 77);
  // A key that names no panel gives empty texts.
  ASSERT_EQ(dalTrovaComponentiPannello_next(&r.value, 0), 1);
  EXPECT_STREQ(c.Serie, "");
  EXPECT_STREQ(c.Codice, "");
  // The row is still delivered with its own values; only the names that would come from the
  // catalogue are empty.
  EXPECT_EQ(c.Type, 7);
  // Has to be a copy, since c follows r.value. The comparison shows that the call at the end of
  // the list writes nothing.
  const ComponentRecord last = c;
  EXPECT_EQ(dalTrovaComponentiPannello_next(&r.value, 0), 0);
  EXPECT_EQ(std::memcmp(&last, &c, sizeof last), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  // The 0 above closed the list without a message. Calling on with no list open is treated as an
  // error: -1 and a box that names the export.
  EXPECT_EQ(dalTrovaComponentiPannello_next(&r.value, 0), -1);  // no list open
  EXPECT_EQ(env->BoxCount(), 1u);
  EXPECT_NE(env->LastBox().find("dalTrovaComponentiPannello_next"), std::string::npos);
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbPanelComponents, GlassComponentsFieldByField) {
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalTrovaComponentiVetro_first("GC", "CMP", &r.value), 1);
  EXPECT_STREQ(r.value.Serie, "GC");
  EXPECT_STREQ(r.value.Codice, "A");
  EXPECT_EQ(r.value.Type, 5);
  EXPECT_EQ(r.value.Reference, 6);
  EXPECT_DOUBLE_EQ(r.value.Offset, 1.25);
  EXPECT_EQ(r.value.Angle, 45.5f);
  // The glass compound has a single component, so the list ends right after its first row.
  EXPECT_EQ(dalTrovaComponentiVetro_next(&r.value, 0), 0);
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbPanelComponents, EmptyCompoundsAndStops) {
  for (const Twins* t : kBoth) {
    SCOPED_TRACE(t->table);
    Guarded<ComponentRecord> r;
    r.value.Type = 42;
    // A compound without components gives 0, the same as a normal end, and leaves no list open,
    // hence the -1 from `next` below.
    EXPECT_EQ(t->first(t->series, "NONE", &r.value), 0);
    EXPECT_EQ(r.value.Type, 42);  // untouched
    EXPECT_EQ(t->next(&r.value, 0), -1);
    // A stop ends the list without moving or writing.
    ASSERT_EQ(t->first(t->series, "CMP", &r.value), 1);
    const ComponentRecord held = r.value;
    EXPECT_EQ(t->next(&r.value, 1), 0);
    EXPECT_EQ(std::memcmp(&held, &r.value, sizeof held), 0);
    // The stop has closed the list, so there is nothing left to read on.
    EXPECT_EQ(t->next(&r.value, 0), -1);
    EXPECT_TRUE(r.Intact());
  }
}

TEST_F(DbPanelComponents, OneComponentReadAndRewritten) {
  for (const Twins* t : kBoth) {
    SCOPED_TRACE(t->table);
    Guarded<ComponentRecord> r;
    ASSERT_EQ(t->info(t->series, "CMP", t->series, "A", &r.value), 1);
    EXPECT_STREQ(r.value.Serie, t->series);  // the caller's texts
    EXPECT_STREQ(r.value.Codice, "A");
    ComponentRecord changed = r.value;
    snprintf(changed.Codice, sizeof changed.Codice, "OTHER");  // the arguments name the component
    changed.Force90DegAngles = 0.5;
    changed.Angle = 12.3f;
    changed.MirrorH = -1;
    changed.CorrectionDelta90 = -2.25;
    EXPECT_EQ(t->set(t->series, "CMP", t->series, "A", changed), 1);
    ASSERT_EQ(t->info(t->series, "CMP", t->series, "A", &r.value), 1);
    EXPECT_DOUBLE_EQ(r.value.Force90DegAngles, 0.5);
    EXPECT_EQ(r.value.Angle, 12.3f);
    // The column holds the float widened to a double: 12.3f becomes 12.300000190734863, and a
    // search for 12.3 would miss the row.
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + t->table + " WHERE Angle = 12.300000190734863"), 1);
    EXPECT_EQ(r.value.MirrorH, -1);
    EXPECT_DOUBLE_EQ(r.value.CorrectionDelta90, -2.25);
    // Still A although the record passed to `set` said OTHER: the code in the record does not
    // rename the component.
    EXPECT_STREQ(r.value.Codice, "A");
    // No such component: nothing read, nothing written.
    const ComponentRecord before = r.value;
    EXPECT_EQ(t->info(t->series, "CMP", t->series, "NONE", &r.value), 0);
    EXPECT_EQ(std::memcmp(&before, &r.value, sizeof before), 0);
    // The result is the number of rows changed; a compound that does not exist gives 0 and not -1.
    EXPECT_EQ(t->set(t->series, "NONE", t->series, "A", changed), 0);
    EXPECT_TRUE(r.Intact());
  }
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbPanelComponents, InsertAndDeleteWholeLists) {
  for (const Twins* t : kBoth) {
    SCOPED_TRACE(t->table);
    const std::string count = std::string("SELECT COUNT(*) FROM ") + t->table;
    // The compound and each component must be in the catalogue before a list can be stored. A
    // comes with the sample, while NEW and B2 are added here.
    ASSERT_EQ(t->addCode(t->series, "NEW"), 1);
    ASSERT_EQ(t->addCode(t->series, "B2"), 1);
    std::vector<ComponentRecord> list = {Component(t->series, "B2"), Component(t->series, "A")};
    list[0].Angle = 30.25f;
    list[1].Type = 9;
    EXPECT_EQ(t->insert(t->series, "NEW", list.data(), 2), 2);
    // B2 before A is not alphabetical, so the match shows that the order of the array is kept.
    EXPECT_EQ(Listed(*t, t->series, "NEW"), (std::vector<std::string>{std::string(t->series) + "/B2",
                                                                       std::string(t->series) + "/A"}));
    Guarded<ComponentRecord> r;
    ASSERT_EQ(t->info(t->series, "NEW", t->series, "A", &r.value), 1);
    EXPECT_EQ(r.value.Type, 9);
    const long long rows = Scalar(count);
    EXPECT_EQ(t->insert(t->series, "NONE", list.data(), 2), -1);  // no such compound
    // The compound is checked even when there is nothing to insert: an empty list gives -1 for an
    // unknown compound and 0 for a known one.
    EXPECT_EQ(t->insert(t->series, "NONE", list.data(), 0), -1);
    EXPECT_EQ(t->insert(t->series, "NEW", list.data(), 0), 0);
    // A list naming a component that is not in the catalogue stores none of it.
    list[1] = Component(t->series, "MISSING");
    // B2 comes first and is valid by itself, so the unchanged row count below shows that it was
    // not left behind when MISSING failed.
    EXPECT_EQ(t->insert(t->series, "NEW", list.data(), 2), -1);
    EXPECT_NE(env->LastBox().find("MISSING"), std::string::npos);
    EXPECT_EQ(Scalar(count), rows);
    // Only the two rows of the first insert are there to remove, as the later calls added none.
    EXPECT_EQ(t->remove(t->series, "NEW"), 2);
    EXPECT_EQ(Scalar(count), rows - 2);
    EXPECT_EQ(t->remove(t->series, "NEW"), 0);
  }
}

TEST_F(DbPanelComponents, CompoundExportsHandPanelAndGlassSeriesOn) {
  Guarded<ComponentRecord> r;
  ASSERT_EQ(dalTrovaComponenti_first("PC", "CMP", &r.value), 1);
  EXPECT_STREQ(r.value.Codice, "A");
  // Nothing but the series passed here tells this call whether to read on in the panel list or in
  // the glass list.
  EXPECT_EQ(dalTrovaComponenti_next("PC", &r.value, 0), 1);
  EXPECT_STREQ(r.value.Codice, "B");
  // The 3 includes the component whose key names no panel.
  EXPECT_EQ(dalNumComponenti("PC", "CMP"), 3);
  EXPECT_EQ(dalNumComponenti("GC", "CMP"), 1);
  ASSERT_EQ(dalInfoComponente("GC", "CMP", "GC", "A", &r.value), 1);
  EXPECT_EQ(r.value.Type, 5);
  // Gives the number of components removed, which is the single one of the glass compound.
  EXPECT_EQ(dalCancellaComponenti("GC", "CMP"), 1);
  EXPECT_EQ(dalNumComponenti("GC", "CMP"), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
  EXPECT_TRUE(r.Intact());
}

TEST_F(DbPanelComponents, MissingQueriesGiveMinusOneWithoutABox) {
  // With the query files gone, -1 sets this failure apart from 0, which means that nothing was
  // found or changed.
  WithoutQueryFiles(env->root.string());
  for (const Twins* t : kBoth) {
    Guarded<ComponentRecord> r;
    ComponentRecord c = Component(t->series, "A");
    EXPECT_EQ(t->first(t->series, "CMP", &r.value), -1);
    EXPECT_EQ(t->info(t->series, "CMP", t->series, "A", &r.value), -1);
    EXPECT_EQ(t->set(t->series, "CMP", t->series, "A", c), -1);
    EXPECT_EQ(t->insert(t->series, "CMP", &c, 1), -1);
    EXPECT_EQ(t->remove(t->series, "CMP"), -1);
    EXPECT_TRUE(r.Intact());
  }
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbPanelComponents, HostileTextsNameCompoundsAsWritten) {
  for (const Twins* t : kBoth) {
    // Baseline for the end of the loop: each round must remove all the component rows it stores.
    const long long rows = Scalar(std::string("SELECT COUNT(*) FROM ") + t->table);
    const ComponentRecord a = Component(t->series, "A");
    for (const std::string& text : HostileTexts()) {
      SCOPED_TRACE(text);
      const char* x = text.c_str();
      ASSERT_EQ(t->addCode(x, x), 1);
      EXPECT_EQ(t->insert(x, x, &a, 1), 1);
      // The compound bears the hostile text, but its only component is the ordinary A, so the
      // listing gives A under the sample series.
      EXPECT_EQ(Listed(*t, x, x), std::vector<std::string>{std::string(t->series) + "/A"});
      Guarded<ComponentRecord> r;
      EXPECT_EQ(t->info(x, x, t->series, "A", &r.value), 1);
      EXPECT_EQ(t->set(x, x, t->series, "A", a), 1);
      // The hostile text as the component: stored under its own key, found by it.
      std::vector<ComponentRecord> self = {a};
      snprintf(self[0].Serie, sizeof self[0].Serie, "%s", x);
      snprintf(self[0].Codice, sizeof self[0].Codice, "%s", x);
      // A second insert adds to the list instead of replacing it, so the `remove` below finds two
      // rows, A and the compound itself.
      EXPECT_EQ(t->insert(x, x, self.data(), 1), 1);
      EXPECT_EQ(t->info(x, x, x, x, &r.value), 1);
      EXPECT_STREQ(r.value.Codice, x);
      EXPECT_EQ(t->remove(x, x), 2);
      EXPECT_TRUE(r.Intact());
    }
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + t->table), rows);
  }
  EXPECT_EQ(env->BoxCount(), 0u);
}

}  // namespace
}  // namespace qvpdal::test
