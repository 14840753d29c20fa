// The countersink tool records: the cone of a tool, its stored values in Recognition.ini, the
// tool reshaped to the cone, the match against a countersunk hole, and the run's tool lists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "ldt/qutensile.h"
#include "recognition/sink_tools.h"
#include "recognition_fixture.h"

namespace {

using namespace recognition;

// The steps are pairs of diameter and length, in order from the first section. All are added as
// cutting sections, the shank included, so the records have to find the cone from the step sizes.
std::unique_ptr<QUtensile> Tool(const char* name, int kind, std::initializer_list<std::pair<double, double>> steps) {
  auto t = std::make_unique<QUtensile>();
  t->name = name;
  t->kind = kind;
  for (auto [d, l] : steps) t->AddSection(d, l, QUtensile::kCutting);
  return t;
}

// The machine name gives the TOOLSDATA_M1 section its ending. The second path points to a
// different file, so that an entry can be placed in the old file without touching Recognition.ini.
struct SinkFixture : RecognitionFixture {
  SinkFixture() : RecognitionFixture("sink_tools") {
    cpdata->MachineName = "M1";
    cpdata->MachineRecognitionIniPath = cpdata->RecognitionIniPath + ".old";
  }
  void Store(const std::string& tool, const std::string& value) const {
    WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", tool, value);
  }
  // A missing entry reads as an empty text, the same as an entry without a value; the test uses
  // IniKeyExists where the difference matters.
  std::string Stored(const std::string& tool) const {
    return ReadIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", tool, "");
  }
};

}  // namespace

// The angle is twice the arctangent of half the diameter difference over the length: (10 - 4) / 2
// = 3 over 3 gives 2 x 45 = 90. Invalid input returns a negative code instead: -3 for a negative
// tip, -2 for no length, -1 for a tip wider than the cone.
TEST(SinkTools, ConeGeometry) {
  EXPECT_NEAR(ComputeSinkAngle(10, 0, 5), 90, 1e-9);
  EXPECT_NEAR(ComputeSinkAngle(10, 4, 3), 90, 1e-9);
  EXPECT_EQ(ComputeSinkAngle(10, -1, 5), -3);
  EXPECT_EQ(ComputeSinkAngle(10, 0, 0), -2);
  EXPECT_EQ(ComputeSinkAngle(10, 12, 5), -1);
  // The first argument is the diameter difference, not the radius: 2.5 over 2.5 gives 90, whereas
  // a radius of 5 would give about 127.
  EXPECT_NEAR(SinkAngleOfCone(5, 2.5), 90, 1e-9);
  EXPECT_EQ(SinkAngleOfCone(5, 0), -1);
  EXPECT_TRUE(IsAtMostTenth(0.1));
  EXPECT_FALSE(IsAtMostTenth(0.11));

  struct Case {
    uint8_t pointed;
    double length, angle;
    double tip, lengthOut;
    uint8_t pointedOut, changed;
  } tips[] = {
      {0, 3, 90, 4, 3, 0, 0},
      {0, 5, 90, 0.01, 5, 1, 1},      // no tip left: pointed
      {1, 2, 90, 0.01, 5, 1, 1},      // pointed: the length of the whole cone
      {0, 3, 0.5, -2, 3, 0, 0},       // angle out of range
      {0, 0, 90, -1, 0, 0, 0},
  };
  for (const Case& c : tips) {
    // Starting at 9 shows that the function writes the flag in each case, also when nothing
    // changed and on invalid input.
    uint8_t pointed = c.pointed, changed = 9;
    double length = c.length;
    // The flag and the length are read and written. At 90 degrees a length of 3 takes 2 x 3 off
    // the diameter 10 and leaves a tip of 4. A pointed tool ignores its given length of 2 and gets
    // 5, the full cone.
    EXPECT_NEAR(ComputeSinkTipDiameter(pointed, length, changed, 10, c.angle), c.tip, 1e-9) << c.length;
    EXPECT_NEAR(length, c.lengthOut, 1e-9);
    EXPECT_EQ(pointed, c.pointedOut);
    EXPECT_EQ(changed, c.changed);
  }
  uint8_t pointed = 0, changed = 0;
  double tip = 4;
  EXPECT_NEAR(ComputeSinkLengthLimit(tip, pointed, changed, 10, 90), 3, 1e-9);
  // A tip this small counts as pointed: it is set to 0.01, the flag is raised, and the limit
  // becomes the full cone length 10 / 2 = 5 instead of 4.975.
  tip = 0.05;
  EXPECT_NEAR(ComputeSinkLengthLimit(tip, pointed, changed, 10, 90), 5, 1e-9);
  EXPECT_EQ(pointed, 1);
  EXPECT_EQ(tip, 0.01);
  EXPECT_EQ(ComputeSinkLengthLimit(tip, pointed, changed, 0, 90), -3);
}

