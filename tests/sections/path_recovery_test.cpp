// The path walk's verdict and edge statuses, and the recovery of lost paths: orphans chained and
// appended, open paths joined in each orientation, loops cut, open paths merged into closed ones,
// lost paths split at edges inside the material.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geom3d/occ_geom3d.h"
#include "sections/closed_paths.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"

using namespace sections;

namespace {

// Points of the section plane x = 0 given as (y, z).
gp_Pnt P(double y, double z, double x = 0) { return gp_Pnt(x, y, z); }
TopoDS_Edge E(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

std::unique_ptr<EdgePath> Path(const std::vector<TopoDS_Edge>& edges) {
  auto p = std::make_unique<EdgePath>();
  for (const TopoDS_Edge& e : edges) p->Append(e);
  return p;
}

double PathLength(const EdgePath& p) {
  COCCGeom3D tk;
  double l = 0;
  for (int i = 1; i <= p.Length(); ++i) l += tk.GetLength(p.Value(i));
  return l;
}

// A square A-B-C-D with a tail D-E whose free end E is the first vertex of the walk.
struct SquareWithTail {
  CProfileSectionBuilder b;
  gp_Pnt A = P(0, 0), B = P(10, 0), C = P(10, 10), D = P(0, 10), Tail = P(-5, 10);
  SquareWithTail() {
    b.AddEdgeToGraph(E(A, B), 1, A, B);
    b.AddEdgeToGraph(E(B, C), 1, B, C);
    b.AddEdgeToGraph(E(C, D), 1, C, D);
    b.AddEdgeToGraph(E(D, A), 1, D, A);
    b.AddEdgeToGraph(E(D, Tail), 1, D, Tail);
  }
  int Count(unsigned char status) const {
    int n = 0;
    for (const auto& [k, e] : b.graph.edges) n += e.status == status;
    return n;
  }
};

}  // namespace

TEST(SectionPathWalk, VerdictAndStatusesOfSmallGraphs) {
  {
    CProfileSectionBuilder b;  // a triangle closes with status 1 on every edge
    const gp_Pnt a = P(0, 0), c = P(10, 0), d = P(0, 10);
    b.AddEdgeToGraph(E(a, c), 1, a, c);
    b.AddEdgeToGraph(E(c, d), 1, c, d);
    b.AddEdgeToGraph(E(d, a), 1, d, a);
    EXPECT_EQ(FindDxfPaths(b, nullptr), 1);
    EXPECT_EQ(b.pathStatus, 1);
    for (const auto& [k, e] : b.graph.edges) EXPECT_EQ(e.status, 1);
  }
  {
    SquareWithTail s;
    ASSERT_EQ(s.b.graph.vertices.begin()->first, s.b.MakeVertexKey(s.Tail));
    s.b.wantRecover = 1;
    EXPECT_EQ(FindDxfPaths(s.b, nullptr), 0);
    EXPECT_EQ(s.b.pathStatus, 0);  // failed, recovery wanted but not allowed
    ASSERT_EQ(s.b.graph.lost.size(), 1u);
    EXPECT_EQ(s.b.graph.lost[0]->Length(), 2);
    EXPECT_EQ(s.Count(20), 2);
    EXPECT_EQ(s.Count(10), 1);  // the tail
    EXPECT_EQ(s.Count(0), 2);   // orphans
  }
  {
    SquareWithTail s;
    s.b.wantRecover = 0;
    FindDxfPaths(s.b, nullptr);
    EXPECT_EQ(s.b.pathStatus, -1);
  }
}

TEST(SectionPathRecovery, OrphansCloseTheLostPath) {
  SquareWithTail s;
  s.b.wantRecover = s.b.mustRecover = 1;
  EXPECT_EQ(FindDxfPaths(s.b, nullptr), 1);
  EXPECT_EQ(s.b.pathStatus, -10);
  ASSERT_EQ(s.b.graph.closed.size(), 1u);
  EXPECT_EQ(s.b.graph.closed[0]->Length(), 4);
  EXPECT_EQ(IsClosedEdgeSequence(*s.b.graph.closed[0]), 1);
  EXPECT_NEAR(PathLength(*s.b.graph.closed[0]), 40, 1e-9);
  EXPECT_TRUE(s.b.graph.lost.empty());
}

TEST(SectionPathRecovery, OpenPathsJoinInEveryOrientation) {
  const gp_Pnt a = P(0, 0), b = P(10, 0), c = P(10, 10), d = P(0, 10);
  const TopoDS_Edge ab = E(a, b), bc = E(b, c), cd = E(c, d), da = E(d, a);
  // Each pair of halves meets at one pair of free ends, in the order the join tries them.
  struct Case {
    const char* name;
    std::vector<TopoDS_Edge> first, second;
  } cases[] = {
      {"first with first", {bc, ab}, {cd, da}},
      {"first with last", {bc, ab}, {da, cd}},
      {"last with first", {ab, bc}, {cd, da}},
      {"last with last", {ab, bc}, {da, cd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<EdgePath>> lost;
    lost.push_back(Path(c.first));
    lost.push_back(Path(c.second));
    EXPECT_EQ(JoinOpenPaths(lost), 1);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0]->Length(), 4);
    EXPECT_EQ(IsClosedEdgeSequence(*lost[0]), 1);
  }
  std::vector<std::unique_ptr<EdgePath>> apart;
  apart.push_back(Path({ab}));
  apart.push_back(Path({E(P(20, 20), P(30, 20))}));
  EXPECT_EQ(JoinOpenPaths(apart), 0);
  EXPECT_EQ(apart.size(), 2u);
}

TEST(SectionPathRecovery, LoopOfASelfCrossingPath) {
  // The third edge crosses the first at (20/3, 0): the loop is the triangle it cuts off.
  const EdgePath path = *Path({E(P(0, 0), P(10, 0)), E(P(10, 0), P(10, 10)), E(P(10, 10), P(5, -5))});
  EdgePath loop;
  ASSERT_EQ(CutPathLoop(path, loop), 1);
  EXPECT_EQ(loop.Length(), 3);
  EXPECT_EQ(IsClosedEdgeSequence(loop), 1);
  const double side = 10 - 20.0 / 3;
  EXPECT_NEAR(PathLength(loop), side + 10 + std::hypot(side, 10), 1e-6);
  EdgePath none;
  EXPECT_EQ(CutPathLoop(*Path({E(P(0, 0), P(10, 0)), E(P(10, 0), P(10, 10))}), none), 0);
}

TEST(SectionPathRecovery, OpenPathMergedIntoAClosedOne) {
  const EdgePath square =
      *Path({E(P(0, 0), P(10, 0)), E(P(10, 0), P(10, 10)), E(P(10, 10), P(0, 10)), E(P(0, 10), P(0, 0))});
  // A cut across the square replaces the part of its outline between the two crossings.
  EdgePath merged;
  ASSERT_EQ(CheckPathIntersections(*Path({E(P(5, -3), P(5, 13))}), square, merged), 1);
  EXPECT_EQ(IsClosedEdgeSequence(merged), 1);
  EXPECT_NEAR(PathLength(merged), 5 + 10 + 5 + 10, 1e-6);
  EdgePath none;
  EXPECT_EQ(CheckPathIntersections(*Path({E(P(20, -3), P(20, 13))}), square, none), 0);

  std::vector<std::unique_ptr<EdgePath>> lost, closed;
  lost.push_back(Path({E(P(5, -3), P(5, 4)), E(P(5, 4), P(5, 13))}));
  closed.push_back(std::make_unique<EdgePath>(square));
  EXPECT_EQ(MergeOpenIntoClosedPaths(lost, closed), 1);
  EXPECT_TRUE(lost.empty());
  EXPECT_NEAR(PathLength(*closed[0]), 30, 1e-6);
}

TEST(SectionPathRecovery, LostPathsSplitAtEdgesInsideTheMaterial) {
  CProfileSectionBuilder b;
  std::vector<std::unique_ptr<EdgePath>> lost;
  lost.push_back(Path({E(P(0, 0), P(1, 0))}));
  EXPECT_EQ(SplitLostPaths(b, lost), -1);  // no solid
  b.solid = BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, 0), gp_Pnt(50, 10, 10)).Shape();
  // On the box's outline (material on one side) except edges 3 and 6, which run through it.
  std::vector<TopoDS_Edge> edges;
  for (int i = 1; i <= 8; ++i)
    edges.push_back(i == 3 || i == 6 ? E(P(5, 2), P(5, 8)) : E(P(i, 0), P(i + 0.5, 0)));
  lost.clear();
  lost.push_back(Path(edges));
  EXPECT_EQ(SplitLostPaths(b, lost), 2);
  ASSERT_EQ(lost.size(), 3u);
  for (const auto& p : lost) EXPECT_EQ(p->Length(), 2);
  EXPECT_TRUE(lost[0]->Value(1).IsSame(edges[0]));
  EXPECT_TRUE(lost[1]->Value(1).IsSame(edges[3]));
  EXPECT_TRUE(lost[2]->Value(2).IsSame(edges[7]));

  // Classification discharges the inner edges and keeps the outline's.
  PathEdge inner, outline;
  inner.edge = edges[2];
  outline.edge = edges[0];
  std::vector<PathEdge*> list{&inner, &outline};
  EXPECT_EQ(ClassifyEdgesAgainstSolid(list, b, nullptr), 1);
  EXPECT_EQ(inner.status, 99);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], &outline);
  EXPECT_EQ(outline.sideCode, 1);
}
