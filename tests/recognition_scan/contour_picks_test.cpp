// Picking a shape contour: the edge chain and its refusals, the face chain, the analysis into a
// direction, depth and sides, and the machining the confirmed contour becomes.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../recognition/recognition_fixture.h"
#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/contour_picks.h"
#include "scan_solids.h"

namespace {

using recognition::scan::ContourPicks;

// A bar RECT60X80 (x 0..1000, y -60..0, z 0..80) with a sharp pocket 50 x 20, 10 deep, in its top.
struct PicksFixture : RecognitionFixture {
  PicksFixture() : RecognitionFixture("contour_picks") {
    cpdata->CadImportSettings.MaxDepth = 100;
    bar->isSolid = 1;
    solid = scan_test::Cut(solid, scan_test::ToolBox(gp_Pnt(125, -40, 70), 50, 20, 11, 0));
    Prepare();
  }
  // The edges of the solid whose every point lies at height z, inside the pocket's outline.
  std::vector<TopoDS_Edge> RimEdges(double z) const {
    std::vector<TopoDS_Edge> rim;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(run->solid, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(edges(i));
      const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
      const bool inPocket = a.X() > 124 && a.X() < 176 && b.X() > 124 && b.X() < 176 && a.Y() > -41 && a.Y() < -19 &&
                            b.Y() > -41 && b.Y() < -19;
      if (inPocket && std::fabs(a.Z() - z) < 1e-6 && std::fabs(b.Z() - z) < 1e-6) rim.push_back(e);
    }
    return rim;
  }
  // The pocket's walls: the faces of the rim edges that are not the top.
  std::vector<TopoDS_Face> Walls() const {
    std::vector<TopoDS_Face> walls;
    for (const TopoDS_Edge& e : RimEdges(80))
      for (const TopoDS_Shape& f : run->edgeFaceMap.FindFromKey(e)) {
        BRepAdaptor_Surface s(TopoDS::Face(f));
        if (s.GetType() == GeomAbs_Plane && std::fabs(s.Plane().Axis().Direction().Z()) < 1e-6)
          walls.push_back(TopoDS::Face(f));
      }
    return walls;
  }
};

}  // namespace

TEST(ContourPicks, TheEdgeChainTakesConnectedEdgesAtEitherEnd) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  const std::vector<TopoDS_Edge> rim = f.RimEdges(80), bottom = f.RimEdges(70);
  ASSERT_EQ(rim.size(), 4u);
  ASSERT_EQ(bottom.size(), 4u);
  // Rim edges in loop order: each next one shares a vertex with the one before.
  std::vector<TopoDS_Edge> loop{rim[0]};
  while (loop.size() < rim.size())
    for (const TopoDS_Edge& e : rim) {
      TopoDS_Vertex v;
      if (std::find_if(loop.begin(), loop.end(), [&](const TopoDS_Edge& l) { return l.IsSame(e); }) == loop.end() &&
          TopExp::CommonVertex(loop.back(), e, v)) {
        loop.push_back(e);
        break;
      }
    }
  struct Step {
    TopoDS_Edge edge;
    const char* key;
    size_t length;
    bool front;  // the edge is now the chain's first
  } steps[] = {
      {loop[1], "IDS_EDGE_FOUND", 1, true},
      {loop[1], "IDS_EDGE_ALREADY_EXISTING", 1, true},
      {bottom[0], "IDS_EDGES_NOT_CONNECTED", 1, false},
      {loop[2], "IDS_EDGE_FOUND", 2, false},
      {loop[0], "IDS_EDGE_FOUND", 3, true},  // touches the first edge: put in front
      {loop[3], "IDS_EDGE_FOUND", 4, false},
      {loop[2], "IDS_EDGE_ALREADY_EXISTING", 4, false},  // a middle edge of the closed loop
  };
  for (const Step& s : steps) {
    EXPECT_EQ(picks.AddEdge(s.edge), s.key);
    ASSERT_EQ(picks.Edges().size(), s.length) << s.key;
    if (s.front) EXPECT_TRUE(picks.Edges().front().IsSame(s.edge));
  }
}