// One tool is followed through the life of its stored entry: absent, written, rejected, accepted,
// disabled, deleted and taken over from the old file. The same record is filled again each time,
// so a fill must replace the earlier values.
TEST(SinkTools, RecordsComeFromTheToolAndItsStoredValues) {
  SinkFixture fx;
  // Pointed three-step tool: 90 degrees, cone 10 long on diameter 20, the tip step, the shank.
  auto tool = Tool("SINK20", 2, {{20, 10}, {0, 0.05}, {10, 40}});
  SinkToolRecord r;
  // Nothing stored: the tool's values, not enabled.
  EXPECT_TRUE(FillSinkToolRecord(r, tool.get(), 0));
  // Status -1 means that no usable values are stored. The fill still returns true because the
  // tool's own shape gives a valid cone.
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.usedView.enabled, 0);
  EXPECT_EQ(r.threeSteps, 1);
  EXPECT_NEAR(r.toolView.angle, 90, 1e-9);
  EXPECT_EQ(r.toolView.pointed, 1);
  ASSERT_TRUE(r.derivedTool);
  // The derived tool has one section more than the three-step original: a short one of length 0.01
  // after the cone, then the tip of diameter 0, then the shank of 10.
  EXPECT_EQ(r.derivedTool->sectionCount, 4);
  EXPECT_EQ(r.derivedTool->lengths[1], 0.01);
  EXPECT_EQ(r.derivedTool->diameters[2], 0);
  EXPECT_EQ(r.derivedTool->diameters[3], 10);
  ASSERT_TRUE(r.derivedToolCopy);

  // Written rounded to 2 decimals, flags as 0 or 1.
  EXPECT_EQ(WriteSinkToolData(r, 7, 1, 82.456, 10, 0), 5);
  // The first field is the enabled flag and the second the angle. The 7 passed as a flag is stored
  // as 1.
  EXPECT_EQ(fx.Stored("SINK20"), "1 82.46 1 10.00 0.00");
  // Two angles out of range and an entry with too few fields. Each is treated as if nothing were
  // stored, so a damaged entry falls back to the tool's values.
  for (const char* ignored : {"1 0.5 1 10 0", "1 151 1 10 0", "1 90 1"}) {
    fx.Store("SINK20", ignored);
    EXPECT_TRUE(FillSinkToolRecord(r, tool.get(), 1));
    EXPECT_EQ(r.status, -1) << ignored;
  }
  fx.Store("SINK20", "1 90 1 0 0");
  EXPECT_TRUE(FillSinkToolRecord(r, tool.get(), 1));
  // The used tip of a pointed tool is 0.01 against the tool's 0: told as differing.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.usedView.enabled, 1);
  // The stored length is 0, so this one is worked out: half of 20 over tan 45 gives 10.
  EXPECT_NEAR(r.usedView.length, 10, 1e-9);  // pointed: the whole cone of diameter 20
  // Changing the flag rewrites the whole entry, so the other values come back with two decimals.
  EXPECT_TRUE(SetSinkToolEnabled(0, r));
  EXPECT_EQ(fx.Stored("SINK20"), "0 90.00 1 0.00 0.00");
  // The entry has to be gone before the next step, because the old file is to be used when
  // Recognition.ini has none.
  EXPECT_EQ(DeleteSinkToolData(r), 1);
  EXPECT_FALSE(IniKeyExists(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "SINK20"));

  // An entry left in the old file moves into Recognition.ini.
  WriteIniString(cpdata->MachineRecognitionIniPath, "TOOLSDATA_M1", "SINK20", "1 90 1 0 0");
  double angle, length, tip;
  uint8_t pt, en;
  EXPECT_EQ(ReadSinkToolData(angle, pt, r, en, length, tip, tool.get()), 5);
  // The text is moved as it stood, without the two-decimal form that a write would give it.
  EXPECT_EQ(fx.Stored("SINK20"), "1 90 1 0 0");
  EXPECT_EQ(ReadIniString(cpdata->MachineRecognitionIniPath, "TOOLSDATA_M1", "SINK20", ""), "");
  ResetSinkToolRecord(r, 1);

  // A tool of kind 1 is no countersink, so the fill returns false with status -3, unlike the -2
  // for a countersink with an impossible cone.
  auto drill = Tool("D8", 1, {{8, 30}, {8, 10}, {10, 20}});
  EXPECT_FALSE(FillSinkToolRecord(r, drill.get(), 0));
  EXPECT_EQ(r.status, -3);
  // The cone on the second step of a four-step tool; a tip no smaller than the cone is invalid.
  auto four = Tool("SINK4", 2, {{8, 5}, {20, 6}, {10, 30}, {12, 40}});
  // The first step of diameter 8 serves as the tip and its length 5 as the second length. The cone
  // goes from 8 to 20 over 6, so (20 - 8) / 2 = 6 over 6 gives 90. Having four steps already, the
  // tool gets no extra section.
  EXPECT_TRUE(FillSinkToolRecord(r, four.get(), 0));
  EXPECT_EQ(r.toolView.diameter, 20);
  EXPECT_EQ(r.toolView.tipDiameter, 8);
  EXPECT_EQ(r.toolView.secondLength, 5);
  EXPECT_NEAR(r.toolView.angle, 90, 1e-9);
  EXPECT_EQ(r.derivedTool->sectionCount, 4);
  auto flat = Tool("SINKX", 2, {{20, 10}, {20, 0.05}, {10, 40}});
  EXPECT_FALSE(FillSinkToolRecord(r, flat.get(), 0));
  EXPECT_EQ(r.status, -2);
}

