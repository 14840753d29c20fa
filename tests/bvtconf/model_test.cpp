/*
 * Runs a loaded configuration set through its life on files in the fixture's folders: load with
 * caller-chosen ids, extend to full tables, import a legacy INI, save and read back. The tests on
 * a set write the file first and load afterwards, because Load works from what is on disk. Keys
 * and values are parallel arrays, so slot n of a template names the value in slot n of a record,
 * and the assertions check those slot numbers. Line sets use the same shared file, which is why
 * one test lets both write to it in turn.
 */
#include "libs/bvtconf/parametri.h"

#include "libs/bvtconf/key_table.h"
#include "libs/bvtconf/line_set.h"
#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

using namespace bvtconf;

class ModelTest : public ConfigFixture {
 protected:
  // Load takes the addresses of the lists, so they are named parameters that a braced list at the
  // call can fill. They no longer exist when a test goes on to call BuildFullTables, ImportLegacy
  // or Save.
  std::unique_ptr<CConfiguratoreParams> LoadSet(std::vector<std::string> global,
                                                std::vector<std::string> config) {
    auto set = std::make_unique<CConfiguratoreParams>();
    set->Load(&global, &config);
    return set;
  }
};

TEST(KeyTableTest, IdsBecomeElementNamesAndOnlyFoldersGetASeparator) {
  EXPECT_EQ(KeyForId("ID_MACHINE"), "machine_path");
  // The lookup compares with case: an id it does not find comes back unchanged.
  EXPECT_EQ(KeyForId("id_machine"), "id_machine");
  EXPECT_EQ(KeyForId("ID_MRX"), "mrx");
  // Legacy labels go through a lookup of their own: ID_MRX becomes mrx as an id but stays as it is
  // when it is a label in an INI.
  EXPECT_EQ(KeyForLegacyLabel("ID_MRX"), "ID_MRX");
  EXPECT_EQ(KeyForLegacyLabel("ID_CUTTING"), "cut_module");
  // A separator is added only to folder keys, only when none is there yet, and in the style of the
  // typed path: /srv/w gets a slash, while P, which has no separator to copy, gets a backslash.
  // The tools_file row shows that a key for a file is stored as typed.
  const struct {
    const char* key;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"work_path", "C:\\W", "C:\\W\\"},     {"work_path", "C:\\W\\", "C:\\W\\"},
      {"work_path", "/srv/w", "/srv/w/"},   {"work_path", "", ""},
      {"tools_file", "C:\\t.xml", "C:\\t.xml"}, {"profile_path", "P", "P\\"},
      {"cut_module", "yes", "yes"},         {"ID_PVC", "TRUE", "TRUE"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredValue(c.key, c.typed), c.stored) << c.key;
}

TEST_F(ModelTest, CallerKeysFillTheTemplateSlots) {
  WriteShared(Sample());
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK", "ID_LDT", "ID_CUTTING"});
  EXPECT_EQ(set->configTemplate->keys[0], "work_path");
  EXPECT_EQ(set->configTemplate->keys[1], "ldt_path");
  // ID_CUTTING is the third id passed but does not land in slot 2: its key has the fixed slot 13,
  // while the two path keys fill slots 0 and 1 in the caller's order.
  EXPECT_EQ(set->configTemplate->keys[13], "cut_module");
  ASSERT_EQ(set->configurations.size(), 2u);
  EXPECT_EQ(set->configurations[0]->name, "SAMPLE_ALU");
  EXPECT_EQ(set->configurations[0]->values[0], "C:\\Tornix\\Cam\\");
  EXPECT_EQ(set->configurations[0]->values[13], "yes");
  EXPECT_EQ(set->globalRecord->name, "GLOBAL");
  EXPECT_EQ(set->globalRecord->values[0], "C:\\Tornix\\Dxf\\");
}

