// The command bar's tables: categories and panels in their order, the settings that add or leave
// out panels and buttons, texts of tooltips and descriptions, the application button's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/registry.h"
#include "ui/ribbon_layout.h"

namespace ribbon_test {
namespace {

using ui::RibbonCategories;
using ui::RibbonConditions;

// Pins the tables from which the command bar is built: which categories, panels and commands
// exist, in what order, and how RibbonConditions changes them. The tests build the tables with
// RibbonCategories, pick a panel by its key and compare its command ids, while categories are
// addressed by position, so a reordered category shifts the indexes used throughout. Later tests
// cover the texts joined for tooltips and descriptions, sizes by screen density, the conditions
// read from an INI file, and the one-time reset of the earlier workspace, which work on files in a
// temporary directory.
std::vector<std::string> PanelKeys(const ui::RibbonCategory& c) {
  std::vector<std::string> keys;
  for (const auto& p : c.panels) keys.push_back(p.key);
  return keys;
}

// Returns a pointer into the category passed in, or null when no panel has the key. The category
// must outlive every use of the result, which is why most tests keep the tables in a local named
// cats.
const ui::RibbonPanel* FindPanel(const ui::RibbonCategory& c, const std::string& key) {
  for (const auto& p : c.panels)
    if (p.key == key) return &p;
  return nullptr;
}

// Lists the top-level elements only: the children of a group or split button are left out, while
// elements with id 0 are kept, so positions match the panel's elements.
std::vector<int> Ids(const ui::RibbonPanel& p) {
  std::vector<int> ids;
  for (const auto& e : p.elements) ids.push_back(e.item.id);
  return ids;
}

TEST(RibbonLayout, CategoriesAndPanelsInTheirOrder) {
  const auto cats = RibbonCategories();
  std::vector<std::string> keys;
  for (const auto& c : cats) keys.push_back(c.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"RIB_HOME", "IDS_LAVORAZIONI", "RIB_GALVORN", "IDS_SHAPE", "IDS_PEZZO"}));
  EXPECT_EQ(PanelKeys(cats[0]), (std::vector<std::string>{"RIB_NUOVO", "RIB_CARICA", "RIB_APPOGGIO", "RIB_LAV",
                                                          "RIB_TOOLS", "RIB_VISTA", "RIB_ASSI", "RIB_PARAMETER_LIST"}));
  // The axes panel closes the machining and the 3D import categories, each with its own B and C boxes.
  for (int c : {1, 2}) {
    EXPECT_EQ(cats[c].panels.back().key, "RIB_ASSI") << c;
    // Only the ids are compared here, which is enough to show that the same commands repeat in the
    // same order.
    EXPECT_EQ(Ids(cats[c].panels.back()), Ids(*FindPanel(cats[0], "RIB_ASSI")));
  }
  const auto& axes = *FindPanel(cats[0], "RIB_ASSI");
  EXPECT_TRUE(axes.centre);
  EXPECT_EQ(axes.elements[0].item.kind, ui::RibbonItem::kGroup);
  EXPECT_EQ(axes.elements[0].children.size(), 4u);
  // Elements 3 and 4 are the B and C boxes; the bar hands these limits on to its spin boxes.
  EXPECT_EQ(axes.elements[3].item.kind, ui::RibbonItem::kSpinEdit);
  EXPECT_EQ(axes.elements[3].item.max, 365);
  EXPECT_EQ(axes.elements[4].item.min, -180);
  EXPECT_EQ(axes.elements[4].item.max, 185);
  // Repeated panels carry the home category's buttons with their tooltips.
  const auto& tools = *FindPanel(cats[2], "RIB_TOOLS");
  EXPECT_EQ(Ids(tools), (std::vector<int>{32818, 32865, 32903}));
  EXPECT_EQ(FindPanel(cats[2], "RIB_VISTA")->elements.size(), 9u);
  // The modify panel of the shape category: details, trim and blade leads, then a separator.
  const auto& modify = *FindPanel(cats[3], "IDS_MODIFY");
  ASSERT_EQ(modify.elements.size(), 4u);
  EXPECT_EQ(modify.elements[3].item.kind, ui::RibbonItem::kSeparator);
  EXPECT_EQ(cats[2].colour, 3);
  EXPECT_EQ(cats[3].smallStrip, 1968);
  EXPECT_EQ(ui::KeyboardShortcutRows().size(), 21u);
}

