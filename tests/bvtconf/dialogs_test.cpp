/*
 * Drives the configurator dialog and the production line sheet through their methods, with
 * callbacks and queued message box answers in place of a user. A dialog works on a parameter set
 * loaded beforehand, so edits stay in memory until Ok, or another step that saves, writes the
 * file. Tests therefore check both the dialog's state and what the query functions read back from
 * disk. Answers must be queued before the call that asks for them. The last test goes through the
 * library's entry calls, with a fake host standing where the windows would be.
 */
#include "libs/bvtconf/dialogs.h"
#include "libs/bvtconf/queries.h"
#include "libs/bvtconf/translator.h"

#include <cstring>

#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

using namespace bvtconf;

// Answers the properties dialog with fixed fields.
struct PropertiesAnswer {
  // One visit to the properties dialog: ok set to false stands for cancelling it, and the other
  // two fields are then ignored.
  std::string name;
  bool cut = false;
  bool ok = true;
};

class DialogTest : public ConfigFixture {
 protected:
  void OpenDialog(std::vector<std::string> global = {"ID_DXF"},
                  std::vector<std::string> config = {"ID_WORK", "ID_LDT", "ID_LDA"}) {
    set_ = std::make_unique<CConfiguratoreParams>();
    // An empty list is passed on as null, so a test can open the dialog without global or
    // configuration keys by giving an empty vector.
    set_->Load(global.empty() ? nullptr : &global, config.empty() ? nullptr : &config);
    dialog_ = std::make_unique<ConfiguratorDialog>(*set_);
    // Like the widget: the dialog stays open until a name is accepted or it is cancelled.
    dialog_->runProperties = [this](ConfigurationProperties& props) {
      // Each refused name uses up one answer and the loop goes on to the next. When the answers
      // run out the dialog counts as cancelled, so a test with too few of them ends instead of
      // looping.
      while (!answers_.empty()) {
        const PropertiesAnswer answer = answers_.front();
        answers_.erase(answers_.begin());
        if (!answer.ok) return false;
        props.name = answer.name;
        props.cutModule = answer.cut;
        if (props.Ok()) return true;
      }
      return false;
    };
    dialog_->Open();
  }
  // Reads the names back from disk in file order, GLOBAL included. A file that cannot be loaded
  // gives an empty list, the same as a file without configurations.
  std::vector<std::string> FileNames() {
    xmldoc::MXmlDocX doc;
    std::vector<std::string> names;
    if (LoadConfigFile(doc, SharedFile().string(), nullptr) != FileState::Loaded) return names;
    std::string name;
    for (int k = 0; ElementAt(doc, "configuration", k, &name); ++k) names.push_back(name);
    return names;
  }

  // Declared before dialog_, which is built on it: members are destroyed in reverse order, so the
  // dialog goes first.
  std::unique_ptr<CConfiguratoreParams> set_;
  std::unique_ptr<ConfiguratorDialog> dialog_;
  std::vector<PropertiesAnswer> answers_;
};

TEST_F(DialogTest, RowsFollowTheCallersKeys) {
  WriteShared(Sample());
  OpenDialog({"ID_DXF"}, {"ID_WORK", "ID_LDT", "ID_LDA", "ID_CUTTING"});
  for (int n = 0; n < ConfiguratorDialog::kRows; ++n) {
    // The array counts from 0. The three path keys take rows 0 to 2 and the global ID_DXF takes
    // row 13, while ID_CUTTING, though passed in, makes no row visible.
    EXPECT_EQ(dialog_->rows[n].visible, n < 3 || n == 13) << "row " << n + 1;
  }
  EXPECT_EQ(dialog_->rows[0].text, "C:\\Tornix\\Cam\\");
  EXPECT_EQ(dialog_->rows[13].text, "C:\\Tornix\\Dxf\\");
  EXPECT_EQ(dialog_->tabs, (std::vector<std::string>{"SAMPLE_ALU", "SAMPLE_PVC"}));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the title open.
  EXPECT_EQ(dialog_->title.rfind("Configuratore v3.5/1 (", 0), 0u);
  dialog_->SelectTab(1);
  EXPECT_EQ(dialog_->rows[0].text, "C:\\Tornix\\CamPvc\\");
}