TEST(ContourPicks, AnEdgeOfACopyOfTheSolidIsTheSolidsOwn) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(f.run->solid).Shape();
  const TopoDS_Edge rim = f.RimEdges(80)[0];
  TopoDS_Shape copied;
  for (TopExp_Explorer e(copy, TopAbs_EDGE); e.More() && copied.IsNull(); e.Next()) {
    const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(e.Current())));
    if (a.Distance(BRep_Tool::Pnt(TopExp::FirstVertex(rim))) < 1e-9 &&
        BRep_Tool::Pnt(TopExp::LastVertex(TopoDS::Edge(e.Current()))).Distance(BRep_Tool::Pnt(TopExp::LastVertex(rim))) < 1e-9)
      copied = e.Current();
  }
  ASSERT_FALSE(copied.IsNull());
  EXPECT_FALSE(f.run->edgeFaceMap.Contains(copied));
  EXPECT_TRUE(picks.OwnShape(copied).IsSame(rim));
}

TEST(ContourPicks, ThePocketRimGivesAOneSidedContourAndItsMachining) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  for (const TopoDS_Edge& e : f.RimEdges(80)) picks.AddEdge(e);
  ASSERT_EQ(picks.Edges().size(), 4u);
  std::string message;
  // Material below the bottom: one side only.
  EXPECT_EQ(picks.Build(message), ContourPicks::kFlat) << message;
  EXPECT_NEAR(picks.Depth(), 10, 1e-6);
  EXPECT_NEAR(picks.SideDirection().Z(), 1, 1e-9);
  EXPECT_NEAR(picks.SidePoint().Z(), 80, 1e-6);
  ASSERT_FALSE(picks.ContourFace().IsNull());
  std::string report;
  EXPECT_EQ(picks.Accept(true, report), 1) << report;
  ASSERT_EQ(f.bar->cuts2.size(), 1u);
  const QCut& c = *f.bar->cuts2[0];
  EXPECT_EQ(c.Lav.name, "F02");
  EXPECT_NEAR(-c.depthRepeat.endV.offset, 10, 0.01);
}

TEST(ContourPicks, TheWallsOfThePocketAsAFaceChainGiveItsRim) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  picks.Reset(ContourPicks::kShapes);
  const std::vector<TopoDS_Face> walls = f.Walls();
  ASSERT_EQ(walls.size(), 4u);
  // Walls in ring order from the first: each next one shares an edge with the chain's last.
  std::vector<std::string> keys;
  for (int round = 0; round < 4; ++round)
    for (const TopoDS_Face& w : walls) {
      const std::string key = picks.AddFace(w, nullptr);
      if (key == "IDS_FACE_FOUND") keys.push_back(key);
    }
  EXPECT_EQ(picks.Shapes().size(), 4u);
  EXPECT_EQ(picks.AddFace(walls[0], nullptr), "IDS_FACE_ALREADY_EXISTING");
  std::string message;
  EXPECT_EQ(picks.Build(message), ContourPicks::kFlat) << message;
  EXPECT_EQ(picks.Edges().size(), 4u);
  EXPECT_NEAR(picks.Depth(), 10, 1e-6);
}

TEST(ContourPicks, AChainWithNoDirectionIsInsufficientData) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  picks.Reset(ContourPicks::kShapes);
  std::string message;
  EXPECT_EQ(picks.Build(message), ContourPicks::kFailed);
  EXPECT_EQ(message, "IDS_INSUFFICENT_DATA");
  // Accept without an analysed contour makes nothing.
  std::string report;
  EXPECT_EQ(picks.Accept(false, report), 0);
  EXPECT_TRUE(f.bar->cuts2.empty());
}

TEST(ContourPicks, APickedContourIsMadeInTheWizardsModeAndTheRunsModeComesBack) {
  PicksFixture f;
  ContourPicks picks(*f.run);
  for (const TopoDS_Edge& e : f.RimEdges(80)) picks.AddEdge(e);
  std::string message, report;
  ASSERT_EQ(picks.Build(message), ContourPicks::kFlat) << message;
  // Out of automatic mode the contour's side is found with the axis meeting the face.
  std::vector<bool> seen;
  ContourPicks::SetMaker([&seen](recognition::RecognitionRun& run, const ContourPicks&, bool, std::string&) {
    seen.push_back(run.automaticMode);
    return 1;
  });
  EXPECT_EQ(picks.Accept(true, report), 1);
  ContourPicks::SetMaker(nullptr);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_TRUE(f.run->automaticMode);
}