TEST(RibbonLayout, TheHoleButtonDropsDownItsFourCommands) {
  const auto cats = RibbonCategories();
  const auto& standard = *FindPanel(cats[1], "RIB_STANDARD");
  // The first child repeats the button's own id, 32788, so the default command is also the first
  // entry of its drop-down.
  const auto& hole = standard.elements[0];
  EXPECT_EQ(hole.item.kind, ui::RibbonItem::kSplit);
  EXPECT_EQ(hole.item.id, 32788);
  std::vector<int> ids;
  for (const auto& s : hole.children) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<int>{32788, 33042, 34043, 34044}));
  EXPECT_EQ(ui::ElementDescription(hole.children[1]), GetMessageText("IDS_DRILLHOLE_DESC"));
  EXPECT_EQ(standard.elements.size(), 7u);
}

// Each setting, and what it changes.
TEST(RibbonLayout, SettingsAddAndLeaveOutPanelsAndButtons) {
  // One row of the table: set changes a default RibbonConditions, and the remaining fields say
  // what the tables must then hold. As set is a plain function pointer, its lambdas cannot capture
  // anything.
  struct Case {
    const char* what;
    void (*set)(RibbonConditions&);
    int category;
    const char* panel;
    std::vector<int> ids;  // the panel's ids; empty: the panel is left out
    size_t panels;         // the category's panel count
  };
  // Rows called fresh change nothing and give the baseline for the rows near them. For example,
  // the recognition panel starts with six ids, the Inventor import inserts 32907 after 32896, and
  // with both imports 32908 comes in before 32907. Hiding the shape panel takes machining from 8
  // panels to 7, and hiding the probe panel as well takes it to 6.
  const std::vector<Case> cases = {
      {"fresh home", [](RibbonConditions&) {}, 0, "RIB_NUOVO", {57600, 32935, 32936}, 8},
      {"two configurations", [](RibbonConditions& c) { c.configurations = 2; }, 0, "RIB_NUOVO",
       {32855, 57600, 32935, 32936}, 8},
      {"two configurations, 3D import", [](RibbonConditions& c) { c.configurations = 2; }, 2, "RIB_NUOVO",
       {32855, 57600, 32935}, 8},
      {"fresh machining", [](RibbonConditions&) {}, 1, "RIB_PROBE", {32882, 32890, 32931, 32930}, 8},
      {"no shape, no probe", [](RibbonConditions& c) { c.hideShapePanel = c.hideProbePanel = true; }, 1, "RIB_PROBE",
       {}, 6},
      {"no shape", [](RibbonConditions& c) { c.hideShapePanel = true; }, 1, "RIB_SPECIAL", {}, 7},
      {"fresh recognition", [](RibbonConditions&) {}, 2, "RIB_RECOGNITION",
       {32976, 32977, 32896, 32920, 32983, 32895}, 8},
      {"Inventor only", [](RibbonConditions& c) { c.inventorImport = true; }, 2, "RIB_RECOGNITION",
       {32976, 32977, 32896, 32907, 32920, 32983, 32895}, 8},
      {"both imports", [](RibbonConditions& c) { c.inventorImport = c.solidworksImport = true; }, 2,
       "RIB_RECOGNITION", {32976, 32977, 32896, 32908, 32907, 32920, 32983, 32895}, 8},
      {"piece list", [](RibbonConditions& c) { c.pieceList = true; }, 2, "RIB_LISTA_PEZZI", {33028, 33029}, 9},
      {"fresh loaders", [](RibbonConditions&) {}, 2, "RIB_CARICA", {32904, 32905, 32906}, 8},
      {"folder loader", [](RibbonConditions& c) { c.load3dFromFolder = true; }, 2, "RIB_CARICA",
       {32904, 32905, 32906, 32975}, 8},
      {"fresh simulation", [](RibbonConditions&) {}, 4, "RIB_SIMULAZIONE", {32878, 0, 1812}, 5},
      {"Vistrel link", [](RibbonConditions& c) { c.vistrelConnected = true; }, 4, "RIB_SIMULAZIONE",
       {32878, 0, 1812, 0, 32949}, 5},
      {"Horalux link", [](RibbonConditions& c) { c.horaluxConnected = true; }, 4, "IDS_MORSE",
       {1825, 1806, 1807, 1854}, 6},
      {"clamps panel", [](RibbonConditions& c) { c.showClampsPanel = true; }, 4, "IDS_MORSE",
       {1825, 1806, 1807, 1854}, 6},
      {"no station splitter", [](RibbonConditions&) {}, 4, "IDS_ESPORTA", {32923, 0, 1235, 1238, 1239}, 5},
      {"ISO program", [](RibbonConditions&) {}, 4, "IDS_ISO_PROGRAM", {1865, 1861, 1857, 1888, 1907, 1885}, 5},
      {"station splitter", [](RibbonConditions& c) { c.stationSplitter = true; }, 4, "IDS_ESPORTA",
       {32923, 0, 1235, 1238, 1239, 1981}, 5},
  };
  for (const Case& k : cases) {
    // Built anew for each row, so no setting carries over into the next case.
    RibbonConditions c;
    k.set(c);
    const auto cats = RibbonCategories(c);
    const auto* panel = FindPanel(cats[k.category], k.panel);
    // An empty id list means the panel must be missing altogether, not present without buttons.
    if (k.ids.empty()) {
      EXPECT_EQ(panel, nullptr) << k.what;
    } else {
      EXPECT_NE(panel, nullptr) << k.what;
      // EXPECT_NE does not end the test, so a missing panel must be kept from being dereferenced
      // here.
      if (panel) EXPECT_EQ(Ids(*panel), k.ids) << k.what;
    }
    // The count also catches a panel that appears or vanishes elsewhere in the category, which the
    // id check cannot see.
    EXPECT_EQ(cats[k.category].panels.size(), k.panels) << k.what;
  }
  // The configuration button comes first and large.
  RibbonConditions two;
  two.configurations = 2;
  // The tables are a temporary here; the pointer into them stays valid only until the end of this
  // statement, so it must not be stored.
  EXPECT_GE(FindPanel(RibbonCategories(two)[0], "RIB_NUOVO")->elements[0].item.large, 0);
}

