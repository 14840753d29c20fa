// A piece's holes built into its machined solid by the machining geometry, written as STEP, read
// back and recognised: the same holes come back.
#include <gtest/gtest.h>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>

#include <cmath>

#include "model/geometry/machining_solid.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition_fixture.h"

namespace {

// The values compared before and after the trip. Depth is kept positive here, although the cut
// stores its end as a negative offset.
struct HoleOf {
  double alpha, x, h, w, d, depth;
};

// Takes the diameter from the first macro parameter, the same slot the test fills for F01, and
// flips the sign of the end offset.
HoleOf Describe(const QCut& c) {
  return {c.alpha, c.position.start.offset, c.offsetH.offset, c.offsetW.offset, (*c.Lav.params)[0].value,
          -c.depthRepeat.endV.offset};
}

TEST(RoundTrip, HolesComeBackFromTheStepModelOfTheMachinedPiece) {
  RecognitionFixture fx("round_trip");
  // Drillings of the F01 macro on the four long faces of the 60 x 80 bar.
  const HoleOf holes[] = {
      {90, 150, 80, 30, 8, 12}, {180, 400, 40, 0, 10, 15}, {270, 650, 0, 20, 6, 9}, {0, 800, 25, 60, 8, 10}};
  std::vector<std::unique_ptr<QCut>> cuts;
  // Sized once before the loop because the addresses of its elements are collected below; growing
  // it later would leave those pointers dangling.
  std::vector<MachiningShapes> shapes(std::size(holes));
  std::vector<const MachiningShapes*> all;
  MachiningBuildOptions filled;
  filled.filled = 1;
  for (size_t i = 0; i < std::size(holes); ++i) {
    const HoleOf& h = holes[i];
    auto c = std::make_unique<QCut>(fx.bar.get(), ldt_test::SamplesDir() + "/lav/F01.LAV");
    (*c->Lav.params)[0].value = h.d;
    c->position.mode = 0;
    // Each entry point lies on the face being drilled: side 180 has W 0, side 0 has W 60, side 90
    // has H 80 and side 270 has H 0. The depths stay below the size of the bar, so all four are
    // blind holes.
    c->position.start.offset = h.x;
    c->offsetH.offset = h.h;
    c->offsetW.offset = h.w;
    c->sectionRepeat.mode = 0;
    c->depthRepeat.mode = 2;
    c->depthRepeat.start.offset = 0;
    c->depthRepeat.endV.offset = -h.depth;
    c->depthRepeat.countV.offset = 2;
    c->alpha = h.alpha;
    // The order matters from here on: directions follow the side angle, the macro is evaluated
    // with the diameter set above, and the solid is built from the evaluated cut.
    c->UpdateAxisDirections(true);
    ASSERT_EQ(c->EvaluateLav(0), 1);
    ASSERT_EQ(CompileOCC(*c, shapes[i], nullptr, filled).status, MachiningBuild::Built);
    all.push_back(&shapes[i]);
    cuts.push_back(std::move(c));
  }
  const TopoDS_Shape machined = BuildMachinedPiece(fx.solid, all);
  ASSERT_FALSE(machined.IsNull());

  const std::string step = fx.env.Folder() + "piece.stp";
  STEPControl_Writer writer;
  ASSERT_EQ(writer.Transfer(machined, STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(writer.Write(step.c_str()), IFSelect_RetDone);
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(step.c_str()), IFSelect_RetDone);
  // TransferRoots returns how many roots were converted, so a file that was read but yields no
  // shape stops the test here.
  ASSERT_GT(reader.TransferRoots(), 0);
  // Must be replaced before Prepare, which hands this member to the run; otherwise the undrilled
  // bar would be recognised.
  fx.solid = reader.OneShape();

  recognition::RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  ASSERT_FALSE(run.Outcome().failed);
  // Exactly the four recognised holes may be on the bar, so the source cuts built above must not
  // be counted with them.
  ASSERT_EQ(fx.bar->cuts.size(), std::size(holes));
  // Holes are paired by their position along the bar, which differs for all four, so the test does
  // not depend on the order in which they are recognised.
  for (const HoleOf& h : holes) {
    SCOPED_TRACE(h.x);
    const QCut* found = nullptr;
    for (const QCut* c : fx.bar->cuts)
      if (std::fabs(c->position.start.offset - h.x) < 0.01) found = c;
    ASSERT_NE(found, nullptr);
    const HoleOf g = Describe(*found);
    // Recognition must choose the macro the holes were built with, not merely one of the same
    // shape.
    EXPECT_EQ(found->Lav.name, "F01");
    EXPECT_NEAR(g.alpha, h.alpha, 0.01);
    EXPECT_NEAR(g.h, h.h, 0.01);
    EXPECT_NEAR(g.w, h.w, 0.01);
    EXPECT_NEAR(g.d, h.d, 0.01);
    EXPECT_NEAR(g.depth, h.depth, 0.01);
  }
}

}  // namespace
