// Shape files and the LAV macros written from them: golden texts written byte for byte, SHP
// texts read back into what was written, and the refused texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "platform/ui_service.h"
#include "wizard/contour_geometry.h"
#include "wizard/shape.h"

namespace {

namespace fs = std::filesystem;
using wizard::CShape;
using wizard::CShapeEntity;

// Binary mode keeps line ends as they are on disk, so the golden texts compare byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a private folder, so that file names such as "out.lav" cannot meet those of
// another test.
class ShapeFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = platform::MakePrivateFolder("shape_test"); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Positions are in thousandths: x 10000 appears as 10 in the macros, and a sweep of 180000 as 180
// degrees. On a hole, cx is its own diameter and cy the flag that it has one.
CShapeEntity Entity(int32_t kind, int32_t x, int32_t y, int32_t cx = 0, int32_t cy = 0, int32_t sweep = 0) {
  CShapeEntity e;
  e.kind = kind, e.x = x, e.y = y, e.centreX = cx, e.centreY = cy, e.sweep = sweep;
  return e;
}

// A negative number is written as a subtraction from zero, so -9 appears as "0-9". The pocket's
// half circles shrink from the given radius: 9, 7, 5, 3 for radius 9, and 6, 5, 4, 3 for radius 6.
TEST_F(ShapeFiles, PocketAndCircleMacrosAreTheGoldenTexts) {
  const std::string header = "INPUT ALPHALAV \"IDS_ANGOLO_ROTAZIONE\" 0 0 360\n";
  struct Case {
    bool pocket;
    double radius;
    // Kept apart from `text` because radius 3 returns false although its macro is complete down to
    // END.
    bool result;
    std::string text;
  } cases[] = {
      {true, 9, true,
       "MAX_DRILL 18\nINSERT 00 00\nBOUNDARY 0-9.000000 9.000000 0-9.000000 9.000000\nSTART 0 0 0\nMOVE 0 9\n"
       "ARC 0 0-9 180\nARC 0 9 180\nARC 0 0-7 180\nARC 0 7 180\nARC 0 0-5 180\nARC 0 5 180\nARC 0 0-3 180\nEND\n"},
      {true, 6, true,
       "MAX_DRILL 12\nINSERT 00 00\nBOUNDARY 0-6.000000 6.000000 0-6.000000 6.000000\nSTART 0 0 0\nMOVE 0 6\n"
       "ARC 0 0-6 180\nARC 0 6 180\nARC 0 0-5 180\nARC 0 5 180\nARC 0 0-4 180\nARC 0 4 180\nARC 0 0-3 180\nEND\n"},
      {true, 3, false,
       "MAX_DRILL 6\nINSERT 00 00\nBOUNDARY 0-3.000000 3.000000 0-3.000000 3.000000\nSTART 0 0 0\nMOVE 0 3\n"
       "ARC 0 0-3 180\nARC 0 3 180\nARC 0 0-2.5 180\nARC 0 2.5 180\nARC 0 0-2 180\nARC 0 2 180\nEND\n"},
      {false, 2.5, true,
       "MAX_DRILL 5\nINSERT 00 00\nBOUNDARY 0-2.500000 2.500000 0-2.500000 2.500000\nSTART 2.5 0 0\n"
       "ARC 0-2.5 0 180\nARC 2.5 0 180\nEND\n"},
  };
  for (const Case& c : cases) {
    // The factor ten keeps the half of 2.5 in the name: radius 2.5 becomes P25.lav, radius 3
    // becomes P30.lav.
    std::string lav = Path("P" + std::to_string(static_cast<int>(c.radius * 10)) + ".lav");
    bool r = c.pocket ? CShape::WriteSlotYMacro(lav, c.radius) : CShape::WriteSlotXMacro(lav, c.radius);
    EXPECT_EQ(r, c.result) << lav;
    // These macros take their title from the file name without its extension. The drill macro
    // below keeps the extension when the shape has no name.
    std::string title = fs::path(lav).stem().string();
    EXPECT_EQ(ReadText(lav), "NAME \"" + title + "\"\n" + header + c.text) << lav;
  }
  // A refused radius still leaves a file of zero bytes behind, so a caller must go by the return
  // value and not by whether the file exists.
  for (double bad : {0.0, -1.0}) {
    EXPECT_FALSE(CShape::WriteSlotYMacro(Path("Y.lav"), bad));
    EXPECT_FALSE(CShape::WriteSlotXMacro(Path("X.lav"), bad));
    EXPECT_TRUE(fs::exists(Path("Y.lav")) && fs::file_size(Path("Y.lav")) == 0);
    EXPECT_TRUE(fs::exists(Path("X.lav")) && fs::file_size(Path("X.lav")) == 0);
  }
  EXPECT_FALSE(CShape::WriteSlotXMacro(Path("missing/X.lav"), 3));
}

// Holes with and without their own diameter, two moves to the same point, a line and a half
// circle, without a name: the file name names the macro.
CShape DrillShape() {
  CShape s(6000);
  // The first hole has no diameter of its own and takes the tool's 6: around x = 10 its arcs run
  // between 7 and 13. The second has 4, so around x = 20 they run between 18 and 22.
  s.entities = {Entity(wizard::kShapeHole, 10000, 5000), Entity(wizard::kShapeHole, 20000, -5000, 4000, 1),
                Entity(wizard::kShapeMove, 30000, 0), Entity(wizard::kShapeMove, 30000, 0),
                Entity(wizard::kShapeLine, 40000, 0), Entity(wizard::kShapeArc, 40000, 10000, 40000, 5000, 180000)};
  return s;
}

TEST_F(ShapeFiles, DrillMacroIsTheGoldenText) {
  CShape s = DrillShape();
  wizard::ComputeGeometry(s);
  std::string lav = Path("DRILLS.LAV");
  ASSERT_TRUE(CShape::WriteDrillMacro(s, s, lav));
  // The repeated move gives one MOVE line. The upper x bound of 48 is the arc's bulge, centre 40
  // plus radius 5, plus the tool radius 3. The lower y bound of -7 is the second hole's centre at
  // -5 less its radius 2.
  EXPECT_EQ(ReadText(lav),
            "NAME \"DRILLS.LAV\"\n"
            "INPUT ALPHALAV \"IDS_ANGOLO_ROTAZIONE\" 0 0 360\n"
            "MAX_DRILL 6\n"
            "INSERT 00 00\n"
            "DRILL\n"
            "BOUNDARY 0-3.000000 48.000000 0-7.000000 13.000000\n"
            "START 0 0 0\n"
            "MOVE 7 5\nARC 13 5 180\nARC 7 5 180\nMOVE 10 5\n"
            "MOVE 18 0-5\nARC 22 0-5 180\nARC 18 0-5 180\nMOVE 20 0-5\n"
            "MOVE 30 0\n"
            "LINE 40 0\n"
            "ARC 40 10 180\n"
            "END\n");

  s.name = "SHAPE7";
  s.diameterExact = 1;
  s.side = 1;
  // The insert point is subtracted from BOUNDARY only: x from -7 to -1 becomes -4.5 to 1.5, and y
  // from -5 to 6 becomes -6 to 5. START and LINE keep the shape's own coordinates. INSERT puts a 0
  // before both numbers whatever their sign, hence "01" for 1.
  s.insertX = -2500, s.insertY = 1000;
  s.startX = -1000, s.startY = -2000;
  s.entities = {Entity(wizard::kShapeLine, -1000, 3000)};
  // The entities, side and start have changed, so the geometry is computed again before the macro
  // is written.
  wizard::ComputeGeometry(s);
  ASSERT_TRUE(CShape::WriteDrillMacro(s, s, lav));
  // The tool centre runs at x = -4 (left of the upward line), its edge from -7 to -1.
  EXPECT_EQ(ReadText(lav),
            "NAME \"SHAPE7\"\n"
            "INPUT ALPHALAV \"IDS_ANGOLO_ROTAZIONE\" 0 0 360\n"
            "DIAM_DRILL 6\n"
            "INSERT 0-2.5 01\n"
            "BOUNDARY 0-4.500000 1.500000 0-6.000000 5.000000\n"
            "START 0-1 0-2 0\n"
            "LINE 0-1 3\n"
            "END\n");
  EXPECT_FALSE(CShape::WriteDrillMacro(s, s, Path("missing/X.lav")));
}

TEST_F(ShapeFiles, ShpTextIsWrittenAndReadBackExactly) {
  CShape s(8000);
  s.name = "S_0001";
  s.diameterExact = 1;
  s.side = -1;
  s.startX = -100, s.startY = 2500;
  s.minNegativeArcDiameter = 6000, s.minPositiveArcDiameter = 12000;
  s.insertX = 10, s.insertY = -20;
  // The flag idHex selects the 0x form, in small letters. Entity 1 leaves it unset and its id 42
  // stays decimal; reading sets the flag again from the text.
  s.idHex = 1, s.shapeId = 0xBEEF;
  s.entities = {Entity(wizard::kShapeLine, 5000, 2500), Entity(wizard::kShapeArc, 5000, 8500, 5000, 5500, -180000),
                Entity(wizard::kShapeHole, 1000, 1000, 3000, 1)};
  s.entities[0].sourceId = 0x1F, s.entities[0].idHex = 1;
  s.entities[1].sourceId = 42, s.entities[1].sourceData1 = -7, s.entities[1].sourceData2 = 9;
  // The tangent is written times 1000 with six significant digits, 12345.7 here, so the text could
  // not give this value back exactly.
  s.entities[0].tangent = 12.3456789;
  s.entities[1].generated = 1;
  std::ostringstream out;
  wizard::WriteShapeEntity(out, s);
  const std::string text =
      "3 8000 1 -1 -100 2500 6000 12000\n"
      " 5000 2500 2 0 0 0 0x1f 0 0 12345.7 0\n"
      " 5000 8500 3 5000 5500 -180000 42 -7 9 0 1\n"
      " 1000 1000 0 3000 1 0 0 0 0 0 0\n"
      " S_0001 10 -20\n"
      "0xbeef\n";
  EXPECT_EQ(out.str(), text);

  // Built with another diameter than the text's 8000, so a header value that was not read would
  // show in the comparison.
  CShape back(5000);
  std::istringstream in(text);
  ASSERT_TRUE(wizard::ReadShapeEntity(in, back));
  EXPECT_EQ(back.entities[0].tangent, 0);  // computed again by the geometry
  std::ostringstream again;
  // The reader leaves the tangent at zero, so it is cleared here too before both shapes are
  // compared through their written texts.
  s.entities[0].tangent = 0;
  wizard::WriteShapeEntity(again, back);
  std::ostringstream expected;
  wizard::WriteShapeEntity(expected, s);
  EXPECT_EQ(again.str(), expected.str());
  EXPECT_EQ(back.idHex, 1);
  EXPECT_EQ(back.entities[0].idHex, 1);
  EXPECT_EQ(back.entities[1].idHex, 0);
}

// An empty name must come back empty and not as the insert coordinate that follows it. The id 77
// shows that the later values did not slip by one place.
TEST_F(ShapeFiles, ShapeWithoutNameSurvivesTheRoundTrip) {
  CShape s = DrillShape();
  s.shapeId = 77;
  std::ostringstream out;
  wizard::WriteShapeEntity(out, s);
  CShape back(5000);
  std::istringstream in(out.str());
  ASSERT_TRUE(wizard::ReadShapeEntity(in, back));
  EXPECT_EQ(back.name, "");
  EXPECT_EQ(back.shapeId, 77u);
  std::ostringstream again;
  wizard::WriteShapeEntity(again, back);
  EXPECT_EQ(again.str(), out.str());
}

TEST_F(ShapeFiles, BrokenShpTextsAreRefusedWithTheirMessage) {
  const char* broken[] = {
      "",
      "2 8000 0 0 0 0 0 0\n 1 2 2 0 0 0 0 0 0 0 0\n",        // one entity short
      "1 8000 0 0 0 0 0 0\n 1 2 2 0 0 0 0 0 0",               // ends inside the skipped field
      "1 8000 0 0 0 0 0 0\n 1 2 x 0 0 0 0 0 0 0 0\n N 0 0\n0\n",  // a word for a number
      "1 8000 0 0 0 0 0 0\n 1 2 2 0 0 0 0 0 0 0 0\n N 0 0\n",     // no shape id
  };
  for (const char* text : broken) {
    auto ui = std::make_unique<platform::ScriptedUi>();
    // Taken before the move: ScopedUi then owns the object, and this pointer serves only while
    // `scoped` lives.
    auto* seen = ui.get();
    platform::ScopedUi scoped(std::move(ui));
    CShape s(5000);
    std::istringstream in(text);
    EXPECT_FALSE(wizard::ReadShapeEntity(in, s)) << text;
    // Exactly one box is expected, so a reader that reports the same failure at two levels would
    // fail here.
    ASSERT_EQ(seen->Boxes().size(), 1u) << text;
    EXPECT_EQ(seen->Boxes()[0].text, "SHPRead problem!");
  }
}

// The result is 1 for a written macro, 0 for a file that is not there and -1 for a shape without
// entities.
TEST_F(ShapeFiles, ShpFilesCompileToTheirMacros) {
  auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the compiler.
    std::ofstream(Path(name)) << text;
    return Path(name);
  };
  std::string lav = Path("out.lav");
  EXPECT_EQ(wizard::CompileShapeToLav(Path("none.shp"), lav, false), 0);
  EXPECT_EQ(wizard::CompileShapeToLav(write("p.shp", "1 9 0 0 0 0 0 0\n 0 0 100 0 0 0 0 0 0 0 0\n N 0 0\n0\n"), lav,
                                      false),
            1);
  EXPECT_NE(ReadText(lav).find("ARC 0 0-3 180\nEND\n"), std::string::npos);
  // With kinds 100 and 101 the header's diameter is in whole units, not thousandths: 10 gives
  // radius 5 and therefore START 5.
  EXPECT_EQ(wizard::CompileShapeToLav(write("c.shp", "1 10 0 0 0 0 0 0\n 0 0 101 0 0 0 0 0 0 0 0\n N 0 0\n0\n"), lav,
                                      false),
            1);
  EXPECT_NE(ReadText(lav).find("START 5 0 0\n"), std::string::npos);
  EXPECT_EQ(wizard::CompileShapeToLav(write("e.shp", "0 9 0 0 0 0 0 0\n N 0 0\n0\n"), lav, false), -1);
  std::string line = write("l.shp", "1 6000 0 0 0 0 0 0\n 10000 0 2 0 0 0 0 0 0 0 0\n LINE 0 0\n0\n");
  EXPECT_EQ(wizard::CompileShapeToLav(line, lav, false), 1);
  EXPECT_NE(ReadText(lav).find("DRILL\nBOUNDARY 0-3.000000 13.000000 0-3.000000 3.000000\nSTART 0 0 0\nLINE 10 0\n"),
            std::string::npos);
  // The last argument chooses the outline instead of the tool's path. With diameter 6000 the sides
  // lie 3 above and 3 below the line.
  EXPECT_EQ(wizard::CompileShapeToLav(line, lav, true), 1);
  // The slot outline of the line: its upper side, the round end, the lower side, the round start.
  EXPECT_NE(ReadText(lav).find("START 0 3 0\nLINE 10 3\nARC 10 0-3 0-180\nLINE 0 0-3\nARC 0 3 0-180\nEND\n"),
            std::string::npos);
}

TEST(ShapeRounding, HalvesGoTowardsZero) {
  struct {
    double v;
    long r;
  } cases[] = {{2.5, 2}, {-2.5, -2}, {2.6, 3}, {-2.6, -3}, {2.4, 2}, {0.5, 0}, {-0.5, 0}, {0, 0}, {7, 7}};
  for (auto c : cases) EXPECT_EQ(wizard::RoundHalfTowardZero(c.v), c.r) << c.v;
}

}  // namespace
