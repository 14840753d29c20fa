// The recognition's data of taps and thread mills: the stored line read and written, the move
// of an old line from the program INI, the defaults of a tool without a line, the pre-hole in
// effect and the display texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../recognition/recognition_fixture.h"
#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "platform/ini.h"
#include "recognition/scan/tap_tool_data.h"

namespace {

using namespace recognition::scan;

// The tap is of kind 4 and the mill of kind 0, each with one cutting section. Their names are the
// keys of their lines, and the machine name M1 gives the section TOOLSDATA_M1, so it has to be set
// before a line is read or written.
struct ToolDataFixture : RecognitionFixture {
  ToolDataFixture() : RecognitionFixture("tap_tool_data") {
    cpdata->MachineName = "M1";
    tap.name = "TAP_M10";
    tap.kind = 4;
    tap.AddSection(8.5, 30, QUtensile::kCutting);
    mill.name = "HOB6";
    mill.kind = 0;
    mill.AddSection(6, 30, QUtensile::kCutting);
  }
  // Puts the text in the INI as it stands, past the checks of WriteToolDataLine, so that a test
  // can also store an incomplete line.
  void Store(const QUtensile& t, const std::string& value) const {
    platform::IniWriteString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", t.name, value);
  }
  QUtensile tap, mill;
};

}  // namespace

// The result is the number of fields read, and what was read before the line broke off is kept: a
// refused name after five good fields gives 5 with all the numbers set. When the flag itself
// cannot be read the count is 0 and the defaults stay, even if good numbers follow. The name
// _dummy_ reads back as an empty one.
TEST(TapToolData, LinesAreReadFieldByField) {
  struct Case {
    const char* text;
    int fields;
    bool selected;
    double d1, pitch, prehole, add;
    const char* special;
  } cases[] = {
      {"1 10.000000 1.500000 -8.500000 2.000000 _dummy_", 6, true, 10, 1.5, -8.5, 2, ""},
      {"0 6 1 6.8 3 SPECIAL_TAP", 6, false, 6, 1, 6.8, 3, "SPECIAL_TAP"},
      {"1 10 1.5 -8.5 2", 5, true, 10, 1.5, -8.5, 2, ""},
      {"", 0, false, -1, -1, kNoPrehole, -1, ""},
      {"x 10 1.5", 0, false, -1, -1, kNoPrehole, -1, ""},
      // A name that is no single file name leaves the line incomplete.
      {"1 10 1.5 -8.5 2 TWO WORDS", 5, true, 10, 1.5, -8.5, 2, ""},
      {"1 10 1.5 -8.5 2 ..\\..\\SYSTEM", 5, true, 10, 1.5, -8.5, 2, ""},
      {"1 10 1.5 -8.5 2 A234567890123456789012345678901234567890", 5, true, 10, 1.5, -8.5, 2, ""},
  };
  for (const Case& c : cases) {
    // A new object for each case, since the failing cases expect its defaults and not the values
    // of the case before.
    ToolDataLine line;
    EXPECT_EQ(ParseToolDataLine(c.text, line), c.fields) << c.text;
    EXPECT_EQ(line.selected, c.selected) << c.text;
    EXPECT_DOUBLE_EQ(line.threadDiameter, c.d1) << c.text;
    EXPECT_DOUBLE_EQ(line.pitch, c.pitch) << c.text;
    EXPECT_DOUBLE_EQ(line.storedPrehole, c.prehole) << c.text;
    EXPECT_DOUBLE_EQ(line.addDepth, c.add) << c.text;
    EXPECT_EQ(line.special, c.special) << c.text;
  }
}

TEST(TapToolData, AWrittenLineReadsBackAndNamesThatCannotBeStoredAreRefused) {
  ToolDataFixture f;
  ToolDataLine line;
  line.selected = true;
  line.threadDiameter = 10;
  line.pitch = 1.5;
  line.storedPrehole = -8.5;
  line.addDepth = 2;
  ASSERT_EQ(WriteToolDataLine(&f.tap, line), 6);
  // An empty special name is written as _dummy_; without that filler the line would have five
  // fields and count as incomplete.
  EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "TAP_M10", ""),
            "1 10.000000 1.500000 -8.500000 2.000000 _dummy_");
  line.special = "MY_TAP";
  ASSERT_EQ(WriteToolDataLine(&f.tap, line), 6);
  ToolDataLine back;
  EXPECT_EQ(ReadToolDataLine(&f.tap, back), 6);
  EXPECT_EQ(back.special, "MY_TAP");
  // Names that the reader refuses are refused here too, with 0 as the result; a missing tool gives
  // -1 instead.
  for (const char* name : {"..\\x", "two words", "A234567890123456789012345678901234567890"}) {
    line.special = name;
    EXPECT_EQ(WriteToolDataLine(&f.tap, line), 0) << name;
  }
  EXPECT_EQ(WriteToolDataLine(nullptr, line), -1);
}