TEST_F(DialogTest, PreselectedNameChoosesTheTab) {
  WriteShared(Sample());
  // The match is case sensitive: "sample_pvc" finds nothing and falls back to the first tab, as an
  // empty name does.
  for (const auto& [name, tab] : std::vector<std::pair<std::string, int>>{
           {"SAMPLE_PVC", 1}, {"sample_pvc", 0}, {"", 0}}) {
    set_ = std::make_unique<CConfiguratoreParams>();
    std::vector<std::string> keys = {"ID_WORK"};
    set_->Load(nullptr, &keys);
    ConfiguratorDialog dialog(*set_);
    dialog.preselectedName = name;
    dialog.Open();
    EXPECT_EQ(dialog.selectedTab, tab) << name;
  }
}

TEST_F(DialogTest, EditedFolderIsStoredWithASeparatorAndAnEmptyRowDropsTheKey) {
  WriteShared(Sample());
  OpenDialog();
  // EditRow counts from 1, unlike the rows array: row 1 is ID_WORK and row 2 is ID_LDT. The folder
  // is typed without its final separator, and "D:\\Work" must come back as "D:\\Work\\".
  dialog_->EditRow(1, "D:\\Work");
  dialog_->EditRow(2, "");
  EXPECT_TRUE(dialog_->changed);
  EXPECT_TRUE(dialog_->Ok());
  EXPECT_EQ(dialog_->result, 1);
  EXPECT_STREQ(ConfigurationPath("SAMPLE_ALU", "ID_WORK", nullptr), "D:\\Work\\");
  EXPECT_EQ(ConfigurationPath("SAMPLE_ALU", "ID_LDT", nullptr), nullptr);
  // ID_CUTTING was not among the keys the dialog was opened with, so saving must keep entries the
  // dialog never loaded.
  EXPECT_STREQ(ConfigurationPath("SAMPLE_ALU", "ID_CUTTING", nullptr), "TRUE") << "options kept";
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"GLOBAL", "SAMPLE_ALU", "SAMPLE_PVC"}));
}

TEST_F(DialogTest, GlobalValuesTypedIntoAFileWithoutGlobalAreKept) {
  WriteShared(Xml(Config("M1", Item("work_path", "C:\\W\\"))));
  OpenDialog();
  ASSERT_TRUE(dialog_->rows[13].visible);
  // Row 14 here is rows[13] above, the global folder.
  dialog_->EditRow(14, "C:\\Dxf");
  ASSERT_TRUE(dialog_->Ok());
  EXPECT_STREQ(ConfigurationPath("GLOBAL", "ID_DXF", nullptr), "C:\\Dxf\\");
  // GLOBAL is written ahead of M1, although M1 was in the file first.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"GLOBAL", "M1"}));
}

TEST_F(DialogTest, NewCopyRenameAndDelete) {
  WriteShared(Sample());
  OpenDialog();
  // The refusals are, in order, a name already in use, the name of the global section in another
  // case, and a name with a hyphen. The fourth is accepted with its space turned into an
  // underscore, and its cut flag becomes the "yes" in values[13].
  answers_ = {{"SAMPLE_PVC"}, {"global"}, {"A-B"}, {"NEW ONE", true}};
  dialog_->New();  // refused three times, then accepted
  EXPECT_EQ(ui_->Boxes().size(), 3u);
  ASSERT_EQ(dialog_->tabs.size(), 3u);
  EXPECT_EQ(dialog_->tabs[2], "NEW_ONE");
  EXPECT_EQ(dialog_->selectedTab, 2);
  // Configurations run parallel to the tabs, so the new third tab is index 2.
  const CParametri& created = *set_->configurations[2];
  EXPECT_EQ(created.values[13], "yes");
  EXPECT_EQ(created.values[14], "102") << "new LDA format checked for a new configuration";

  dialog_->SelectTab(0);
  // The copy is taken from the selected tab, hence the return to tab 0, and is added at the end
  // with its source's values.
  answers_ = {{"COPY"}};
  dialog_->Copy();
  EXPECT_EQ(dialog_->tabs.back(), "COPY");
  EXPECT_EQ(set_->configurations.back()->values[0], "C:\\Tornix\\Cam\\");

  dialog_->SelectTab(0);
  answers_ = {{"COPY"}, {"RENAMED"}};
  dialog_->Properties();  // the name of another configuration is refused
  EXPECT_EQ(dialog_->tabs[0], "RENAMED");

  // Tab 1 is still SAMPLE_PVC, since renaming leaves the order alone. The answer for the
  // confirmation is queued before Delete asks.
  dialog_->SelectTab(1);
  ui_->QueueAnswer(platform::IDYES);
  dialog_->Delete();
  ASSERT_TRUE(dialog_->Ok());
  // From SAMPLE_ALU, SAMPLE_PVC, NEW_ONE, COPY the first was renamed and the second deleted; the
  // rest keep their order behind GLOBAL.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"GLOBAL", "RENAMED", "NEW_ONE", "COPY"}));
  EXPECT_STREQ(ConfigurationPath("COPY", "ID_WORK", nullptr), "C:\\Tornix\\Cam\\");
}

