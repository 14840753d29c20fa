// A contour of a face as the run's current face set: the direction of the group it bounds, its
// side faces, the end it opens at and its depth, whichever way the direction came out.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <string>
#include <vector>

#include "core/messages.h"
#include "geom3d/occ_geom3d.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/contours.h"
#include "recognition_fixture.h"

namespace {

// The planar face of the solid through `p` whose normal out of the material is `n`.
TopoDS_Face PlaneFaceAt(const recognition::RecognitionRun& run, const gp_Pnt& p, const gp_Dir& n) {
  for (int i = 1; i <= run.faces.Extent(); ++i) {
    const TopoDS_Face f = TopoDS::Face(run.faces(i));
    BRepAdaptor_Surface s(f, Standard_False);
    if (s.GetType() != GeomAbs_Plane) continue;
    gp_Dir m = s.Plane().Axis().Direction();
    if (f.Orientation() == TopAbs_REVERSED) m.Reverse();
    if (m.Angle(n) < 1e-6 && std::fabs(gp_Vec(s.Plane().Location(), p).Dot(gp_Vec(n))) < 1e-6) return f;
  }
  return TopoDS_Face();
}

TEST(AnalyzeFaceContour, SideFacesEndsAndDepth) {
  // The bar spans x 0..1000, y -60..0, z 0..80.
  struct Case {
    const char* what;
    TopoDS_Shape body;
    std::vector<TopoDS_Edge> (*rim)(const TopoDS_Shape&);
    gp_Pnt facePoint;
    gp_Dir faceNormal;  // out of the material: the contour opens along it
    bool automatic;
    size_t sideFaces;
    double depth;
    const char* macro;
  };
  auto topRim = [](const TopoDS_Shape& s) { return EdgesAt(s, 80, 90, 400, -59, -1); };
  auto frontRim = [](const TopoDS_Shape& s) {
    // The front face's edges at y 0 around the slot at x 500.
    std::vector<TopoDS_Edge> found;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(edges(i));
      const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
      if (std::fabs(a.Y()) < 1e-6 && std::fabs(b.Y()) < 1e-6 && a.X() > 450 && b.X() > 450 && a.X() < 550 &&
          b.X() < 550 && a.Z() > 1 && b.Z() > 1 && a.Z() < 79 && b.Z() < 79)
        found.push_back(e);
    }
    return found;
  };
  const TopoDS_Shape pocket = BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape();
  const TopoDS_Shape through = BRepPrimAPI_MakeBox(gp_Pnt(490, -70, 30), 20, 80, 20).Shape();
  const Case cases[] = {
      {"blind pocket on the top, pipeline side test", pocket, topRim, {0, 0, 80}, {0, 0, 1}, true, 4, 10, "F02"},
      {"blind pocket on the top, wizard side test", pocket, topRim, {0, 0, 80}, {0, 0, 1}, false, 4, 10, "F02"},
      {"pocket through the bar from the front", through, frontRim, {0, 0, 0}, {0, 1, 0}, true, 4, 60, "F02"},
      {"pocket through the bar, wizard side test", through, frontRim, {0, 0, 0}, {0, 1, 0}, false, 4, 60, "F02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("face contours");
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    cpdata->CadImportSettings.MaxDepth = 100;
    fx.solid = BRepAlgoAPI_Cut(fx.solid, c.body).Shape();
    recognition::RecognitionRun& run = fx.Prepare();
    run.automaticMode = c.automatic;
    const TopoDS_Face face = PlaneFaceAt(run, c.facePoint, c.faceNormal);
    ASSERT_FALSE(face.IsNull());
    const std::vector<TopoDS_Edge> rim = c.rim(run.solid);
    ASSERT_EQ(rim.size(), 4u);
    std::string text;
    std::vector<TopoDS_Face> sides;
    EXPECT_EQ(recognition::AnalyzeFaceContour(run, rim, face, text, 1, &sides), 1) << text;
    EXPECT_EQ(sides.size(), c.sideFaces);
    // The working end lies on the contour's face and is machined against its normal.
    gp_Pnt opposite, working;
    gp_Dir workingDir;
    run.geom->GetHoleEndAxis(opposite, working, workingDir);
    EXPECT_NEAR(gp_Vec(c.facePoint, working).Dot(gp_Vec(c.faceNormal)), 0, 0.01);
    EXPECT_NEAR(gp_Vec(c.facePoint, opposite).Dot(gp_Vec(c.faceNormal)), -c.depth, 0.01);
    EXPECT_LT(workingDir.Angle(c.faceNormal), 0.001);
    EXPECT_NEAR(run.geom->recogFace.nominalDepth, c.depth, 0.01);
    ASSERT_EQ(fx.bar->cuts2.size(), 1u);
    EXPECT_EQ(fx.bar->cuts2[0]->Lav.name, c.macro);
    EXPECT_NEAR(-fx.bar->cuts2[0]->depthRepeat.endV.offset, c.depth, 0.01);
  }
}

TEST(AnalyzeFaceContour, ACountersinkContourTakesTheCone) {
  // A 90 degree countersink of 12 over a bore of 6 on the top, found from the top's contour while
  // the hole recogniser is off; its cone may come as a B-spline surface.
  for (bool bspline : {false, true}) {
    SCOPED_TRACE(bspline ? "B-spline cone" : "analytic cone");
    RecognitionFixture fx("countersink contour");
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    const gp_Dir up(0, 0, 1);
    const TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(400, -30, 57), up), 3, 24).Shape();
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 77), up), 3, 7, 4).Shape();
    fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepAlgoAPI_Fuse(bore, bspline ? AsBSpline(cone) : cone).Shape()).Shape();
    fx.AddSinkTool();
    recognition::RecognitionRun& run = fx.Prepare();
    const TopoDS_Face top = PlaneFaceAt(run, {0, 0, 80}, up);
    const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 80, 390, 410, -40, -20);
    ASSERT_FALSE(rim.empty());
    std::string text;
    EXPECT_EQ(recognition::AnalyzeFaceContour(run, rim, top, text, 1), 1) << text;
    EXPECT_NE(text.find(GetMessageText("IDS_COUNTERSINK")), std::string::npos) << text;
    // The bore's drilling and the countersink of the tool's diameter.
    ASSERT_EQ(fx.bar->cuts2.size(), 2u);
    EXPECT_NEAR((*fx.bar->cuts2[0]->Lav.params)[0].value, 6, 0.01);
    EXPECT_NEAR((*fx.bar->cuts2[1]->Lav.params)[0].value, 16, 0.01);
    EXPECT_NEAR(-fx.bar->cuts2[1]->depthRepeat.endV.offset, 6, 0.01);
    for (const QCut* c : fx.bar->cuts2) EXPECT_NEAR(c->position.start.offset, 400, 0.01);
  }
}