TEST(RibbonLayout, TooltipsAndDescriptionsJoinTheirTexts) {
  const auto cats = RibbonCategories();
  const auto& fresh = FindPanel(cats[0], "RIB_NUOVO")->elements[0].item;
  // The tooltip joins two texts with a space: the panel's name, then the button's own text.
  EXPECT_EQ(ui::ElementTip(fresh), GetMessageText("RIB_NUOVO") + " " + GetMessageText("RIB_NUOVO_STANDARD"));
  for (const auto& e : FindPanel(cats[2], "RIB_CARICA")->elements) {
    const std::string d = ui::ElementDescription(e.item);
    const std::string tail = "\n\n" + GetMessageText("RIB_SHIFT_MANTIENE_LAVORAZIONI");
    // Must come before the subtraction below: with a shorter description the unsigned difference
    // would wrap and substr would throw.
    ASSERT_GE(d.size(), tail.size());
    EXPECT_EQ(d.substr(d.size() - tail.size()), tail);
  }
  // A snap button has no tooltip of its own: its label shows.
  const auto& snap = FindPanel(cats[1], "RIB_SNAP")->elements[1].item;
  EXPECT_EQ(snap.tip, nullptr);
  EXPECT_EQ(ui::ElementTip(snap), GetMessageText("RIB_TOOL_END"));
  // Both flip boxes show the flip-V description.
  const auto& dims = *FindPanel(cats[4], "RIB_DIMENSIONI_PEZZO");
  // The two flip boxes are found from the end of the panel, so an element added after them would
  // break these lookups.
  EXPECT_EQ(ui::ElementDescription(dims.elements[dims.elements.size() - 2].item), GetMessageText("RIB_RIBALTA_V_DESC"));
  EXPECT_EQ(ui::ElementDescription(dims.elements.back().item), GetMessageText("RIB_RIBALTA_V_DESC"));
  // An icon-only element has no label text.
  EXPECT_EQ(ui::ElementLabel(FindPanel(cats[4], "IDS_STAMPA")->elements[0].item), "");
  // With no label to show, the tooltip is the text that still names the button.
  EXPECT_EQ(ui::ElementTip(FindPanel(cats[4], "IDS_STAMPA")->elements[0].item), GetMessageText("IDS_STAMPA"));
}

