// The shape driver binding: the program's own driver turns a streamed contour into its shape
// file and LAV macro; an outside library answers instead when it is there; without any driver
// every call fails as the callers expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "wizard/shape.h"
#include "wizard/shape_driver.h"

namespace {

namespace fs = std::filesystem;
using wizard::CUISagomix;

class ShapeDriver : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = platform::MakePrivateFolder("shape_driver_test"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> logged;
void Collect(const std::string& line) { logged.push_back(line); }

TEST_F(ShapeDriver, BuiltInDriverWritesTheShapeAndItsMacro) {
  logged.clear();
  wizard::SetShapeDriverLog(Collect);
  const std::string shp = (dir_ / "shp").string(), special = (dir_ / "special").string();
  for (int round = 1; round <= 2; ++round) {
    CUISagomix driver;
    ASSERT_FALSE(driver.Outside());
    ASSERT_TRUE(driver.Init(shp, -1, 10.0));
    driver.Api().LavPaths(nullptr, special.c_str(), "|");
    std::string name;
    ASSERT_EQ(driver.SeqBegin("SK_", name), 0);
    EXPECT_EQ(name, round == 1 ? "SK_0001" : "SK_0002");
    driver.ShpNotes(name);
    EXPECT_TRUE(driver.RefPoint(0, 0));
    EXPECT_TRUE(driver.IniPoint(0, 0));
    driver.SeqLine(100, 0);
    driver.SeqArc(100, 20, 100, 10, 1);
    driver.SeqLine(0, 20);
    driver.SeqLine(0, 0);
    EXPECT_EQ(driver.SeqEnd(), 1);
  }
  wizard::SetShapeDriverLog(nullptr);
  // The contour as streamed, with its tangents and the arc of diameter 20 in the header.
  EXPECT_EQ(ReadText(dir_ / "shp" / "SK_0001.shp"),
            "4 10000 0 -1 0 0 0 20000\n"
            " 100000 0 2 0 0 0 0 0 0 0 0\n"
            " 100000 20000 3 100000 10000 180000 0 0 0 0 0\n"
            " 0 20000 2 0 0 0 0 0 0 180000 0\n"
            " 0 0 2 0 0 0 0 0 0 270000 0\n"
            " SK_0001 0 0\n"
            "0\n");
  std::string lav = ReadText(dir_ / "special" / "sk_0002.lav");
  EXPECT_NE(lav.find("NAME \"SK_0002\"\nINPUT ALPHALAV"), std::string::npos) << lav;
  EXPECT_NE(lav.find("START 0 0 0\nLINE 100 0\nARC 100 20 180\nLINE 0 20\nLINE 0 0\nEND\n"), std::string::npos) << lav;
  // The tool runs outside the contour: its edge reaches 10 beyond it.
  EXPECT_NE(lav.find("BOUNDARY 0-10.000000 120.000000 0-10.000000 30.000000\n"), std::string::npos) << lav;
  ASSERT_EQ(logged.size(), 2u);  // each distinct text once
  EXPECT_EQ(logged[0], "Sagomix load OK: location=[0] -> [built-in]");
  EXPECT_EQ(logged[1].rfind("Sagomix init OK. Level[4]  Shape[", 0), 0u) << logged[1];
}

TEST_F(ShapeDriver, BuiltInDriverRefusesWhatItCannotWrite) {
  CUISagomix driver;
  std::string name;
  EXPECT_FALSE(driver.Init("", -1, 10.0));  // no shape folder
  EXPECT_EQ(driver.SeqBegin("SK_", name), SHAPE_DRIVER_MISSING);
  EXPECT_LT(driver.SeqEnd(), 1);
  ASSERT_TRUE(driver.Init((dir_ / "shp").string(), -1, 10.0));
  ASSERT_EQ(driver.SeqBegin("../../x y", name), 0);
  EXPECT_EQ(name, "xy0001");  // a name is one word, never a path
  EXPECT_LT(driver.SeqEnd(), 1);  // nothing streamed
  EXPECT_FALSE(fs::exists(dir_ / "shp" / "xy0001.shp"));
}

TEST_F(ShapeDriver, OutsideLibraryAnswersInstead) {
  const std::string log = (dir_ / "calls.txt").string();
  setenv("TORNIX_FAKE_DRIVER_LOG", log.c_str(), 1);
  CUISagomix driver(FAKE_DRIVER_PATH, true);
  ASSERT_TRUE(driver.Outside());
  EXPECT_NE(driver.LoadText().find("location=[1]"), std::string::npos);
  ASSERT_TRUE(driver.Init((dir_ / "shp").string(), -1, 10.0));
  std::string name;
  EXPECT_EQ(driver.SeqBegin("SK_", name), 0);
  EXPECT_EQ(name, "OUTSIDE1");
  EXPECT_TRUE(driver.RefPoint(0, 0) == false);  // not offered by this library
  driver.SeqLine(1, 2);
  EXPECT_EQ(driver.SeqArc(1, 2, 0, 0, 1), SHAPE_DRIVER_MISSING);
  EXPECT_EQ(driver.SeqEnd(), 7);
  unsetenv("TORNIX_FAKE_DRIVER_LOG");
  EXPECT_EQ(ReadText(log), "reset\npath\n|\ndiam\nside\nbegin\nline\nend\n");
}

TEST_F(ShapeDriver, NoDriverFailsEveryCall) {
  CUISagomix driver((dir_ / "libNone.so").string(), false);
  EXPECT_FALSE(driver.Outside());
  EXPECT_EQ(driver.LoadText(), "Sagomix load FAIL: location=[255] -> []");
  std::string name;
  EXPECT_FALSE(driver.Init((dir_ / "shp").string(), -1, 10.0));
  EXPECT_EQ(driver.SeqBegin("SK_", name), SHAPE_DRIVER_MISSING);
  EXPECT_FALSE(driver.IniPoint(0, 0));
  EXPECT_EQ(driver.SeqLine(1, 1), SHAPE_DRIVER_MISSING);
  EXPECT_EQ(driver.SeqEnd(), SHAPE_DRIVER_MISSING);
}

}  // namespace
