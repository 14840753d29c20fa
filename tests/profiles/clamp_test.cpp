// Clamps from BlockDB files: boxes, colours, solids, section triangles, collision with a bar,
// and the presentation rules.
#include <gmock/gmock.h>

#include "libs/mimpact/mimpact.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "profile_fixture.h"
#include "profiles/blockdb.h"
#include "profiles/qmorsa.h"
#include "profiles/qprofile.h"

using namespace profiles_test;

namespace {

const std::string kClampFile = std::string(TORNIX_SAMPLES) + "/profiles/Clamps/default.xml";
const std::string kBlockFile = std::string(TORNIX_SAMPLES) + "/profiles/Blocks/default.xml";

// Adds nothing to RuntimeFixture; it only gives these tests a suite name of their own.
class ClampTest : public RuntimeFixture {};

TEST_F(ClampTest, SampleClampHasTheExpectedBoxes) {
  QBar bar(nullptr);
  QMorsa clamp(&bar, kClampFile, kBlockFile, 250000.7, 60, 0);
  // Positions count thousandths of a millimetre, and the fraction is dropped: 250000.7 becomes
  // 250000, not 250001.
  EXPECT_EQ(clamp.position, 250000);
  EXPECT_EQ(clamp.GetType(), 283);
  EXPECT_STREQ(clamp.GetClassName(), "QClamp");
  // Two opposite corners and a colour packed one byte per component: 200 + 256 * 50 + 65536 * 50
  // holds 200, 50 and 50 from the lowest byte up.
  struct Box {
    double x1, y1, z1, x2, y2, z2;
    uint32_t colour;
  };
  // Body from the block file first, then the fixed jaw and the jaw that follows the profile.
  const Box expected[] = {
      {-40, -20, -80, 40, 140, -20, 128 + 256 * 128 + 65536 * 128},
      {-30, -16, -20, 30, -1, 40, 200 + 256 * 50 + 65536 * 50},
      {-30, 61, -20, 30, 76, 40, 50 + 256 * 50 + 65536 * 200},
  };
  ASSERT_EQ(clamp.blockDefinition.boxes.size(), 3u);
  // Each box has one solid, and boxes, boxShapes and boxColours share the same index.
  ASSERT_EQ(clamp.boxShapes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& b = clamp.blockDefinition.boxes[i];
    EXPECT_EQ(b.x1, expected[i].x1);
    EXPECT_EQ(b.y1, expected[i].y1);
    EXPECT_EQ(b.z1, expected[i].z1);
    EXPECT_EQ(b.x2, expected[i].x2);
    EXPECT_EQ(b.y2, expected[i].y2);
    EXPECT_EQ(b.z2, expected[i].z2);
    EXPECT_EQ(clamp.boxColours[i], expected[i].colour);
    // The solid has Y negated.
    double x0, y0, z0, x1, y1, z1;
    profiles_test::Box(clamp.boxShapes[i]).Get(x0, y0, z0, x1, y1, z1);
    // Negating Y also swaps the bounds, so the solid's lower y comes from y2: the body's -20 to
    // 140 becomes -140 to 20.
    EXPECT_NEAR(y0, -expected[i].y2, 1e-6);
    EXPECT_NEAR(y1, -expected[i].y1, 1e-6);
    EXPECT_TRUE(clamp.OwnsShape(clamp.boxShapes[i]));
  }
  // The extent is that of the widest box, the body, and is relative to the clamp: its position is
  // not added.
  EXPECT_EQ(clamp.minX, -40);
  EXPECT_EQ(clamp.maxX, 40);
  // Each box gives two triangles, so the second box starts at index 2.
  ASSERT_EQ(clamp.sectionTriangles.size(), 6u);
  const auto& t = clamp.sectionTriangles[2];  // fixed jaw, first triangle: (0, z1, y1) (0, z2, y1) (0, z2, y2)
  // In a vertex, index 1 holds z and index 2 holds y. Here y keeps its sign, unlike in the solids.
  EXPECT_EQ(t.v[0][1], -20);
  EXPECT_EQ(t.v[0][2], -16);
  EXPECT_EQ(t.v[1][1], 40);
  EXPECT_EQ(t.v[2][2], -1);
  EXPECT_NE(clamp.collision, nullptr);
  EXPECT_FALSE(clamp.buildFailed);
}

// The tube (60 wide, 40 high) through a clamp at X = 250 mm, its jaws set for `jawOpening`.
bool BarCollides(double jawOpening, double barX) {
  QBar bar(nullptr);
  bar.length = 1000;
  // Must be set before BuildExtrusion. The tube gets the identity transform below, so this offset
  // is the only way barX can affect the result.
  bar.shapeOffset[0] = barX;
  profiles::QProfile tube(&bar, SampleDxf("TUBES", "RT6040").c_str(), false);
  tube.BuildExtrusion();
  QMorsa clamp(&bar, kClampFile, kBlockFile, 250000, jawOpening, 0);
  // A missing model looks like no collision here; the test's first case expects true and would
  // reveal it.
  if (!tube.collisionModel || !clamp.collision) return false;
  // The translation sits in elements 12 to 14, and dividing by 1000 turns the position into
  // millimetres: 250000 gives 250.
  float place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, clamp.position / 1000.0f, 0, 0, 1};
  clamp.collision->SetTransform(place);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  tube.collisionModel->SetTransform(identity);
  return clamp.collision->Collides(tube.collisionModel);
}