TEST_F(DialogTest, PropertiesKeepTheNameOfTheConfigurationItself) {
  WriteShared(Sample());
  OpenDialog();
  // The duplicate check must leave out the configuration being edited, otherwise confirming the
  // dialog with an unchanged name would be refused.
  answers_ = {{"SAMPLE_ALU"}};
  dialog_->Properties();
  EXPECT_TRUE(ui_->Boxes().empty());
  EXPECT_EQ(dialog_->tabs[0], "SAMPLE_ALU");
}

TEST_F(DialogTest, DeletingTheLastConfigurationDisablesItsCommands) {
  WriteShared(Xml(Config("ONLY", Item("work_path", "W\\"))));
  OpenDialog();
  // Answering no must leave the tab in place; only the second round, answered yes, empties the
  // dialog.
  ui_->QueueAnswer(platform::IDNO);
  dialog_->Delete();
  EXPECT_EQ(dialog_->tabs.size(), 1u);
  ui_->QueueAnswer(platform::IDYES);
  dialog_->Delete();
  EXPECT_FALSE(dialog_->tabsVisible);
  EXPECT_FALSE(dialog_->copyEnabled || dialog_->deleteEnabled || dialog_->propertiesEnabled ||
               dialog_->viewAllEnabled);
  EXPECT_TRUE(dialog_->newEnabled);
}

TEST_F(DialogTest, ExitAndCancelResults) {
  WriteShared(Sample());
  OpenDialog();
  // With nothing edited Exit closes at once with result 7. After an edit it asks: cancel keeps the
  // dialog open and returns false, yes saves and gives result 6.
  EXPECT_TRUE(dialog_->Exit());
  EXPECT_EQ(dialog_->result, 7);
  dialog_->EditRow(1, "X:\\");
  ui_->QueueAnswer(platform::IDCANCEL);
  EXPECT_FALSE(dialog_->Exit());
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(dialog_->Exit());
  EXPECT_EQ(dialog_->result, 6);
  EXPECT_STREQ(ConfigurationPath("SAMPLE_ALU", "ID_WORK", nullptr), "X:\\");
  // Cancel gives result 2 and drops the edit, so the file still holds the "X:\\" saved by the Exit
  // before it.
  dialog_->EditRow(1, "Y:\\");
  EXPECT_TRUE(dialog_->Cancel());
  EXPECT_EQ(dialog_->result, 2);
  EXPECT_STREQ(ConfigurationPath("SAMPLE_ALU", "ID_WORK", nullptr), "X:\\");
}

TEST_F(DialogTest, CancelAfterLegacyImportRemovesOnlyAnUnsavedFile) {
  // In the legacy INI a numbered LABEL names the key and the PATH with the same number holds its
  // folder; each section is one configuration.
  WriteIni("[GLOBAL]\r\nLABEL1=ID_DXF\r\nPATH1=C:\\D\\\r\n[M1]\r\nLABEL1=ID_WORK\r\nPATH1=C:\\W\\\r\n");
  OpenDialog();
  EXPECT_TRUE(dialog_->createdFromLegacy);
  ASSERT_TRUE(dialog_->Ok());
  EXPECT_TRUE(std::filesystem::exists(SharedFile()));
  // The saved file is removed so that the next OpenDialog finds none and imports the INI again.
  // The three rounds differ in how they end: saved by Ok, saved by ViewAll and then cancelled, and
  // cancelled without saving.
  std::filesystem::remove(SharedFile());

  OpenDialog();
  ui_->QueueAnswer(platform::IDOK);
  dialog_->ViewAll();  // saves first
  ASSERT_TRUE(std::filesystem::exists(SharedFile()));
  EXPECT_FALSE(dialog_->viewAllEnabled);
  EXPECT_TRUE(dialog_->Cancel());
  EXPECT_TRUE(std::filesystem::exists(SharedFile())) << "the user saved it";
  std::filesystem::remove(SharedFile());

  OpenDialog();
  // Here nothing was saved by the user, so Cancel must take away the file that the import made.
  EXPECT_TRUE(dialog_->Cancel());
  EXPECT_FALSE(std::filesystem::exists(SharedFile()));
}

