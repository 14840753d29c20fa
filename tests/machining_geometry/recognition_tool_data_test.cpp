/*
 * Checks the data kept for a tool in recognition: its diameter text in either unit, and a tick
 * stored in ini files under the machine's section and the tool's name. Each test works through the
 * global cpdata, which the fixture points at its own runtime data with two ini files in a
 * temporary directory, and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "ldt/qutensile.h"
#include "model/geometry/recognition_tool_data.h"

namespace {

namespace fs = std::filesystem;

class RecognitionToolDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("tornix_rtd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    data.RecognitionIniPath = (dir / "Recognition.ini").string();
    data.MachineRecognitionIniPath = (dir / "Recognition_M1.ini").string();
    data.MachineName = "M1";
    previous = cpdata;
    cpdata = &data;
    blade.name = "SAW300";
    blade.kind = 3;
    blade.AddSection(12, 5, QUtensile::kCutting);
  }
  void TearDown() override {
    cpdata = previous;
    fs::remove_all(dir);
  }
  fs::path dir;
  CTornixRuntimeData data{"/tmp/", "/tmp/none.ini"};
  CTornixRuntimeData* previous = nullptr;
  QUtensile blade;
};

TEST_F(RecognitionToolDataTest, DiameterTextAndKind) {
  QUtensile mill;
  mill.kind = 0;
  RecognitionToolData none(&mill);
  EXPECT_EQ(none.status, -1);
  std::string text;
  EXPECT_EQ(none.GetDiameterText(text), -1);
  EXPECT_EQ(text, " ");
  RecognitionToolData row(&blade);
  EXPECT_EQ(row.status, 1);
  EXPECT_EQ(row.valid, 1);
  row.GetDiameterText(text);
  EXPECT_EQ(text, "12.00");
  // Units 1 gives inches with three decimals: 12 / 25.4 = 0.472. The row reads the setting at each
  // call, so it need not be made anew.
  data.Units = 1;
  row.GetDiameterText(text);
  EXPECT_EQ(text, "0.472");
}

TEST_F(RecognitionToolDataTest, TicksAreStoredMovedAndCleared) {
  RecognitionToolData row(&blade);
  EXPECT_EQ(row.selected, 0);
  EXPECT_EQ(row.SetTick(), 1);
  EXPECT_EQ(ReadIniString(data.RecognitionIniPath, "TOOLSDATA_M1", "SAW300"), "1");
  int tick = -1;
  EXPECT_EQ(row.ReadTick(nullptr, &tick), 1);
  EXPECT_EQ(tick, 1);
  EXPECT_EQ(row.ClearTick(), 1);
  EXPECT_EQ(row.ReadTick(nullptr, &tick), 0);
  EXPECT_EQ(tick, 0);

  // A tick of the second file moves into Recognition.ini.
  WriteIniString(data.MachineRecognitionIniPath, "TOOLSDATA_M1", "SAW300", "1");
  EXPECT_TRUE(row.Set(&blade));
  EXPECT_EQ(row.selected, 1);
  EXPECT_EQ(ReadIniString(data.RecognitionIniPath, "TOOLSDATA_M1", "SAW300"), "1");
  // Moving the tick blanks the value in the second file but leaves the key there.
  EXPECT_TRUE(IniKeyExists(data.MachineRecognitionIniPath, "TOOLSDATA_M1", "SAW300"));
  EXPECT_EQ(ReadIniString(data.MachineRecognitionIniPath, "TOOLSDATA_M1", "SAW300"), "");

  // The return value counts the numbers read: "0" is one number without a tick, "x" is none, and "
  // 7 " shows that blanks are ignored and a value other than 0 or 1 can count as ticked.
  for (const auto& [value, count, expected] : {std::tuple{"0", 1, 0}, {"x", 0, 0}, {" 7 ", 1, 1}}) {
    WriteIniString(data.RecognitionIniPath, "TOOLSDATA_M1", "SAW300", value);
    EXPECT_EQ(row.ReadTick(nullptr, &tick), count) << value;
    EXPECT_EQ(tick, expected) << value;
  }
  RecognitionToolData empty(nullptr);
  EXPECT_EQ(empty.SetTick(), -1);
  EXPECT_EQ(empty.ReadTick(nullptr, &tick), -1);
}

}  // namespace