TEST_F(ModelTest, FullTablesTakeEveryKeyOfTheFile) {
  // M1 mixes a key the caller asks for, one that nobody asks for (extra_path) and keys with fixed
  // slots. After BuildFullTables the unasked key takes the first free slot, 1, and the others stay
  // at 13, 14 and 16.
  WriteShared(Xml(Config("GLOBAL", Item("ldt_path", "L") + Item("dxf_path", "D")) +
                  Config("M1", Item("work_path", "W") + Item("extra_path", "E") +
                                   Item("cut_module", "no") + Item("lda_version", "101") +
                                   Item("mrx", "no") + Item("pvc_machine", "yes"))));
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  set->BuildFullTables();
  const auto& full = *set->fullTemplate;
  EXPECT_EQ(full.keys[1], "extra_path");
  EXPECT_EQ(full.keys[13], "cut_module");
  EXPECT_EQ(full.keys[16], "pvc_machine");
  const auto& m1 = *set->configurations[0];
  EXPECT_EQ(m1.values[1], "E");
  EXPECT_EQ(m1.keys[14], "lda_version");
  EXPECT_EQ(m1.values[16], "yes");
  // The caller's global key keeps the slot its dialog row is bound to.
  EXPECT_EQ(set->fullGlobal->keys[0], "dxf_path");
  EXPECT_EQ(set->fullGlobal->values[0], "D");
  EXPECT_EQ(set->fullGlobal->keys[1], "ldt_path");
  EXPECT_EQ(set->fullGlobal->values[1], "L");
}

TEST_F(ModelTest, SaveOfAnUnchangedSampleIsByteIdentical) {
  WriteShared(Sample());
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  ASSERT_TRUE(set->Save());
  // Comparing whole files also covers line ends, indentation and element order, which a comparison
  // of parsed values would miss.
  EXPECT_EQ(ReadFile(SharedFile()), Sample());
  EXPECT_TRUE(set->document.HasDocument()) << "reloaded after the save";
}

TEST_F(ModelTest, FailedSaveReportsAndKeepsTheOldFile) {
  WriteShared(Sample());
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  // Something that cannot be replaced now stands where the file was.
  std::filesystem::remove(SharedFile());
  // The file's path is now a folder with something in it, so writing the new file over it has to
  // fail.
  WriteFile(SharedFile() / "keep", "old");
  EXPECT_FALSE(set->Save());
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_NE(ui_->Boxes()[0].text.find(" *4"), std::string::npos);
  EXPECT_EQ(ReadFile(SharedFile() / "keep"), "old");
}

TEST_F(ModelTest, AnUnreadableFileIsNeverOverwritten) {
  // Neither element is closed, so the file cannot be parsed.
  WriteShared("<brevanta_configurator><configuration>");
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  EXPECT_TRUE(set->FileWasUnreadable());
  EXPECT_TRUE(set->configurations.empty());
  EXPECT_FALSE(set->Save());
  EXPECT_EQ(ReadFile(SharedFile()), "<brevanta_configurator><configuration>");
  // The count is taken after Load and Save have both run, so the two together show exactly one
  // message.
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_NE(ui_->Boxes()[0].text.find("BVTConf.xml"), std::string::npos);
}

TEST_F(ModelTest, SaveKeepsLinesThatTheLineSheetSavedMeanwhile) {
  WriteShared(Sample());
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  // The order matters: the set was loaded before the rename, so a Save that wrote back the lines
  // as they were at load time would undo it.
  CProductionLineSet lines;
  lines.LoadLines();
  lines.lines[0]->name = "Renamed";
  ASSERT_TRUE(lines.SaveLines());
  ASSERT_TRUE(set->Save());
  CProductionLineSet again;
  again.LoadLines();
  ASSERT_EQ(again.lines.size(), 1u);
  EXPECT_EQ(again.lines[0]->name, "Renamed");
}