// A hole is given by its sink diameter D1, drill diameter D2, cone height g and free depth H below
// the cone. For 10, 5 and 2.5 the angle is 90, and a pointed tool must go 10 / 2 = 5 deep to open
// the full 10.
TEST(SinkTools, MatchAgainstHoles) {
  SinkToolRecord r;
  r.status = 1;
  r.usedView = SinkToolView{1, 90, 1, 20, 10, 0.01, 0.01};
  // Used when the tool is smaller than the sink: for D1 30 the depth is 5 + 1 = 6 and the diameter
  // 30 + 2 x 1 = 32.
  r.addDepth = 1;
  struct Case {
    double D1, D2, g, H;
    bool match;
    uint8_t partial;
    double depth, diameter;
  } cases[] = {
      {10, 5, 2.5, 0, true, 0, 5, 20},
      {10, 5, 2.5 / std::tan(45.002 * M_PI / 180) * 1.0, 0, true, 0, 5, 20},  // 90.004 rounds to 90
      {10, 5, 2.5, 2, false, 0, 0, 0},                                       // free depth too short
      {10, 6, 1, 0, false, 0, 0, 0},                                         // another angle
      {30, 20, 5, 0, true, 1, 6, 32},                                        // the cone makes part of it
      {5, 10, 2.5, 0, false, 0, 0, 0},
  };
  // With H 2 the tip would reach 5 - 2.5 = 2.5 below the cone, which is too far; the rows with H 0
  // show that 0 sets no limit. A sink narrower than its drill never matches.
  for (const Case& c : cases) {
    double depth = 0, diameter = 0;
    uint8_t partial = 9;
    EXPECT_EQ(MatchSinkToolToHole(depth, r, partial, diameter, c.D1, c.D2, c.g, c.H), c.match) << c.D1 << " " << c.H;
    // The outputs have a meaning only after a match, so they are not checked for a refused hole.
    if (!c.match) continue;
    EXPECT_EQ(partial, c.partial);
    EXPECT_NEAR(depth, c.depth, 1e-3);
    EXPECT_NEAR(diameter, c.diameter, 1e-4);
  }
  // The hole tried next matched in the first row, so the enabled flag alone causes the refusal.
  r.usedView.enabled = 0;
  double depth, diameter;
  uint8_t partial;
  EXPECT_FALSE(MatchSinkToolToHole(depth, r, partial, diameter, 10, 5, 2.5, 0));
}

