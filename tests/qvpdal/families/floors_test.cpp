// Floor and roof kits and their accessory rules on the sample series FS and key FK.
#include "libs/qvpdal/families/floors.h"

#include "tests/qvpdal/families/catalogue_checks.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbFloors = DbTest;

// Drives the floor and roof kit exports and their accessory rules on the sample rows. Kits turns
// one walk into a list of series:type:group:kit texts and picks the plain or the Mod functions by
// its flag, so both sets go through the same checks; an empty kit name simply leaves its place
// empty, as in FS:1:GB:. The tests insert rows, read them back through walks, change or delete
// them and compare the returned row counts. KitsOfBothSets and HostileTexts finish by counting the
// tables, which shows that other rows stayed.
std::vector<std::string> Kits(bool changed, const char* series, int32_t type) {
  std::vector<std::string> out;
  Guarded<FloorRoofKitRow> k;
  auto first = changed ? dalTrovaSolaioMod_first : dalTrovaSolaio_first;
  auto next = changed ? dalTrovaSolaioMod_next : dalTrovaSolaio_next;
  for (int32_t r = first(series, type, &k.value); r == 1; r = next(&k.value, 0))
    out.push_back(std::string(k.value.Serie) + ":" + std::to_string(k.value.Tipo) + ":" + k.value.Gruppo + ":" +
                  k.value.NomeKit);
  EXPECT_TRUE(k.Intact());
  return out;
}

TEST_F(DbFloors, KitsOfBothSets) {
  EXPECT_EQ(Kits(false, "FS", 1), (std::vector<std::string>{"FS:1:GA:K1", "FS:1:GB:"}));
  EXPECT_EQ(Kits(true, "FS", 1), (std::vector<std::string>{"FS:1:GM:KM"}));
  // Inserted without a kit, so group and kit name read back empty, as FS:2::.
  EXPECT_EQ(dalInserisciSolaio("FS", 2), 1);
  EXPECT_EQ(dalInserisciSolaioKit("FS", 2, "G2", "K2"), 1);
  EXPECT_EQ(dalInserisciSolaioModKit("FS", 2, "GM2", "KM2"), 1);
  // This row has type 3, so the change and the delete on type 2 below must count one row and pass
  // it by.
  EXPECT_EQ(dalInserisciSolaioMod("FS", 3), 1);
  EXPECT_EQ(Kits(false, "FS", 2), (std::vector<std::string>{"FS:2::", "FS:2:G2:K2"}));
  // Rows are chosen by series and type, not by kit, so both are rewritten and end up equal.
  EXPECT_EQ(dalModificaSolaio("FS", 2, "GX", "KX"), 2);
  EXPECT_EQ(Kits(false, "FS", 2), (std::vector<std::string>{"FS:2:GX:KX", "FS:2:GX:KX"}));
  EXPECT_EQ(dalModificaSolaioMod("FS", 2, "GY", "KY"), 1);
  EXPECT_EQ(Kits(true, "FS", 2), (std::vector<std::string>{"FS:2:GY:KY"}));
  EXPECT_EQ(dalCancellaSolaio("FS", 2), 2);
  EXPECT_EQ(dalCancellaSolaioMod("FS", 2), 1);
  EXPECT_EQ(dalCancellaSolaioMod("FS", 2), 0);
  // Three sample rows plus the Mod row of type 3: both sets are counted in this one table.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Solai"), 4);
}