TEST_F(ClampTest, ClampCollidesWithABarPlacedThroughIt) {
  // The sample test shows the moving jaw at y 61 to 76 for an opening of 60. An opening of 40 puts
  // it at 41 to 56, inside the 60 wide tube, while 62 starts it at 63.
  EXPECT_TRUE(BarCollides(40, 0));    // jaws set for a narrower profile
  EXPECT_FALSE(BarCollides(62, 0));   // open jaws: the bar passes
  // This bar runs from 2000 to 3000 mm, while the clamp ends at 250 + 40 = 290.
  EXPECT_FALSE(BarCollides(40, 2000)); // the bar lies beyond the clamp
}

class BlockFiles : public RuntimeFixture {
 protected:
  // Puts the XML declaration before the body and returns the full path of the written file.
  std::string Xml(const std::string& name, const std::string& body) {
    return WriteFile(name, "<?xml version=\"1.0\"?>\n" + body);
  }
};

TEST_F(BlockFiles, ReadingRules) {
  // This file is wrong on purpose in three ways: NumBlocks exceeds the two blocks present, two
  // colours lie outside 0 to 255, and one OrigX is not a number.
  std::string blocks = Xml("b.xml", R"(<BlockDB><NumStructs>1</NumStructs><OffsetY>5</OffsetY><OffsetZ>2</OffsetZ>
    <Struttura><Nome>Base</Nome><ColorR>300</ColorR><ColorG>-5</ColorG><OffYDepend>1</OffYDepend>
    <NumBlocks>3</NumBlocks>
      <Blocco><OrigX>1</OrigX><OrigY>2</OrigY><OrigZ>3</OrigZ><DimX>4</DimX><DimY>5</DimY><DimZ>6</DimZ></Blocco>
      <Blocco><OrigX>x</OrigX></Blocco>
    </Struttura></BlockDB>)");
  std::string clamps = Xml("c.xml", R"(<BlockDB><NumStructs>2</NumStructs><OffsetY>100</OffsetY>
    <Struttura><OffYDepend>1</OffYDepend><Blocco><OrigY>1</OrigY></Blocco></Struttura>
    <Struttura><Blocco><OrigY>1</OrigY></Blocco></Struttura></BlockDB>)");
  profiles::ClampBlockDefinition def;
  // The 50 is the Yd of the notes below; it moves only the structures marked with OffYDepend.
  profiles::ReadBlockDB(def, clamps, blocks, 50, 0);
  ASSERT_EQ(def.blockStructs.structs.size(), 1u);
  const auto& s = def.blockStructs.structs[0];
  // 300 and -5 are limited to 255 and 0, and the missing ColorB counts as 255.
  EXPECT_EQ(s.colorR, 255);
  EXPECT_EQ(s.colorG, 0);
  EXPECT_EQ(s.colorB, 255);
  // Three boxes come from the block file and one from each clamp structure, although those give no
  // NumBlocks.
  ASSERT_EQ(def.boxes.size(), 5u);
  // Y-dependent block structure: OrigY + Yd - OY; Z: OrigZ - OZ.
  EXPECT_EQ(def.boxes[0].y1, 2 + 50 - 5);
  EXPECT_EQ(def.boxes[0].z1, 3 - 2);
  EXPECT_EQ(def.boxes[0].z2, 3 - 2 + 6);
  // Unparsable text counts as 0; the missing third block is the default 10 x 10 x 10 box.
  EXPECT_EQ(def.boxes[1].x1, 0);
  EXPECT_EQ(def.boxes[2].x2 - def.boxes[2].x1, 10);
  EXPECT_EQ(def.boxes[2].y1, 0 + 50 - 5);
  // Clamp structures: dependent at OrigY + Yd, independent shifted by the block file's OY only.
  EXPECT_EQ(def.boxes[3].y1, 1 + 50);
  EXPECT_EQ(def.boxes[4].y1, 1 - 5);
  // A structure without a Nome gets this default name.
  EXPECT_EQ(def.clampStructs.structs[0].name, "nuova");
}

