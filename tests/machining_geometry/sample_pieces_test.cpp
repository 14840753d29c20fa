// The sample pieces with their sample profiles: every machining's solid and the machined piece.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>

#include "../ldt/ldt_fixture.h"
#include "model/geometry/machining_solid.h"
#include "profiles/qprofile.h"

namespace {

using namespace ldt_test;

using SamplePieces = LdtReaderWriter;

TEST_F(SamplePieces, MachinedPiecesOfTheSamples) {
  for (const char* piece : {"JAMB", "SASH", "MULLION"}) {
    SCOPED_TRACE(piece);
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(SamplesDir() + "/pieces/" + piece + ".ldt", bytes));
    QBar* read = nullptr;
    ASSERT_EQ(Load(bytes, &read, std::string(piece) + ".ldt"), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    ASSERT_TRUE(read->solids);
    const TopoDS_Shape barSolid = read->solids->profileSolid;
    ASSERT_FALSE(barSolid.IsNull());
    // A section of several outlines gives an open skin, not a solid: nothing to cut from.
    const bool solidBar = TopExp_Explorer(barSolid, TopAbs_SOLID).More();
    const double barVolume = ShapeVolume(barSolid);

    std::vector<MachiningShapes> shapes(read->cuts.size());
    std::vector<const MachiningShapes*> all;
    double cutAway = 0;
    int built = 0;
    MachiningBuildOptions filled;
    filled.filled = 1;
    for (size_t i = 0; i < read->cuts.size(); ++i) {
      QCut& c = *read->cuts[i];
      MachiningBuildResult r = CompileOCC(c, shapes[i], nullptr, filled);
      if (c.IsMuted()) {
        EXPECT_EQ(r.status, MachiningBuild::Skipped);
        continue;
      }
      SCOPED_TRACE(c.Lav.name);
      // Every sample machining has a shape the standard shapes build.
      ASSERT_EQ(r.status, MachiningBuild::Built) << r.errorKey;
      ++built;
      EXPECT_TRUE(BRepCheck_Analyzer(shapes[i].cutShape).IsValid());
      EXPECT_GT(MachiningSolids(shapes[i]).size(), 0u);
      all.push_back(&shapes[i]);
      if (!solidBar) continue;
      // What the machining takes away of the bar, measured on its own.
      for (const TopoDS_Shape& s : MachiningSolids(shapes[i])) {
        BRepAlgoAPI_Common common(barSolid, s);
        ASSERT_TRUE(common.IsDone());
        double v = ShapeVolume(common.Shape());
        EXPECT_GT(v, 0) << "the solid lies outside the bar";
        cutAway += v;
      }
    }
    EXPECT_GT(built, 0);
    if (!solidBar) continue;
    double machined = 0;
    TopoDS_Shape result = BuildMachinedPiece(barSolid, all, &machined);
    ASSERT_FALSE(result.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(result).IsValid());
    EXPECT_GT(cutAway, 0);
    EXPECT_NEAR(ShapeVolume(result), barVolume - cutAway, 1e-6 * barVolume);
  }
}

}  // namespace