// The return value counts sinks and blades together: one of each gives 2. A tool without a stored
// entry is left out, and so is the drill, which is neither kind.
TEST(SinkTools, ListsHoldEnabledSinksAndTickedBlades) {
  SinkFixture fx;
  ToolArray tools;
  tools.push_back(Tool("SINK20", 2, {{20, 10}, {0, 0.05}, {10, 40}}));
  tools.push_back(Tool("SINK30", 2, {{30, 15}, {0, 0.05}, {10, 40}}));
  tools.push_back(Tool("D8", 1, {{8, 30}}));
  tools.push_back(Tool("SAW1", 3, {{300, 4}}));
  tools.push_back(Tool("SAW2", 3, {{400, 4}}));
  // The same lists are filled again and again, and the count falling from 2 to 1 below shows that
  // each build starts them anew.
  RecognitionToolLists lists;
  EXPECT_EQ(BuildRecognitionToolLists(lists, &tools), 0);
  EXPECT_EQ(FirstBladeTool(lists), nullptr);
  fx.Store("SINK30", "1 90 1 0 0");
  // A blade's entry is a single flag, unlike the five fields of a sink.
  fx.Store("SAW2", "1");
  EXPECT_EQ(BuildRecognitionToolLists(lists, &tools), 2);
  ASSERT_EQ(lists.sinkTools.size(), 1u);
  // The list refers to the tool held by the array and not to a copy, so the array has to outlive
  // the lists.
  EXPECT_EQ(lists.sinkTools[0]->tool, tools[1].get());
  EXPECT_EQ(FirstBladeTool(lists), tools[4].get());
  EXPECT_EQ(lists.usableBladeRadius, 0);
  // The first blade's custom usable radius; without a blade it keeps its value.
  WriteIniInt(cpdata->RecognitionIniPath, "CUT_DATA", "SAW2_CUSTOM_USABLE_RADIUS", 120);
  BuildRecognitionToolLists(lists, &tools);
  EXPECT_EQ(lists.usableBladeRadius, 120);
  fx.Store("SAW2", "0");
  EXPECT_EQ(BuildRecognitionToolLists(lists, &tools), 1);
  EXPECT_EQ(FirstBladeTool(lists), nullptr);
  EXPECT_EQ(lists.usableBladeRadius, 120);
}

// Status and the requested view decide which values are shown. Status 1 or 0 gives the used values
// unless the tool's own are asked for; -3 gives blanks.
TEST(SinkTools, RecordTexts) {
  SinkFixture fx;
  SinkToolRecord r;
  // The two views differ in nearly all values, so a text taken from the wrong one is noticed.
  r.toolView = SinkToolView{1, 90, 0, 20, 5, 10, 30};
  r.usedView = SinkToolView{1, 82.456, 1, 20, 5.8, 0.01, 0.01};
  struct Case {
    int status;
    bool toolView, inches;
    const char* angle;
    const char* diameter;
    const char* length;
    const char* fourth;
    uint8_t pointed;
  } cases[] = {
      {1, false, false, "82", "20.00", "5.80", "0.01", 1},
      {1, true, false, "90", "20.00", "5.00", "30.00", 0},
      {-2, false, false, "90", "20.00", "5.00", "30.00", 0},  // invalid values: the tool's
      {0, false, true, "82", "0.787", "0.228", "0.000", 1},
      {-3, false, false, " ", " ", " ", " ", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    r.status = c.status;
    // The unit setting is shared, so it is set for each row and put back to 0 after the loop. In
    // inches, 20 / 25.4 gives 0.787 with three decimals; the angle is not converted.
    cpdata->Units = c.inches ? 1 : 0;
    SinkToolTexts t;
    // Status -3 must leave this value alone, which is why its row expects the 9 back.
    uint8_t pointed = 9;
    EXPECT_EQ(FormatSinkToolRecord(t, pointed, c.toolView, r), c.status);
    EXPECT_EQ(t.angle, c.angle);
    EXPECT_EQ(t.diameter, c.diameter);
    EXPECT_EQ(t.length, c.length);
    EXPECT_EQ(t.fourthLength, c.fourth);
    EXPECT_EQ(pointed, c.pointed);
  }
  cpdata->Units = 0;
  // The dashes show what the summary leaves untouched: with status -1 the diameter is filled in
  // but the angle keeps its dash.
  std::string diameter, pointed = "-", angle = "-";
  r.status = -1;
  EXPECT_EQ(FormatSinkToolSummary(diameter, pointed, r, angle), -1);
  EXPECT_EQ(diameter, "20.00");
  EXPECT_EQ(angle, "-");
  r.status = 1;
  FormatSinkToolSummary(diameter, pointed, r, angle);
  EXPECT_EQ(angle, "82");
  // The word for a pointed tool comes from the message table, so the test compares with the table
  // and not with a fixed text.
  EXPECT_EQ(pointed, GetMessageText("IDS_SI"));
  EXPECT_EQ(FormatSinkAngle(90.00001), "90");
}