TEST_F(DialogTest, CancelAfterLegacyImportKeepsAFileMovedIntoTheConfigurationFolder) {
  // The configuration folder given by the caller has no file yet: the legacy INI is imported.
  const auto folder = root_.path() / "given";
  std::filesystem::create_directories(folder);
  WriteIni("[M1]\r\nLABEL1=ID_WORK\r\nPATH1=C:\\W\\\r\n");
  // The real file lies in the shared folder, outside the folder given to the parameter set, so
  // loading does not see it and takes the INI.
  WriteShared(Sample());
  const std::vector<std::string> config = {"ID_WORK"};
  set_ = std::make_unique<CConfiguratoreParams>(folder.string());
  set_->Load(nullptr, &config);
  dialog_ = std::make_unique<ConfiguratorDialog>(*set_);
  dialog_->Open();
  ASSERT_TRUE(dialog_->createdFromLegacy);
  // The user moves the installation's real file to the Windows folder, which becomes the
  // configuration folder, and then cancels the import.
  ui_->QueueAnswer(platform::IDYES);
  dialog_->MoveToWindowsFolder();
  ASSERT_EQ(set_->configFolder, Windows().string() + "/");
  EXPECT_TRUE(dialog_->Cancel());
  // After the move the configuration folder holds a file the import did not make. If Cancel
  // removed whatever lies there just because the dialog began with an import, the installation's
  // data would be lost.
  EXPECT_EQ(ReadFile(Windows() / "BVTConf.xml"), Sample());
}

TEST_F(DialogTest, BrowseStoresThePickedFolder) {
  WriteShared(Sample());
  OpenDialog();
  std::vector<std::string> starts;
  dialog_->pickPath = [&](const std::string& start, const std::string&, bool fileMode) {
    EXPECT_FALSE(fileMode);
    starts.push_back(start);
    return std::optional<std::string>("/srv/lda");
  };
  dialog_->BrowseRow(3);
  dialog_->BrowseRow(14);
  // The picker starts at the row's current folder: row 3 is the selected configuration's ID_LDA
  // and row 14 the global ID_DXF.
  EXPECT_EQ(starts, (std::vector<std::string>{"C:\\Tornix\\Lda\\", "C:\\Tornix\\Dxf\\"}));
  ASSERT_TRUE(dialog_->Ok());
  // A picked host path gets a forward slash as its final separator, where a typed drive path gets
  // a backslash.
  EXPECT_STREQ(ConfigurationPath("SAMPLE_ALU", "ID_LDA", nullptr), "/srv/lda/");
  EXPECT_STREQ(ConfigurationPath("GLOBAL", "ID_DXF", nullptr), "/srv/lda/");
}

TEST_F(DialogTest, ExportCopiesTheFileAndReportsFailures) {
  WriteShared(Sample());
  OpenDialog();
  const auto target = root_.path() / "export";
  std::filesystem::create_directories(target);
  // The callback captures this variable by reference, so assigning to it later redirects the
  // second export without a new callback.
  std::string chosen = target.string();
  dialog_->pickPath = [&](const std::string&, const std::string&, bool) {
    return std::optional<std::string>(chosen);
  };
  dialog_->ExportData();
  EXPECT_EQ(ReadFile(target / "BVTConf.xml"), Sample());
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, Msg("ID_PROCESS_COMPLETED"));
  // Neither folder of this path exists, so the copy fails and the box must show something other
  // than the completion text.
  chosen = (root_.path() / "missing" / "deeper").string();
  dialog_->ExportData();
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_NE(ui_->Boxes()[1].text, Msg("ID_PROCESS_COMPLETED"));
}

