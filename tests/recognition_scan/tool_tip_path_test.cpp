// The tool-tip path of the developer page: how an edge is sampled, the picks it accepts, and the
// moves of a path along the edge of a bar's top face.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geom3d/occ_geom3d.h"
#include "model/cmachpath.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/tool_tip_path.h"

namespace {

using recognition::scan::SampleParameters;
using recognition::scan::ToolTipPath;

// A box 100 x 20 x 30 (x 0..100, y -20..0, z 0..30).
struct Box {
  TopoDS_Shape solid = BRepPrimAPI_MakeBox(gp_Pnt(0, -20, 0), 100, 20, 30).Shape();
  // Compares outward normals. The plane's own axis ignores the orientation of the face, so it is
  // turned round for a reversed one; otherwise top and bottom could be mistaken for each other.
  // Returns a null face when no normal matches.
  TopoDS_Face Face(const gp_Dir& normal) const {
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
      BRepAdaptor_Surface s(TopoDS::Face(f.Current()));
      gp_Dir n = s.Plane().Axis().Direction();
      if (f.Current().Orientation() == TopAbs_REVERSED) n.Reverse();
      if (n.IsEqual(normal, 1e-9)) return TopoDS::Face(f.Current());
    }
    return {};
  }
  // The edge of `face` along X at height z and width y.
  static TopoDS_Edge EdgeAlongX(const TopoDS_Face& face, double y, double z) {
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge)), b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
      if (std::fabs(a.Y() - y) < 1e-9 && std::fabs(b.Y() - y) < 1e-9 && std::fabs(a.Z() - z) < 1e-9 &&
          std::fabs(b.Z() - z) < 1e-9)
        return edge;
    }
    return {};
  }
};

gp_Pnt Undefined() {
  gp_Pnt p;
  return COCCGeom3D::SetUndefinedPoint(p);
}

}  // namespace

// A chord of 0 selects equal parts and their midpoints: 8 in four parts is 2 each, so 1, 3, 5, 7.
// With a chord the step count is not used, and the last parameter closes the list even after a
// shorter step, as from 9 to 10. On the arc of radius 10 the chord 20 sin(pi/8) = 7.654 spans pi/4
// = 0.785; taken as arc length it would span 0.765.
TEST(ToolTipPath, EdgesAreSampledByStepsOrByChord) {
  const auto line = [](double u) { return gp_Pnt(u, 0, 0); };
  const auto arc = [](double u) { return gp_Pnt(10 * std::cos(u), 10 * std::sin(u), 0); };
  struct Case {
    const char* name;
    double first, last, length;
    int steps;
    double chord, radius;
    std::function<gp_Pnt(double)> at;
    std::vector<double> expected;
  } cases[] = {
      {"midpoints of four parts", 0, 8, 8, 4, 0, 0, line, {1, 3, 5, 7}},
      {"no steps: fifty parts", 0, 50, 50, 0, 0, 0, line, {}},
      {"chord steps end at the last parameter", 0, 10, 10, 4, 3, 0, line, {3, 6, 9, 10}},
      {"an arc's chord is the chord", 0, M_PI / 2, 5 * M_PI, 4, 2 * 10 * std::sin(M_PI / 8), 10, arc,
       {M_PI / 4, M_PI / 2}},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = SampleParameters(c.first, c.last, c.length, c.steps, c.chord, c.radius, c.at);
    // An empty list marks the fifty-part case, checked by its count and first midpoint: 50 / 50 =
    // 1 per part, so 0.5.
    if (c.expected.empty()) {
      ASSERT_EQ(got.size(), 50u) << c.name;
      EXPECT_DOUBLE_EQ(got.front(), 0.5) << c.name;
      continue;
    }
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.name << " " << i;
  }
}

TEST(ToolTipPath, AStepWhoseChordIsTooLongIsShortened) {
  // A curve that doubles its speed after u = 2: the plain step of 2 would make a chord of 3.
  const auto at = [](double u) { return gp_Pnt(u <= 2 ? u : 2 + 2 * (u - 2), 0, 0); };
  // Length 8 over chord 2: steps of 1.25; past u = 2.5 each step is cut by two tenths.
  const std::vector<double> got = SampleParameters(0, 5, 8, 4, 2, 0, at);
  // From 2.5, where x is 3, a full step to 3.75 would reach x = 5.5, a chord of 2.5. Cut to 1 it
  // ends at 3.5 with x = 5, a chord of exactly 2, and the next step does the same up to 4.5. The
  // end of the curve then closes the list.
  const std::vector<double> expected{1.25, 2.5, 3.5, 4.5, 5};
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
}

