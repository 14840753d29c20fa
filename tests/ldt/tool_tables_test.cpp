/*
 * Checks how tool definitions reach the program: parsed from a drill list, built from a list
 * record, or loaded with the magazine from a machine's folders. A fixture swaps in its own
 * settings and a scripted UI, so the loaders read the sample tools or a scratch folder and their
 * messages can be counted. The tests also cover merging a table into tools already held and
 * counting the tools a bar uses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ldt/tool_tables.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace {

using namespace ldt;
namespace fs = std::filesystem;

const std::string kTools = std::string(TORNIX_SOURCE_DIR) + "/samples/tools/";

// Replaces two pieces of global state, the UI and the tool table settings, for one test at a time.
// `ui_` only observes the scripted UI, which the platform owns after SetUi, so it must not be used
// once TearDown has put the old one back.
class ToolTables : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    old_ = platform::SetUi(std::move(ui));
    dir_ = fs::temp_directory_path() / ("ldt_tools_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    settings_.workFolder = kTools;
    settings_.machineFolder = dir_.string() + "/";
    // The override is passed by address, so a test can still edit `settings_` after this, as the
    // drill route test does. TearDown has to withdraw it before the fixture is destroyed.
    SetToolTableSettingsOverride(&settings_);
  }
  void TearDown() override {
    SetToolTableSettingsOverride(nullptr);
    platform::SetUi(std::move(old_));
    fs::remove_all(dir_);
  }
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::UiService> old_;
  fs::path dir_;
  ToolTableSettings settings_;
};

TEST_F(ToolTables, DrillListGrammarAndInchConversion) {
  // A tool is a name, a total length, then diameter and length pairs up to "*". Tool A therefore
  // gets the sections 8x30, 8x40 and 40x30; the comment line and the blank line are skipped.
  const std::string text =
      "& comment\nA\n100\n8\n30\n8\n40\n40\n30\n*\n\nB\n2\n1\n1\n*\nOPEN\n50\n";
  auto mm = ParseDrillList(text, false);
  ASSERT_EQ(mm.size(), 2u);  // the last tool is not closed and is dropped
  EXPECT_EQ(mm[0]->name, "A");
  EXPECT_EQ(mm[0]->totalLength, 100);
  ASSERT_EQ(mm[0]->sectionCount, 3);
  EXPECT_EQ(mm[0]->diameters[2], 40);
  EXPECT_EQ(mm[0]->lengths[2], 30);
  // Inch lists are converted to millimetres.
  auto inch = ParseDrillList(text, true);
  EXPECT_DOUBLE_EQ(inch[1]->totalLength, 2 * 25.4);
  EXPECT_DOUBLE_EQ(inch[1]->diameters[0], 25.4);
  // At most 9 sections; "#" ends the list with the tool being read.
  std::string many = "M\n10\n";
  for (int i = 0; i < 12; ++i) many += "5\n5\n";
  // Unlike the end of the text, which drops an open tool, "#" keeps M even without its "*". AFTER
  // is never read.
  many += "#\nAFTER\n1\n*\n";
  auto m = ParseDrillList(many, false);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]->sectionCount, 9);
}

TEST_F(ToolTables, ToolFromRecordAndEquality) {
  ToolListRecord r{};
  std::strcpy(r.name, "D10");
  r.kind = kToolDrill;
  // The record gives three sections: the 10x30 step, a shank filling what is left (120 - 50 - 30 =
  // 40), and the 40x50 holder. The other steps stay zero and add nothing.
  r.stepDiameter[0] = 10, r.stepLength[0] = 30;
  r.totalLength = 120, r.shankDiameter = 10, r.mountDiameter = 40, r.mountLength = 50;
  std::strcpy(r.angleHead, "None");
  QUtensile t(nullptr, r);
  ASSERT_EQ(t.sectionCount, 3);
  EXPECT_EQ(t.lengths[1], 120 - 50 - 30);
  EXPECT_EQ(t.sectionKinds[2], QUtensile::kHolder);
  QUtensile copy(t);
  EXPECT_EQ(copy.IsEqual(t), 1);
  copy.name = "d10";
  EXPECT_EQ(copy.IsEqual(t), 1);  // names compare without case
  copy.lengths[0] = 31;
  EXPECT_EQ(copy.IsEqual(t), 0);
  // Zero shank and holder diameters add no sections.
  ToolListRecord bare = r;
  bare.shankDiameter = bare.mountDiameter = 0;
  EXPECT_EQ(QUtensile(nullptr, bare).sectionCount, 1);
}

TEST_F(ToolTables, UseCountsCountEverySlot) {
  ToolArray tools;
  tools.push_back(std::make_unique<QUtensile>());
  tools[0]->name = "D8";
  QBar bar(nullptr);
  auto* c = new QCut(&bar);
  // Both slots of this one machining name D8, so it counts twice; the muted one below adds nothing
  // to the 2.
  c->toolCount = 2;
  c->tools[0].name = c->tools[1].name = "D8";
  bar.AddCut(c);
  auto* muted = new QCut(&bar);
  muted->muted = 1;
  muted->tools[0].name = "D8";
  bar.AddCut(muted);
  UpdateToolUseCounts(tools, &bar);
  EXPECT_EQ(tools[0]->useCount, 2);
}

TEST_F(ToolTables, NativeListThroughTheToolLibraryAndTheMagazine) {
  ToolArray tools;
  ASSERT_EQ(LoadMachineTools("", tools, nullptr, 1), 1);
  ASSERT_EQ(tools.size(), 5u);
  EXPECT_EQ(tools[0]->name, "D8");
  EXPECT_EQ(tools[4]->kind, kToolBlade);
  EXPECT_NE(tools[0]->Record(), nullptr);
  EXPECT_NE(LoadedToolTables().listPath.find("TOOLS.TXT"), std::string::npos);
  const auto& store = LoadedToolTables().store;
  ASSERT_EQ(store.size(), 4u);
  EXPECT_EQ(store[1].name, "D10");
  // The store is indexed from 0, so this entry is magazine position 2.
  EXPECT_EQ(store[1].direction, 90);
  EXPECT_EQ(store[1].blocks[0], 3);
  EXPECT_EQ(store[2].name, "0");
  // Merging the same table again changes nothing and succeeds.
  EXPECT_EQ(LoadMachineTools("", tools, nullptr, 0), 1);
  EXPECT_EQ(tools.size(), 5u);
  // A held tool that differs from the table keeps its definition and the merge reports it.
  tools[0]->lengths[0] = 1;
  EXPECT_EQ(LoadMachineTools("", tools, nullptr, 0), 0);
  EXPECT_EQ(tools[0]->lengths[0], 1);
}

TEST_F(ToolTables, MissingStoreToolIsReportedAndLeftEmpty) {
  const fs::path ini = dir_ / "store.ini";
  // T2 and T4 are left out and each raise a message. T3=0 raises none and keeps "0" as its name.
  std::ofstream(ini) << "[CONF_STORE]\nDIM=4\nT1=D8\nT3=0\n";
  ToolArray tools;
  tools.push_back(std::make_unique<QUtensile>());
  tools[0]->name = "D8";
  auto store = ReadToolStore(ini.string(), tools);
  ASSERT_EQ(store.size(), 4u);
  EXPECT_EQ(store[0].name, "D8");
  EXPECT_EQ(store[2].name, "0");
  EXPECT_EQ(store[3].name, "");
  EXPECT_EQ(ui_->Boxes().size(), 2u);  // positions 2 and 4 name no tool
}

TEST_F(ToolTables, DrillRouteOnANegativeMachineIdAndMissingFolder) {
  // A negative machine id makes the loader read DRILL.TXT, the only list copied into the scratch
  // work folder.
  settings_.machineId = -2;
  settings_.workFolder = dir_.string() + "/";
  fs::copy_file(kTools + "DRILL.TXT", dir_ / "DRILL.TXT");
  ToolArray tools;
  ASSERT_EQ(LoadMachineTools("", tools, nullptr, 1), 1);
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[1]->name, "D10");
  // The folder "none" was never created, so the load reports failure with 0.
  EXPECT_EQ(LoadMachineTools((dir_ / "none").string(), tools, nullptr, 1), 0);
}

}  // namespace