TEST_F(DialogTest, MovesBetweenWindowsAndSharedFolders) {
  WriteFile(Windows() / "BVTConf.xml", Sample());
  OpenDialog();
  ui_->QueueAnswer(platform::IDYES);
  dialog_->MoveToSharedFolder();
  EXPECT_EQ(ReadFile(SharedFile()), Sample());
  EXPECT_FALSE(std::filesystem::exists(Windows() / "BVTConf.xml"));
  EXPECT_EQ(set_->configFolder, SharedText());
  // The file has already left the Windows folder, so the same move now finds no source and reports
  // it. Moving back and then answering no shows that a refused move leaves the file in place.
  ui_->QueueAnswer(platform::IDYES);
  dialog_->MoveToSharedFolder();
  EXPECT_EQ(ui_->Boxes().back().text, Msg("ID_ERROR_FILE_NOT_FOUND"));
  ui_->QueueAnswer(platform::IDYES);
  dialog_->MoveToWindowsFolder();
  EXPECT_EQ(ReadFile(Windows() / "BVTConf.xml"), Sample());
  ui_->QueueAnswer(platform::IDNO);
  dialog_->MoveToSharedFolder();
  EXPECT_TRUE(std::filesystem::exists(Windows() / "BVTConf.xml"));
}

class LineSheetTest : public ConfigFixture {};

TEST_F(LineSheetTest, EmptyFileGivesOneLineAndOkWithoutChangesWritesNothing) {
  // Neither machine belongs to a line, so the sheet starts with one made in memory. M2 is marked
  // mrx and left out, which leaves M1 as the only item.
  const std::string file = Xml(Config("M1") + Config("M2", Item("mrx", "yes")));
  WriteShared(file);
  CProductionLineSet set;
  set.LoadLines();
  LineSheet sheet(set);
  sheet.Start();
  ASSERT_EQ(sheet.pages.size(), 1u);
  EXPECT_EQ(sheet.pages[0].line->name, "Linea");
  sheet.OpenPage(0);
  ASSERT_EQ(sheet.pages[0].items.size(), 1u) << "mrx machines are not offered";
  // The top item cannot go higher: its index comes back unchanged and the sheet is not marked
  // modified, so Ok has nothing to write and the file stays equal byte for byte.
  EXPECT_EQ(sheet.MoveUp(0, 0), 0);
  EXPECT_FALSE(sheet.modified);
  EXPECT_EQ(sheet.Ok(), 1);
  EXPECT_EQ(ReadFile(SharedFile()), file);
}

TEST_F(LineSheetTest, EditsAreSavedAndKeepTheConfigurations) {
  WriteShared(Sample());
  CProductionLineSet set;
  set.LoadLines();
  LineSheet sheet(set);
  // Mode 0 is the request for a new line's name; the other request here comes from RenameLine. The
  // new line is thus Line_2 first and ends as Line_X.
  sheet.askName = [](int mode, const std::string&) {
    return std::optional<std::string>(mode == 0 ? "Line_2" : "Line_X");
  };
  sheet.Start();
  sheet.OpenPage(0);
  // MoveDown returns the item's new index. The swap puts SAMPLE_PVC before SAMPLE_ALU, which the
  // saved composition of Line_1 shows below.
  EXPECT_EQ(sheet.MoveDown(0, 0), 1);
  sheet.NewLine();
  sheet.ToggleItem(1, 1);
  sheet.RenameLine();
  EXPECT_EQ(sheet.Ok(), 1);
  char buffer[128];
  int n = ListLines(buffer, sizeof buffer, nullptr);
  // Lists are names each closed by a zero byte, with one more zero at the end that the returned
  // count leaves out. "Line_1" and "Line_X" take 7 bytes each, so n is 14 and 15 bytes are
  // compared. The explicit length is needed because a string built from a plain literal would stop
  // at the first zero.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Line_1\0Line_X\0\0", 15));
  n = ListLineMachines(buffer, sizeof buffer, "Line_1", nullptr);
  EXPECT_EQ(std::string(buffer, n + 1), std::string("SAMPLE_PVC\0SAMPLE_ALU\0\0", 23));
  n = ListLineMachines(buffer, sizeof buffer, "Line_X", nullptr);
  EXPECT_EQ(std::string(buffer, n + 1), std::string("SAMPLE_PVC\0\0", 12));
  n = ListConfigurations(buffer, sizeof buffer, nullptr, nullptr);
  // Two names of 10 characters with a zero each make 22, so saving the lines kept both
  // configurations.
  EXPECT_EQ(n, 22);
}

