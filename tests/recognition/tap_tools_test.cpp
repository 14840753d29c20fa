// The run's list of taps and thread mills, with the tool table's data or without them, and the
// choice of a tap for a tapped hole.
#include <gtest/gtest.h>

#include <memory>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "platform/ini.h"
#include "recognition/feature_machinings.h"
#include "recognition/scan/tap_tool_records.h"
#include "recognition/sink_tools.h"
#include "recognition/tap_tools.h"
#include "recognition_fixture.h"

namespace {

using namespace recognition;

// Makes a tool with one cutting section of diameter d. The kind decides how the list treats it: 4
// counts as a tap, 0 as a possible thread mill, and 1 is refused.
std::unique_ptr<QUtensile> Tool(const char* name, int kind, double d) {
  auto t = std::make_unique<QUtensile>();
  t->name = name;
  t->kind = kind;
  t->AddSection(d, 30, QUtensile::kCutting);
  return t;
}

struct TapFixture : RecognitionFixture {
  TapFixture() : RecognitionFixture("tap_tools") { cpdata->MachineName = "M1"; }
  // The tap source is set through a free function, outside the fixture, so it is cleared here to
  // keep one test's source from reaching the next.
  ~TapFixture() { SetTapToolSource(nullptr); }
  // The section name ends in the machine name set by the constructor, so the two must change
  // together.
  void Store(const std::string& tool, const std::string& line) const {
    platform::IniWriteString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", tool, line);
  }
};

}  // namespace

TEST(TapTools, TheListHoldsTheTapsAndMillsTheUserLetsRecognitionUse) {
  TapFixture fx;
  ToolArray tools;
  tools.push_back(Tool("TAP_M8", 4, 8));
  tools.push_back(Tool("D8", 1, 8));
  tools.push_back(Tool("TAP_M10", 4, 10));
  tools.push_back(Tool("HOB6", 0, 6));
  tools.push_back(Tool("MILL12", 0, 12));
  // The fields start with the user's tick, the thread diameter, the pitch and the pre-hole.
  // TAP_M10 below has tick 0 and so stays out of the list.
  fx.Store("TAP_M8", "1 8 1.25 6.8 5 _dummy_");
  fx.Store("TAP_M10", "0 10 1.5 8.5 2 _dummy_");
  // A diameter of -1 falls back to the tool's own, here 6. A negative pre-hole keeps its size but
  // is switched off: -5 reads as 5 with preholeEnabled 0.
  fx.Store("HOB6", "1 -1 1 -5 3 _dummy_");
  RecognitionToolLists lists;

  // Without the tool table's data every tap has the defaults, which no list keeps.
  SetTapToolSource(nullptr);
  EXPECT_EQ(BuildRecognitionToolLists(lists, &tools), 0);
  TapToolRecord r;
  // Filling a record still succeeds without stored data: the thread diameter comes from the tool.
  EXPECT_EQ(FillTapToolRecord(r, tools[0].get()), 0);
  EXPECT_EQ(r.threadDiameter, 8);
  EXPECT_EQ(r.addDepth, 5);
  EXPECT_EQ(FillTapToolRecord(r, tools[1].get()), -1);

  // With them: the ticked tap and mill, in the tool list's order.
  scan::InstallTapToolRecords();
  EXPECT_EQ(BuildRecognitionToolLists(lists, &tools), 2);
  ASSERT_EQ(lists.tapTools.size(), 2u);
  const TapToolRecord& tap = *lists.tapTools[0];
  // Records point at the caller's tools instead of owning copies, so the tools must outlive the
  // lists.
  EXPECT_EQ(tap.tool, tools[0].get());
  EXPECT_EQ(tap.pitch, 1.25);
  EXPECT_EQ(tap.prehole, 6.8);
  EXPECT_EQ(tap.preholeEnabled, 1);
  EXPECT_EQ(tap.threadMill, 0);
  const TapToolRecord& mill = *lists.tapTools[1];
  EXPECT_EQ(mill.tool, tools[3].get());
  EXPECT_EQ(mill.threadDiameter, 6);
  EXPECT_EQ(mill.threadMill, 1);
  EXPECT_EQ(mill.prehole, 5);
  EXPECT_EQ(mill.preholeEnabled, 0);
  EXPECT_EQ(GetTapPredrillDiameter(mill, true), 5);
  TapToolRecord bare;
  bare.threadDiameter = 8, bare.pitch = 1.25;
  // With no pre-hole set, the diameter is thread minus pitch: 8 - 1.25 = 6.75.
  EXPECT_EQ(GetTapPredrillDiameter(bare, false), 6.75);
}

TEST(TapTools, ATappedHoleTakesTheTapOfItsThreadTapsBeforeThreadMills) {
  TapFixture fx;
  fx.tools.push_back(Tool("TAP_M8", 4, 8));
  fx.tools.push_back(Tool("HOB_M8", 0, 8));
  fx.tools.push_back(Tool("TAP_M10", 4, 10));
  fx.Store("TAP_M8", "1 8 1.25 6.8 5 _dummy_");
  fx.Store("HOB_M8", "1 8 1.25 0 3 _dummy_");  // pre-drill 8 - 1.25
  fx.Store("TAP_M10", "1 10 1.5 8.5 2 _dummy_");
  scan::InstallTapToolRecords();
  // Prepare builds the run's tool lists, so the tools, their stored lines and the source must all
  // be in place before it.
  RecognitionRun& run = fx.Prepare();
  ASSERT_EQ(run.toolLists.tapTools.size(), 3u);
  struct Case {
    const char* what;
    // A core of 0 means none is given, and the nominal diameter decides.
    double nominal, pitch, core;
    bool through, tolerance;
    const char* tool;  // "" none
    int category, code;
  } cases[] = {
      {"by the core: only the tap's pre-hole is 6.8", 8, 1.25, 6.8, false, true, "TAP_M8", 2, -1},
      {"by the core of the mill", 8, 1.25, 6.75, false, true, "HOB_M8", 3, 1},
      {"by the nominal diameter: the tap before the mill", 8, 1.25, 0, false, true, "TAP_M8", 2, -1},
      // Both thread the whole depth: the later of the list.
      {"through", 8, 1.25, 0, true, true, "HOB_M8", 1, -1},
      {"another pitch", 8, 1.0, 0, false, true, "", 0, -1},
      {"within the last digit", 10.015, 1.5, 0, false, true, "TAP_M10", 2, -1},
      {"without the tolerance", 10.015, 1.5, 0, false, false, "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one run, so each sets its own tolerance before choosing.
    run.options.recog.TappedHoleEnableMatchTolerance = c.tolerance;
    run.options.recog.TappedHoleMatchPrecision = 2;
    RecognisedFeature f;
    f.Kind = kTapped;
    f.Aux1 = c.nominal, f.Aux2 = c.pitch, f.Aux4 = c.core;
    f.IsThrough = c.through;
    const TapChoice t = ChooseTapTool(run, f);
    // No match leaves the record null, which is compared as an empty name.
    EXPECT_EQ(t.record ? t.record->tool->name : "", c.tool);
    EXPECT_EQ(t.category, c.category);
    EXPECT_EQ(t.predrillCode, c.code);
  }
}