TEST_F(BlockFiles, BrokenFilesGiveAnEmptyClampWithoutAnUnfinishedModel) {
  auto ui = std::make_unique<platform::ScriptedUi>();
  // The raw pointer is kept because ownership moves into ScopedUi, and the recorded boxes are
  // still needed below.
  auto* shown = ui.get();
  platform::ScopedUi scoped(std::move(ui));
  QBar bar(nullptr);
  {
    // Two missing files give no boxes, no collision model and no message.
    QMorsa none(&bar, (work / "missing1.xml").string(), (work / "missing2.xml").string(), 0, 0, 0);
    EXPECT_TRUE(none.boxShapes.empty());
    EXPECT_EQ(none.minX, 0);
    EXPECT_EQ(none.maxX, 0);
    EXPECT_EQ(none.collision, nullptr);
    EXPECT_TRUE(shown->Boxes().empty());
  }
  std::string wrongRoot = Xml("w.xml", "<Blocks><NumStructs>1</NumStructs></Blocks>");
  std::string notXml = WriteFile("n.xml", "<BlockDB><NumStructs>1</Num");
  // A count of a billion has to end in a failed build, not in an attempt to hold that many
  // structures.
  std::string tooMany = Xml("t.xml", "<BlockDB><NumStructs>1000000000</NumStructs><Struttura/></BlockDB>");
  std::string flat = Xml("f.xml", R"(<BlockDB><NumStructs>1</NumStructs><Struttura><Blocco><DimX>0</DimX></Blocco></Struttura></BlockDB>)");
  for (const std::string& f : {wrongRoot, notXml}) {
    QMorsa c(&bar, f, f, 0, 0, 0);
    EXPECT_TRUE(c.boxShapes.empty());
    EXPECT_FALSE(c.buildFailed);
  }
  QMorsa many(&bar, tooMany, kBlockFile, 0, 0, 0);
  EXPECT_TRUE(many.buildFailed);
  // Not even the body is built, although the block file is good, so this failure comes before the
  // first solid.
  EXPECT_TRUE(many.boxShapes.empty());
  EXPECT_EQ(many.collision, nullptr);
  QMorsa zero(&bar, flat, kBlockFile, 0, 0, 0);
  EXPECT_TRUE(zero.buildFailed);
  EXPECT_EQ(zero.boxShapes.size(), 1u);  // the body built before the flat box
  ASSERT_NE(zero.collision, nullptr);     // finalised over what was built
  EXPECT_NO_THROW(zero.collision->Collides(zero.collision));
  // One message for each of the two failed builds, many and zero; the wrong root and the broken
  // XML add none.
  ASSERT_EQ(shown->Boxes().size(), 2u);
  EXPECT_EQ(shown->Boxes()[0].text, "Morsa XML non costruita");
}