TEST_F(DbFloors, AccessoryRules) {
  Guarded<FloorRoofAccessoryRuleRow> r;
  ASSERT_EQ(dalAccSolaio_first("FK", &r.value), 1);
  EXPECT_EQ(r.value.TipoSolaio, 3);
  EXPECT_STREQ(r.value.CodiceProf, "P1");
  EXPECT_EQ(r.value.Tipo, 2);
  EXPECT_STREQ(r.value.Codice, "T1");
  EXPECT_EQ(r.value.NeedColor, -1);  // a stored 1 is handed out negated
  EXPECT_EQ(r.value.Opzionale, 1);
  EXPECT_STREQ(r.value.FormulaR, "R");
  EXPECT_DOUBLE_EQ(r.value.Step, 2.5);
  EXPECT_EQ(r.value.AngoloDX, 9000);
  EXPECT_STREQ(r.value.FormulaDist, "FD");
  EXPECT_EQ(r.value.DimRifDist, 6);
  // FK has a rule of its own, so the common rules are not added to its walk.
  EXPECT_EQ(dalAccSolaio_next(&r.value, 0), 0);
  ASSERT_EQ(dalAccSolaio_first("NONE", &r.value), 1);  // the common rules
  EXPECT_STREQ(r.value.Codice, "COMUNE");

  // Starts from the common rule just read, so fields not set below, such as the empty Marca, carry
  // over into the new rules.
  FloorRoofAccessoryRuleRow w = r.value;
  w.TipoSolaio = 5;
  // The flag changes sign on its way to the table: this 1 is stored as -1, which the count below
  // asks for.
  w.Opzionale = 1;
  w.LimSupRange2 = 0.125;
  std::snprintf(w.CodiceProf, sizeof w.CodiceProf, "Q1");
  EXPECT_EQ(dalInserisciAccSolaio("FK2", &w), 1);
  // The second rule differs from the first by Marca alone, and both are kept under the same key
  // and type.
  std::snprintf(w.Marca, sizeof w.Marca, "BETA");
  EXPECT_EQ(dalInserisciAccSolaio("FK2", &w), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleSolai WHERE Chiave = 'FK2' AND TipoSolaio = 5 AND Opzionale = -1"), 2);
  std::vector<std::string> back;
  for (int32_t k = dalAccSolaio_first("FK2", &r.value); k == 1; k = dalAccSolaio_next(&r.value, 0)) {
    back.push_back(r.value.Marca);
    EXPECT_DOUBLE_EQ(r.value.LimSupRange2, 0.125);
    EXPECT_EQ(r.value.TipoSolaio, 5);
  }
  EXPECT_EQ(back, (std::vector<std::string>{"", "BETA"}));
  EXPECT_EQ(dalCancellaAccSolaio("FK2", 5, "Q_"), 0);  // the filter matches as written
  EXPECT_EQ(dalCancellaAccSolaio("FK2", 5, "Q1"), 2);
  // A filter of just % does act as "any profile": it removes the rule although its profile is P1.
  EXPECT_EQ(dalCancellaAccSolaio("FK", 3, "%"), 1);
  EXPECT_TRUE(r.Intact());
}

// Each text serves as series, group, kit, key and filter at once. Its rows are removed before the
// next text comes, so every count of 1 concerns this text alone.
TEST_F(DbFloors, HostileTexts) {
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    const char* x = text.c_str();
    ASSERT_EQ(dalInserisciSolaioKit(x, 1, x, x), 1);
    ASSERT_EQ(dalInserisciSolaioModKit(x, 1, x, x), 1);
    EXPECT_EQ(Kits(false, x, 1), std::vector<std::string>{text + ":1:" + text + ":" + text});
    EXPECT_EQ(dalModificaSolaio(x, 1, x, x), 1);
    EXPECT_EQ(dalModificaSolaioMod(x, 1, x, x), 1);
    FloorRoofAccessoryRuleRow w = {};
    // Size 26 leaves 25 characters and the terminator, so longer texts are cut. The read-back and
    // the delete filter below therefore use the first 25 characters as well.
    for (char* f : {w.CodiceProf, w.Marca, w.Serie, w.Codice, w.FormulaR2}) std::snprintf(f, 26, "%s", x);
    EXPECT_EQ(dalInserisciAccSolaio(x, &w), 1);
    Guarded<FloorRoofAccessoryRuleRow> r;
    ASSERT_EQ(dalAccSolaio_first(x, &r.value), 1);
    EXPECT_EQ(std::string(r.value.Serie), text.substr(0, 25));
    EXPECT_EQ(dalAccSolaio_next(&r.value, 0), 0);
    EXPECT_EQ(dalCancellaAccSolaio(x, 0, text.substr(0, 25).c_str()), 1);
    EXPECT_EQ(dalCancellaSolaio(x, 1) + dalCancellaSolaioMod(x, 1), 2);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Solai"), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RegoleSolai"), 2);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