TEST(TapToolData, AnOldLineOfTheProgramIniMovesOver) {
  ToolDataFixture f;
  platform::IniWriteString(cpdata->IniPath, "TOOLSDATA_M1", "TAP_M10", "1 10 1.5 6.8 2 _dummy_");
  ToolDataLine line;
  // Reading is what moves the line. The text is taken over unchanged, so 10 is not rewritten as
  // 10.000000.
  EXPECT_EQ(ReadToolDataLine(&f.tap, line), 6);
  EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "TAP_M10", ""), "1 10 1.5 6.8 2 _dummy_");
  EXPECT_EQ(platform::IniReadString(cpdata->IniPath, "TOOLSDATA_M1", "TAP_M10", "gone"), "");
}

TEST(TapToolData, RecordsOfTapsAndMills) {
  ToolDataFixture f;
  // A tap without a line: defaults.
  TapToolData tap(&f.tap);
  EXPECT_TRUE(tap.valid);
  EXPECT_EQ(tap.status, 0);
  EXPECT_FALSE(tap.selected);
  EXPECT_DOUBLE_EQ(tap.threadDiameter, 8.5);
  EXPECT_DOUBLE_EQ(tap.pitch, 0);
  EXPECT_DOUBLE_EQ(tap.addDepth, 5.0);
  EXPECT_DOUBLE_EQ(tap.prehole, 0);
  // A mill takes part only with a stored line.
  TapToolData mill(&f.mill);
  EXPECT_FALSE(mill.valid);
  EXPECT_EQ(mill.status, 0);
  f.Store(f.mill, "1 -1 1 6.8 3 _dummy_");
  // The record does not follow the INI by itself: it was built before the line was stored and has
  // to be built again.
  EXPECT_TRUE(mill.Build(&f.mill));
  EXPECT_EQ(mill.status, 1);
  EXPECT_DOUBLE_EQ(mill.threadDiameter, 6) << "D1 -1 is the tool's diameter";
  EXPECT_DOUBLE_EQ(mill.prehole, 6.8);
  // Another kind of tool has no record.
  QUtensile drill;
  drill.kind = 1;
  EXPECT_FALSE(TapToolData(&drill).valid);
  EXPECT_EQ(TapToolData(&drill).status, -1);
  // The flag is rewritten only on a complete line.
  EXPECT_TRUE(SetToolDataSelected(mill, false));
  EXPECT_FALSE(mill.selected);
  EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "HOB6", "").rfind("0 ", 0), 0u);
  f.Store(f.tap, "1 10 1.5 -8.5 2");
  EXPECT_FALSE(SetToolDataSelected(tap, true));
  EXPECT_EQ(DeleteToolData(mill), 1);
  EXPECT_FALSE(TapToolData(&f.mill).valid);
}

TEST(TapToolData, ThePreholeInEffectAndTheTexts) {
  ToolDataFixture f;
  bool on = true;
  // The sign of a stored pre-hole is its switch and the magnitude its diameter, so -6.8 is 6.8
  // switched off. The flag starts as true, so the false expected next must come from the call.
  EXPECT_DOUBLE_EQ(GetPreholeDiameter(-6.8, &on), 6.8);
  EXPECT_FALSE(on);
  EXPECT_DOUBLE_EQ(GetPreholeDiameter(6.8, &on), 6.8);
  EXPECT_TRUE(on);
  EXPECT_DOUBLE_EQ(GetPreholeDiameter(kNoPrehole, &on), 0);
  EXPECT_FALSE(on);
  EXPECT_DOUBLE_EQ(GetPreholeDiameter(0.00001, &on), 0);
  f.Store(f.tap, "1 10 1.5 -6.8 2 _dummy_");
  TapToolData tap(&f.tap);
  ToolDataTexts mm, in;
  EXPECT_EQ(FormatToolData(tap, false, mm), 1);
  EXPECT_EQ(mm.prehole, "6.80");
  EXPECT_FALSE(mm.preholeEnabled);
  EXPECT_EQ(mm.pitch, "1.50");
  FormatToolData(tap, true, in);
  // 10 mm / 25.4 = 0.3937, shown with three decimals in inches where millimetres get two.
  EXPECT_EQ(in.threadDiameter, "0.394");
  TapToolData none(nullptr);
  ToolDataTexts blank;
  EXPECT_EQ(FormatToolData(none, false, blank), -1);
  EXPECT_EQ(blank.pitch, " ");
}