TEST(RibbonLayout, ApplicationMenuTabRowAndQuickAccessDefaults) {
  std::vector<int> ids;
  for (const auto& e : ui::ApplicationMenu()) ids.push_back(e.item.id);
  EXPECT_EQ(ids, (std::vector<int>{57600, 57601, 57603, 57604, 32991, 57643, 57644, 32833, 32836, 32974, 57607, 1818,
                                   1869, 0, 32841, 57665}));
  const auto menu = ui::ApplicationMenu();
  // Positions follow the id list above: 10 is 57607, 11 is 1818, 12 is 1869 and 14 is 32841.
  EXPECT_EQ(menu[10].children.size(), 2u);
  EXPECT_EQ(menu[11].children.size(), 5u);
  EXPECT_EQ(menu[12].children.size(), 8u);  // the program archives, setups and new pieces
  EXPECT_EQ(menu[14].item.tip, nullptr);
  EXPECT_EQ(ui::TabRowButtons().size(), 3u);
  EXPECT_EQ(ui::ElementTip(ui::TabRowButtons()[2]), GetMessageText("IDS_INFO"));
  // The order counts as well as the content, since the commands are compared as a sequence.
  EXPECT_EQ(ui::QuickAccessDefault(), (std::vector<int>{57600, 57601, 57603, 32836, 57643, 57644}));
}

TEST(RibbonLayout, ShortcutDescriptionColumnFollowsTheDensity) {
  // The width grows in proportion to the density from 340 at 96 dpi: 340 * 120 / 96 = 425 and 340
  // * 144 / 96 = 510.
  EXPECT_EQ(ui::ShortcutDescriptionWidth(96), 340);
  EXPECT_EQ(ui::ShortcutDescriptionWidth(120), 425);
  EXPECT_EQ(ui::ShortcutDescriptionWidth(144), 510);
}

TEST(RibbonLayout, ApplicationButtonSizeFollowsTheDensity) {
  struct Case {
    bool caption;
    double dpi;
    int w, h;
  };
  // Without the caption the size shrinks as density rises: at 120 dpi, 48 * 96 / 120 = 38.4 gives
  // 38 and 24 * 96 / 120 = 19.2 gives 19. With the caption it is 45 by 45 at both densities.
  for (const Case& c : std::vector<Case>{{false, 96, 48, 24}, {false, 120, 38, 19}, {false, 144, 32, 16},
                                         {true, 96, 45, 45}, {true, 144, 45, 45}}) {
    const auto s = ui::ApplicationButtonSize(c.caption, c.dpi, c.dpi);
    EXPECT_EQ(s.width, c.w) << c.dpi;
    EXPECT_EQ(s.height, c.h) << c.dpi;
  }
}