TEST_F(LineSheetTest, DeletingTheOnlyLineLeavesANewOneAndMissingMachinesAreReported) {
  WriteShared(Xml(Config("M1") +
                  "  <configuration_line>\r\n    <name>L</name>\r\n"
                  "    <machine>\r\n      <name>Gone</name>\r\n    </machine>\r\n"
                  "  </configuration_line>\r\n"));
  // The line names a machine that has no configuration; Start reports it in a box rather than
  // dropping it silently.
  CProductionLineSet set;
  set.LoadLines();
  LineSheet sheet(set);
  sheet.Start();
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, Msg("ID_MSG_MACCHINE_NON_TROVATE") + "\nGone\n");
  sheet.OpenPage(0);
  ASSERT_EQ(sheet.pages[0].items.size(), 2u);
  EXPECT_TRUE(sheet.pages[0].items[0].checked);
  ui_->QueueAnswer(platform::IDYES);
  // The sheet does not stay empty: once the only line is deleted, a fresh one with the default
  // name takes its place, and the sheet counts as modified.
  sheet.DeleteLine();
  ASSERT_EQ(sheet.pages.size(), 1u);
  EXPECT_EQ(sheet.pages[0].line->name, "Linea");
  EXPECT_TRUE(sheet.modified);
}

// Returns at once instead of showing a window. It copies the tabs and the selection during the
// call, so a test can inspect them after the call has returned. The fixed 7 and the page count let
// the test see that the host's result is passed through.
class FakeHost : public DialogHost {
 public:
  int RunConfigurator(ConfiguratorDialog& dialog) override {
    tabs = dialog.tabs;
    selected = dialog.selectedTab;
    return 7;
  }
  int RunLineSheet(LineSheet& sheet) override { return static_cast<int>(sheet.pages.size()); }
  std::vector<std::string> tabs;
  int selected = -1;
};

TEST_F(ConfigFixture, DialogCallsKeepTheirObjectsAndNeverWriteTheCallersKeys) {
  WriteShared(Sample());
  FakeHost host;
  SetDialogHost(&host);
  // Writable arrays rather than literals, so that a change made in place by the library would show
  // in the comparisons after the call.
  char work[] = "ID_WORK";
  char dxf[] = "ID_DXF";
  const char* config[] = {work};
  const char* global[] = {dxf};
  EXPECT_EQ(RunLoadConfigurator(global, 1, config, 1, "SAMPLE_PVC", nullptr), 7);
  EXPECT_STREQ(work, "ID_WORK");
  EXPECT_STREQ(dxf, "ID_DXF");
  EXPECT_EQ(host.tabs, (std::vector<std::string>{"SAMPLE_ALU", "SAMPLE_PVC"}));
  EXPECT_EQ(host.selected, 1);
  CConfiguratoreParams* first = LastConfigurationSet();
  ASSERT_NE(first, nullptr);
  // The set holds the translated key, while the caller's own text still reads ID_WORK.
  EXPECT_EQ(first->configTemplate->keys[0], "work_path");
  EXPECT_EQ(RunLoadConfigurator(nullptr, 0, nullptr, 0, nullptr, Shared().c_str()), 7);
  EXPECT_TRUE(host.tabs.empty()) << "no template: no configurations";
  // The host returns the number of pages, and the sample has the one line Line_1.
  EXPECT_EQ(RunLoadConfiguratorLine(nullptr), 1);
  ASSERT_NE(LastLineSet(), nullptr);
  // The host is a local object, so it is unregistered before it goes out of scope. Without a host
  // the call gives -1.
  SetDialogHost(nullptr);
  EXPECT_EQ(RunLoadConfigurator(global, 1, config, 1, nullptr, nullptr), -1);
  ReleaseDialogObjects();
  EXPECT_EQ(LastConfigurationSet(), nullptr);
}

}  // namespace
}  // namespace bvtconf_test