TEST(AnalyzeFaceContour, NothingForWhatIsNoContour) {
  RecognitionFixture fx("no contour");
  recognition::RecognitionRun& run = fx.Prepare();
  const TopoDS_Face top = PlaneFaceAt(run, {0, 0, 80}, {0, 0, 1});
  ASSERT_FALSE(top.IsNull());
  std::string text = "old";
  std::vector<TopoDS_Face> sides(1);
  // No edge; then one edge of the top's boundary, which bounds no feature: the faces beside it
  // give no direction.
  EXPECT_EQ(recognition::AnalyzeFaceContour(run, {}, top, text, 1, &sides), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(sides.empty());
  const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 80, -1, 1001, -1, 1);
  ASSERT_EQ(rim.size(), 1u);
  EXPECT_EQ(recognition::AnalyzeFaceContour(run, rim, top, text, 1, &sides), 0);
  EXPECT_TRUE(sides.empty());
  EXPECT_TRUE(fx.bar->cuts2.empty());
}

TEST(AnalyzeFaceContour, TheRimOfAnIslandInAGrooveIsNoFeature) {
  // A groove 60 x 40, 10 deep, milled into the bottom round an island 40 x 20 whose top is flush
  // with the bottom: the island's rim on the groove's floor bounds material, not a pocket.
  RecognitionFixture fx("island");
  cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(370, -50, -1), 60, 40, 11).Shape()).Shape();
  fx.solid = BRepAlgoAPI_Fuse(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(380, -40, 0), 40, 20, 11).Shape()).Shape();
  recognition::RecognitionRun& run = fx.Prepare();
  const TopoDS_Face floor = PlaneFaceAt(run, {0, 0, 10}, {0, 0, -1});
  ASSERT_FALSE(floor.IsNull());
  const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 10, 379, 421, -41, -19);
  ASSERT_EQ(rim.size(), 4u);
  std::string text;
  std::vector<TopoDS_Face> sides;
  EXPECT_EQ(recognition::AnalyzeFaceContour(run, rim, floor, text, 1, &sides), 0) << text;
  EXPECT_TRUE(sides.empty());
  EXPECT_TRUE(fx.bar->cuts.empty());
  EXPECT_TRUE(fx.bar->cuts2.empty());
}

}  // namespace