TEST(ToolTipPath, PicksJoinTheSurfacesAndTheirEdges) {
  Box box;
  COCCGeom3D geom;
  ToolTipPath path(geom);
  const TopoDS_Face top = box.Face(gp_Dir(0, 0, 1)), front = box.Face(gp_Dir(0, 1, 0)), bottom = box.Face(gp_Dir(0, 0, -1));
  EXPECT_EQ(path.AddSurface(top, Undefined()), "IDS_FACE_FOUND");
  EXPECT_EQ(path.AddSurface(top, Undefined()), "IDS_FACE_ALREADY_EXISTING");
  EXPECT_EQ(path.AddSurface(bottom, Undefined()), "IDS_SHAPES_NOT_CONNECTED");
  EXPECT_EQ(path.AddSurface(front, Undefined()), "IDS_FACE_FOUND");
  EXPECT_EQ(path.Surfaces().Length(), 2);
  EXPECT_EQ(path.AddEdge(ToolTipPath::kStartEdges, Box::EdgeAlongX(top, 0, 30)), "IDS_EDGE_FOUND");
  EXPECT_EQ(path.AddEdge(ToolTipPath::kStartEdges, Box::EdgeAlongX(top, 0, 30)), "IDS_EDGE_ALREADY_EXISTING");
  EXPECT_EQ(path.StartEdges().Length(), 1);
}

TEST(ToolTipPath, ThePathAlongTheTopEdgeGivesMovesAcrossTheFace) {
  Box box;
  COCCGeom3D geom;
  ToolTipPath path(geom);
  const TopoDS_Face top = box.Face(gp_Dir(0, 0, 1));
  ASSERT_FALSE(top.IsNull());
  path.AddSurface(top, Undefined());
  path.AddEdge(ToolTipPath::kStartEdges, Box::EdgeAlongX(top, 0, 30));
  // The steps build on each other: Compute needs the picked face and edge, Trim and Generate need
  // the path that it leaves.
  const std::string status = path.Compute(1.5);
  EXPECT_EQ(status.rfind("OK. F=", 0), 0u) << status;
  ASSERT_EQ(path.PathEdges().Length(), 1);
  EXPECT_TRUE(path.Trim());
  QBar bar;
  // Counted before Generate, which adds to the bar the object that the machining refers to.
  const size_t objects = bar.objects.size();
  ToolTipPath::Moves moves;
  std::unique_ptr<QCut> cut(path.Generate(bar, 4, 0, "Brevanta-3D-Test", moves));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(moves.count, 4);
  EXPECT_EQ(moves.lines, 4);
  // The face is 20 wide, from the start edge at y = 0 to the far side at y = -20. Equal limits
  // mean that no move stops short of it.
  EXPECT_NEAR(moves.minDepth, 20, 1e-6);
  EXPECT_NEAR(moves.maxDepth, 20, 1e-6);
  ASSERT_EQ(cut->Lav.machPath->moves.size(), 4u);
  // The depth points run along X 25 apart at the face's far side, relative to the first.
  for (size_t i = 0; i < 4; ++i) {
    const MachPathMove& m = cut->Lav.machPath->moves[i];
    // Four parts of the 100 long edge are 25 each, so the points stand at 0, 25, 50 and 75 from
    // the first. The absolute value keeps the check independent of the direction of the edge.
    EXPECT_NEAR(std::fabs(m.end[0]), 25.0 * i, 1e-6) << i;
    EXPECT_NEAR(m.end[1], 0, 1e-6) << i;
    EXPECT_NEAR(m.end[2], 0, 1e-6) << i;
  }
  // The machining is measured from a point of the bar.
  ASSERT_GT(bar.objects.size(), objects);
  EXPECT_NE(std::find(bar.objects.begin(), bar.objects.end(), cut->position.start.GetReference()), bar.objects.end());
}

// With a face but no start edge Compute answers with an empty text, and the calls after it have to
// cope without a path: Generate returns null and Trim false.
TEST(ToolTipPath, NothingToOffsetGivesNoPathAndNoMachining) {
  Box box;
  COCCGeom3D geom;
  ToolTipPath path(geom);
  path.AddSurface(box.Face(gp_Dir(0, 0, 1)), Undefined());
  EXPECT_EQ(path.Compute(1.5), "");
  QBar bar;
  ToolTipPath::Moves moves;
  EXPECT_EQ(path.Generate(bar, 4, 0, "x", moves), nullptr);
  EXPECT_FALSE(path.Trim());
}