// Records what the clamp asks of its view: call counts, the latest colours and every position in
// order, so the rules can be checked without a display.
class FakePresenter : public profiles::ClampPresenter {
 public:
  void Rebuild(const std::vector<TopoDS_Shape>& b, const std::vector<std::array<double, 3>>& c) override {
    ++rebuilds;
    boxes = b.size();
    colours = c;
  }
  void Recolour(const std::vector<std::array<double, 3>>& c) override { colours = c; }
  void MoveTo(double x) override { moves.push_back(x); }
  void Remove() override { ++removes; }
  void ActivateSelection() override {}
  void Redraw(int) override { ++redraws; }
  int rebuilds = 0, removes = 0, redraws = 0;
  size_t boxes = 0;
  std::vector<std::array<double, 3>> colours;
  std::vector<double> moves;
};

TEST_F(ClampTest, PresentationRules) {
  QBar bar(nullptr);
  QMorsa clamp(&bar, kClampFile, kBlockFile, 100000, 60, 0);
  FakePresenter view;
  clamp.UpdatePresentation(view, profiles::kClampKeepPosition, profiles::kClampHighlighted);
  EXPECT_EQ(view.boxes, 3u);
  EXPECT_EQ(view.colours[0], (std::array<double, 3>{1, 0, 0}));  // rebuilt highlighted: red
  // The view gets millimetres, so position 100000 arrives as 100.
  EXPECT_EQ(view.moves.back(), 100);
  clamp.UpdatePresentation(view, 0, profiles::kClampUpdateOnly | profiles::kClampHighlighted);
  EXPECT_EQ(view.colours[0], (std::array<double, 3>{1, 1, 0}));  // existing ones: yellow
  clamp.UpdatePresentation(view, 0, profiles::kClampUpdateOnly);
  // Without the highlight flag the box's own colour returns, each byte divided by 255.
  EXPECT_NEAR(view.colours[0][0], 128 / 255.0, 1e-12);

  // A drag of 0.1 mm or less leaves the clamp where it is.
  size_t moves = view.moves.size();
  // The distance is 100100 - 100000 = 100, exactly the limit, so no move is sent. The next target
  // is one unit further and is accepted.
  clamp.UpdatePresentation(view, 100100, profiles::kClampUpdateOnly | profiles::kClampMove);
  EXPECT_EQ(view.moves.size(), moves);
  clamp.UpdatePresentation(view, 100101, profiles::kClampUpdateOnly | profiles::kClampMove);
  EXPECT_EQ(clamp.position, 100101);
  // A target this far below zero is refused, and the clamp keeps its last position.
  clamp.UpdatePresentation(view, -3000000, profiles::kClampUpdateOnly | profiles::kClampMove);
  EXPECT_EQ(clamp.position, 100101);

  view.moves.clear();
  clamp.AnimateMove(view, 200101);
  // The way from 100101 to 200101 is shown in 11 moves with a redraw for each. The first lies 1 mm
  // on, at 101.101, and the last is the target itself.
  EXPECT_EQ(view.redraws, 11);
  ASSERT_EQ(view.moves.size(), 11u);
  EXPECT_NEAR(view.moves[0], 101.101, 1e-9);
  EXPECT_NEAR(view.moves[10], 200.101, 1e-9);
  EXPECT_EQ(clamp.position, 200101);
}

}  // namespace