TEST_F(ModelTest, LegacyImportBuildsTheDocumentInIniOrder) {
  // LABELn and PATHn belong together by number, and numbers may be skipped, as LABEL2 is in
  // section A. PATH5 in section B has no label. The cutting values differ only in case: TRUE is
  // read as yes, true as no.
  WriteIni(
      "[A]\r\nLABEL1=ID_WORK\r\nPATH1=C:\\A\\\r\nLABEL3=ID_CUTTING\r\nPATH3=TRUE\r\n"
      "LABEL4=ID_EDT\r\nPATH4=C:\\E\\\r\n"
      "[GLOBAL]\r\nLABEL1=ID_DXF\r\nPATH1=C:\\D\\\r\n"
      "[B]\r\nLABEL1=ID_WORK\r\nPATH1=C:\\B\\\r\nLABEL2=ID_CUTTING\r\nPATH2=true\r\nPATH5=C:\\X\\\r\n");
  auto set = LoadSet({"ID_DXF"}, {"ID_WORK"});
  ASSERT_EQ(set->configurations.size(), 2u);
  EXPECT_EQ(set->globalRecord->values[0], "C:\\D\\");
  // This reference is used again after ImportLegacy, so the import must extend the existing record
  // and not replace it.
  const auto& a = *set->configurations[0];
  EXPECT_EQ(a.values[0], "C:\\A\\");
  EXPECT_EQ(a.values[13], "yes");
  // No label in the INI supplies this value; the legacy load fills slot 14 itself.
  EXPECT_EQ(a.values[14], "101");
  EXPECT_EQ(set->configurations[1]->values[13], "no");
  set->ImportLegacy();
  EXPECT_EQ(set->fullTemplate->keys[1], "edt_path") << "a label the caller did not ask for";
  EXPECT_EQ(a.values[1], "C:\\E\\");
  std::string name;
  std::vector<std::string> order;
  // ElementAt returns false past the last configuration, which ends the loop. GLOBAL stands
  // between A and B in the INI but comes first in the document; A and B keep their order.
  for (int k = 0; ElementAt(set->document, "configuration", k, &name); ++k) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"GLOBAL", "A", "B"}));
  ASSERT_TRUE(set->Save());
  // A second set reads the saved file from scratch, so the values must have reached the disk. It
  // asks for ID_EDT as its second id and therefore finds the path in slot 1.
  CConfiguratoreParams reread;
  std::vector<std::string> g = {"ID_DXF"}, c = {"ID_WORK", "ID_EDT"};
  reread.Load(&g, &c);
  EXPECT_EQ(reread.configurations[0]->values[1], "C:\\E\\");
  EXPECT_EQ(reread.globalRecord->values[0], "C:\\D\\");
}

TEST_F(ModelTest, LineSetOffersMachinesAndFindsMissingOnes) {
  // The line names m1 in another case than M1, has one machine without a name, and names one that
  // has no configuration. Loading drops the nameless one, and the search for missing machines
  // ignores case, so only Gone is reported.
  WriteShared(Xml(Config("GLOBAL") + Config("M1") + Config("M2", Item("mrx", "yes")) +
                  Config("M3", Item("mrx", "no")) +
                  "  <configuration_line>\r\n    <name>L</name>\r\n"
                  "    <machine>\r\n      <name>m1</name>\r\n    </machine>\r\n"
                  "    <machine/>\r\n"
                  "    <machine>\r\n      <name>Gone</name>\r\n    </machine>\r\n"
                  "  </configuration_line>\r\n"));
  CProductionLineSet lines;
  lines.LoadLines();
  ASSERT_EQ(lines.lines.size(), 1u);
  EXPECT_EQ(lines.lines[0]->machines, (std::vector<std::string>{"m1", "Gone"}));
  EXPECT_EQ(lines.OfferedMachines(), (std::vector<std::string>{"M1", "M3"}));
  EXPECT_EQ(lines.MissingMachines(), (std::vector<std::string>{"Gone"}));
}

}  // namespace
}  // namespace bvtconf_test