TEST(RibbonLayout, ConditionsReadFromTheProgramIni) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("ribbon_ini_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "Tornix.ini").string();
  {
    // The stream lives in its own block so that it is flushed and closed before Read opens the
    // file.
    std::ofstream f(ini);
    f << "[RIBBON]\nHIDE_PROBE_PANEL=1\n[Simulation]\nSIM_STEP=0\n"
         "[GALVORN]\nABILITA_GESTIONE_PIECE_LIST=1\nSHOW_INVENTOR_IMPORT_COMMAND=1\n[GENERAL]\nOLD_CAPTION_BAR=0\n";
  }
  RibbonConditions c = RibbonConditions::Read(ini, dir.string());
  EXPECT_TRUE(c.hideProbePanel);
  // This key is not in the file, so the default holds.
  EXPECT_FALSE(c.hideShapePanel);
  EXPECT_EQ(c.simStep, 1);  // a stored 0 would stop the simulation
  EXPECT_TRUE(c.pieceList);  // read from [Galvorn]: section names compare without case
  EXPECT_TRUE(c.inventorImport);
  EXPECT_FALSE(c.solidworksImport);
  EXPECT_FALSE(c.stationSplitter);
  EXPECT_FALSE(c.captionMode);
  // The INI still says OLD_CAPTION_BAR=0; the third argument alone turns the caption mode on.
  EXPECT_TRUE(RibbonConditions::Read(ini, dir.string(), 61).captionMode);
  // The file's presence in the program directory is what counts, since its content is a single
  // letter. The same call gave false before it existed.
  std::ofstream(dir / "StationSplitter.dll") << "x";
  EXPECT_TRUE(RibbonConditions::Read(ini, dir.string()).stationSplitter);
  // A missing INI gives the defaults.
  const RibbonConditions none = RibbonConditions::Read((dir / "none.ini").string(), "");
  EXPECT_EQ(none.simStep, 1);
  EXPECT_FALSE(none.hideProbePanel);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ribbon_test

namespace ribbon_test {
namespace {

// Walks through three starts: one with an old workspace, one with the flag already set, and one
// with neither flag nor workspace. The return value is true only for the first, where the
// workspace was exported and removed.
TEST(RibbonLayout, FirstLaunchSavesTheEarlierWorkspaceOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("ribbon_first_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "Tornix.ini").string();
  std::ofstream(ini) << "[CAM]\n";
  platform::Registry registry(dir / "user.reg");
  const std::string old = "Software\\Brevanta s.r.l.\\Tornix\\Workspace";
  registry.SetString(old, "Layout", "1");
  // A value and a subkey are both set up, so the checks below show that the whole tree goes and
  // not just the key's own values.
  registry.SetString(old + "\\Panes", "Tree", "x");
  std::ofstream(dir / "Saved31Workspace.reg") << "stale";
  std::vector<std::string> calls;
  // Takes the place of the real registry export: it notes which key was asked for and writes a
  // small file, so the test can count exports and see that the file was made.
  const ui::RegistryExporter exporter = [&](const std::string& root, const std::string& key, const std::string& file) {
    calls.push_back(root + "|" + key);
    EXPECT_FALSE(std::filesystem::exists(file));  // the old file is deleted first
    std::ofstream(file) << "Windows Registry Editor Version 5.00\r\n";
    return 1;
  };
  EXPECT_TRUE(ui::FirstLaunchWorkspaceReset(ini, dir.string(), registry, exporter));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "HKEY_CURRENT_USER|" + old);
  EXPECT_TRUE(std::filesystem::exists(dir / "Saved31Workspace.reg"));
  EXPECT_TRUE(registry.ValueNames(old).empty());
  EXPECT_TRUE(registry.SubKeys(old).empty());
  EXPECT_EQ(ReadIniInt(ini, "CAM", "FIRST40_LAUNCH_DONE", 0), 1);
  // A second start does not touch the registry.
  registry.SetString(old, "Layout", "2");
  // The flag in the INI decides, not the registry: the old key is back, yet nothing is exported or
  // deleted.
  EXPECT_FALSE(ui::FirstLaunchWorkspaceReset(ini, dir.string(), registry, exporter));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(registry.GetString(old, "Layout").value_or(""), "2");
  // A first launch without the old key writes the flag only and no file.
  const std::string fresh = (dir / "fresh.ini").string();
  platform::Registry empty(dir / "empty.reg");
  // Left over from the first start; it has to go, or the check that no file is written would fail.
  std::filesystem::remove(dir / "Saved31Workspace.reg");
  // False here means there was nothing to save. The flag is written all the same, so a workspace
  // key that appears later is left alone.
  EXPECT_FALSE(ui::FirstLaunchWorkspaceReset(fresh, dir.string(), empty, exporter));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "Saved31Workspace.reg"));
  EXPECT_EQ(ReadIniInt(fresh, "CAM", "FIRST40_LAUNCH_DONE", 0), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ribbon_test
