// Section wires of profile drawings: keys, path walk, clustering, and drawings whose entities are
// split, duplicated or overlapping; the drawing-to-section mapping round trip.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <Geom_Plane.hxx>

#include <array>
#include <map>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "geom3d/occ_geom3d.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_builder.h"
#include "sections/section_display.h"

using namespace sections;

namespace {

using Line = std::array<double, 4>;

// A Line holds x1, y1, x2, y2 in drawing coordinates. Lines without a layer argument all go to
// layer "0".
void AddLines(MEntitiesList& list, const std::vector<Line>& lines, const char* layer = "0") {
  for (const Line& l : lines)
    list.AddEntity(MENTITY_LINE, l[0], l[1], l[2], l[3], 0, 0, 0.0, "", layer, 1, 0, 3, 0, 0, 0.0, 0, 0);
}

struct WireMeasure {
  double area, perimeter;
  int edges;
  double y0, z0, y1, z1;
};

std::vector<WireMeasure> Measure(const TopTools_ListOfShape& wires) {
  std::vector<WireMeasure> out;
  COCCGeom3D tk;
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) {
    WireMeasure m{};
    m.area = tk.GetWireArea(TopoDS::Wire(it.Value()));
    m.perimeter = tk.GetLength(it.Value());
    for (TopExp_Explorer ex(it.Value(), TopAbs_EDGE); ex.More(); ex.Next()) ++m.edges;
    Bnd_Box b;
    // Both switches are off: the box is computed from the exact geometry and not widened by shape
    // tolerances, which the comparisons at 1e-7 below depend on.
    BRepBndLib::AddOptimal(it.Value(), b, false, false);
    double x0, x1;
    b.Get(x0, m.y0, m.z0, x1, m.y1, m.z1);
    out.push_back(m);
  }
  return out;
}

// A fresh builder for each list keeps buckets and graph of one drawing out of the next.
std::vector<WireMeasure> Wires(MEntitiesList& list, std::vector<std::string>* names = nullptr) {
  CProfileSectionBuilder b;
  TopTools_ListOfShape wires;
  DxfEntitiesToEdges(b, list, wires, names, 1);
  return Measure(wires);
}

TEST(SectionKeys, MetricKeysShareTheTextOfTheFirstNearVector) {
  EdgeKeyGroup g;
  EXPECT_EQ(g.FindOrAdd({1, 2, 3}), "1.000|2.000|3.000|");
  // A vector 0.0004 away takes over the key already there, while one 0.002 away gets its own.
  EXPECT_EQ(g.FindOrAdd({1.0004, 2, 3}), "1.000|2.000|3.000|");
  EXPECT_EQ(g.FindOrAdd({1.002, 2, 3}), "1.002|2.000|3.000|");
  EdgeKeyIndex index;
  EXPECT_EQ(index.groups[1].FindOrAdd({0, 0, 1}), "0.000|0.000|1.000|");
  // In this group a vector and its opposite share one key, so the sense in which a line was drawn
  // does not split it from its neighbours.
  EXPECT_EQ(index.groups[1].FindOrAdd({0, 0, -1}), "0.000|0.000|1.000|");
  // Two points 0.0002 apart whose norms round to different steps still share a key.
  EdgeKeyGroup h;
  std::string a = h.FindOrAdd({12.3449, 0, 0});
  EXPECT_EQ(h.FindOrAdd({12.3451, 0, 0}), a);
}

TEST(SectionKeys, LineAndCircleKeys) {
  for (int metric : {1, 0}) {
    SCOPED_TRACE(metric);
    CProfileSectionBuilder b;
    b.metricIds = metric;
    gp_Pnt f1, f2;
    gp_Dir d1, d2;
    std::string k1 = b.MakeLineKey(gp_Pnt(0, 1, 5), gp_Pnt(0, 7, 5), f1, d1);
    std::string k2 = b.MakeLineKey(gp_Pnt(0, 7, 5), gp_Pnt(0, 1, 5), f2, d2);
    EXPECT_FALSE(k1.empty());
    EXPECT_EQ(k1, k2);
    // The point returned is the foot of the perpendicular from the origin onto the endless line,
    // not an end of the segment: for z = 5 it is (0, 0, 5). This is why both drawing directions
    // give one key.
    EXPECT_LT(f1.Distance(gp_Pnt(0, 0, 5)), 1e-9);
    EXPECT_LT(f1.Distance(f2), 1e-9);
    EXPECT_TRUE(b.MakeLineKey(gp_Pnt(0, 0, 0), gp_Pnt(0, 0.001, 0), f1, d1).empty());
    EXPECT_TRUE(b.MakeCircleKey(gp_Pnt(0, 0, 0), 0.004).empty());
    std::string ck = b.MakeCircleKey(gp_Pnt(0, 1, 1), 5);
    EXPECT_EQ(ck.substr(ck.size() - 4), "5.00");
  }
  CProfileSectionBuilder b;
  b.metricIds = 0;
  EXPECT_EQ(b.MakePointKey(gp_Pnt(0.0049, 0, 0)), "0.00|0.00|0.00|");
  // Plain rounding to two decimals would give 0.01 here. The step to the next key comes only
  // between 0.0057 and 0.0065.
  EXPECT_EQ(b.MakePointKey(gp_Pnt(0.0057, 0, 0)), "0.00|0.00|0.00|");
  EXPECT_NE(b.MakePointKey(gp_Pnt(0.0065, 0, 0)), "0.00|0.00|0.00|");
}

TEST(SectionPaths, WalkOfSmallGraphs) {
  auto edge = [](gp_Pnt a, gp_Pnt b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); };
  const gp_Pnt A(0, 0, 0), B(0, 10, 0), C(0, 10, 10);
  {
    CProfileSectionBuilder b;
    b.AddEdgeToGraph(edge(A, B), 1, A, B);
    b.AddEdgeToGraph(edge(B, C), 1, B, C);
    b.AddEdgeToGraph(edge(C, A), 1, C, A);
    // A return value of 0 means the edge was refused as a duplicate. Had it been stored, A and B
    // would be joined twice and the path could not be relied on to have 3 edges.
    EXPECT_EQ(b.AddEdgeToGraph(edge(B, A), 1, B, A), 0);  // the same edge, ends swapped
    EXPECT_EQ(FindDxfPathsSimple(b), 1);
    EXPECT_EQ(b.graph.closed[0]->Length(), 3);
    EXPECT_EQ(IsClosedEdgeSequence(*b.graph.closed[0]), 1);
  }
  {
    CProfileSectionBuilder b;
    b.AddEdgeToGraph(edge(A, B), 1, A, B);
    b.AddEdgeToGraph(edge(B, C), 1, B, C);
    EXPECT_EQ(FindDxfPathsSimple(b), 0);
    // The chain never returns to A, so nothing is closed and its two edges leave two entries among
    // the open paths.
    EXPECT_EQ(b.graph.open.size(), 2u);
  }
  {
    CProfileSectionBuilder b;
    gp_Pnt s(0, 5, 0);
    TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 5)).Edge();
    // The graph takes the end points from the caller. The same point given twice makes the circle
    // a closed path of one edge.
    b.AddEdgeToGraph(circle, 2, s, s);
    EXPECT_EQ(FindDxfPathsSimple(b), 1);
    EXPECT_EQ(b.graph.closed[0]->Length(), 1);
  }
}

const std::vector<Line> kRectangle = {{0, 0, 40, 0}, {40, 0, 40, 20}, {40, 20, 0, 20}, {0, 20, 0, 0}};

TEST(SectionWires, SplitDuplicatedAndOverlappingLinesGiveTheCleanWire) {
  MEntitiesList clean;
  AddLines(clean, kRectangle);
  std::vector<WireMeasure> expected = Wires(clean);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_NEAR(expected[0].area, 800, 1e-6);
  EXPECT_EQ(expected[0].edges, 4);

  const std::pair<const char*, std::vector<Line>> drawings[] = {
      {"split sides", {{0, 0, 10, 0}, {10, 0, 25, 0}, {25, 0, 40, 0}, {40, 0, 40, 7}, {40, 7, 40, 20},
                       {40, 20, 0, 20}, {0, 20, 0, 12}, {0, 12, 0, 0}}},
      {"duplicates", {{0, 0, 40, 0}, {40, 0, 0, 0}, {40, 0, 40, 20}, {40, 0, 40, 20}, {40, 20, 0, 20}, {0, 20, 0, 0}}},
      {"overlaps", {{0, 0, 30, 0}, {10, 0, 40, 0}, {40, 0, 40, 20}, {40, 20, 0, 20}, {0, 20, 0, 5}, {0, 15, 0, 0},
                    {5, 0, 20, 0}}},
      {"out of order", {{40, 20, 0, 20}, {0, 0, 40, 0}, {0, 20, 0, 0}, {40, 20, 40, 0}}},
  };
  // All variants must come down to the clean rectangle. In "overlaps" the pieces 0-30, 10-40 and
  // 5-20 join into the one side 0-40, and 20-5 with 15-0 into the side 20-0.
  for (const auto& [name, lines] : drawings) {
    SCOPED_TRACE(name);
    MEntitiesList list;
    AddLines(list, lines);
    std::vector<WireMeasure> got = Wires(list);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].area, expected[0].area, 1e-6);
    EXPECT_NEAR(got[0].perimeter, expected[0].perimeter, 1e-6);
    // Four edges show that collinear pieces were really joined and not just chained: "split sides"
    // starts with eight lines.
    EXPECT_EQ(got[0].edges, 4);
    EXPECT_NEAR(got[0].y0, expected[0].y0, 1e-7);
    EXPECT_NEAR(got[0].z1, expected[0].z1, 1e-7);
  }
}

TEST(SectionWires, ArcsSplitIntoPiecesStillCloseAndLayersAreSeparate) {
  MEntitiesList list;
  // A slot: two straight sides and two half circles, each half drawn as two quarter arcs.
  AddLines(list, {{0, 0, 20, 0}, {20, 10, 0, 10}}, "B");
  // The lambda takes the centre first, but AddEntity wants the two ends first and then the centre.
  // Radius 5 and layer "B" are fixed, so the points passed must lie 5 from the centre.
  auto arc = [&](double cx, double cy, double x1, double y1, double x2, double y2) {
    list.AddEntity(MENTITY_ARC, x1, y1, x2, y2, cx, cy, 1, 5.0, "", "B", 1, 0, 3, 0, 0, 0.0, 0, 0);
  };
  arc(20, 5, 20, 0, 25, 5);
  arc(20, 5, 25, 5, 20, 10);
  arc(0, 5, 0, 10, -5, 5);
  arc(0, 5, -5, 5, 0, 0);
  AddLines(list, kRectangle, "A");
  AddLines(list, {{0, 0, 5, 5}, {5, 5, 10, 0}}, "C");  // open: no wire
  std::vector<std::string> names;
  std::vector<WireMeasure> got = Wires(list, &names);
  ASSERT_EQ(got.size(), 2u);
  // Layer A was added last but comes first, so the wires are not in the order of drawing. The open
  // layer C yields neither wire nor name, which keeps both lists in step; got[1] is thus the slot.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  // The middle is 20 by 10, and the two half circles make one circle of radius 5: 200 + 78.54.
  EXPECT_NEAR(got[1].area, 200 + 3.14159265358979 * 25, 1e-4);
}

TEST(SectionWires, BuilderStateAndMissingFiles) {
  CProfileSectionBuilder b;
  b.sectionsCount = 7;
  TopTools_ListOfShape wires;
  // The stale entry shows that a file that cannot be read still clears the names, so they never
  // disagree with the empty wire list.
  std::vector<std::string> names = {"stale"};
  ReadDxfEdges(b, "/nonexistent/x.dxf", &names, wires, 1);
  EXPECT_TRUE(wires.IsEmpty());
  EXPECT_TRUE(names.empty());
  MEntitiesList list;
  AddLines(list, kRectangle);
  // Set to 1 on purpose: the run must clear this flag, while sectionsCount has to survive it.
  b.showAutoPosDxf = 1;
  DxfEntitiesToEdges(b, list, wires, nullptr, 1);
  EXPECT_EQ(b.sectionsCount, 7);
  EXPECT_EQ(b.showAutoPosDxf, 0);
}

// A section written as a drawing and read back lies where it was: an asymmetric L is not mirrored.
TEST(SectionWires, WrittenSectionReadsBackInPlace) {
  auto p = [](double y, double z) { return gp_Pnt(0, y, z); };
  const gp_Pnt pts[] = {p(-50, 0), p(0, 0), p(0, 30), p(-5, 30), p(-5, 5), p(-50, 5)};
  BRepBuilderAPI_MakeWire mw;
  // Each edge starts where the one before ended, as MakeWire needs, and the modulo closes the
  // loop.
  for (int i = 0; i < 6; ++i) mw.Add(BRepBuilderAPI_MakeEdge(pts[i], pts[(i + 1) % 6]).Edge());
  MEntitiesList out;
  ASSERT_EQ(SectionShapeToDxf(mw.Wire(), "L", out), 6);
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's file.
  std::string path = (std::filesystem::temp_directory_path() / ("tornix_section_rt_" + std::to_string(::getpid()) + ".dxf")).string();
  std::filesystem::remove(path);
  ASSERT_EQ(WriteDXF(path.c_str(), &out, nullptr, 0, 0, 0, nullptr), 0);
  CProfileSectionBuilder b;
  TopTools_ListOfShape wires;
  ReadDxfEdges(b, path, nullptr, wires, 1);
  std::filesystem::remove(path);
  std::vector<WireMeasure> got = Measure(wires);
  ASSERT_EQ(got.size(), 1u);
  // The long leg is 50 by 5 and the upright 5 by 25 above it, 375 in all. A mirrored L would have
  // the same area, so the limits below are what detects it: y would run from 0 to 50.
  EXPECT_NEAR(got[0].area, 50 * 5 + 5 * 25, 1e-6);
  EXPECT_NEAR(got[0].y0, -50, 1e-6);
  EXPECT_NEAR(got[0].y1, 0, 1e-6);
  EXPECT_NEAR(got[0].z0, 0, 1e-6);
  EXPECT_NEAR(got[0].z1, 30, 1e-6);
  // The long leg stays on the side it was drawn: the point (-50, 2.5) lies inside the section.
  EXPECT_EQ(SectionPointFromDxf(50, 2.5).Y(), -50);
}

}  // namespace

TEST(SectionDisplay, ShapesAndConstructionInTheViewsColours) {
  auto edge = [](gp_Pnt a, gp_Pnt b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); };
  int context = 0;
  CProfileSectionBuilder b(&context);
  const gp_Pnt A(0, 0, 0), B(0, 10, 0), C(0, 10, 10);
  b.sectionShapes.push_back({BRepBuilderAPI_MakeWire(edge(A, B), edge(B, C), edge(C, A)).Wire()});
  for (int tag : {1, 0, -1, -2, -3, 2}) b.taggedEdges.push_back({tag, edge(A, B)});
  std::vector<int> colours;
  // One section wire and five of the six tagged edges give six colours; their order is checked as
  // well.
  for (const SectionPresentationItem& i : SectionShapesPresentation(b)) colours.push_back(i.colour);
  EXPECT_EQ(colours, (std::vector<int>{25, 62, 64, 510, 498, 412}));  // tag 2 and above are not shown

  // Vertices by their edge count, projected onto the plane; line buckets as their segments.
  b.AddEdgeToGraph(edge(A, B), 1, A, B);
  b.AddEdgeToGraph(edge(B, C), 1, B, C);
  EdgeBucketLine line;
  line.start = gp_Pnt(5, 1, 1), line.end = gp_Pnt(5, 4, 1);
  b.buckets.lines["k"].push_back(line);
  std::map<int, int> byColour;
  for (const SectionPresentationItem& i : SectionConstructionPresentation(b, new Geom_Plane(A, gp_Dir(1, 0, 0)), A)) {
    ++byColour[i.colour];
    // A marker size above 0 tells a vertex from a segment. The bucket's line lies at x = 5 and is
    // not checked here.
    if (i.markerSize > 0) EXPECT_NEAR(i.point.X(), 0, 1e-12);
  }
  EXPECT_EQ(byColour[229], 2);  // A and C have one edge
  EXPECT_EQ(byColour[412], 1);  // B has two
  EXPECT_EQ(byColour[510], 1);

  std::vector<size_t> drawn;
  // The sink refers to locals of this test, so it has to be taken out again before they go out of
  // scope.
  InstallSectionDisplaySink([&](const void* c, const std::vector<SectionPresentationItem>& items) {
    EXPECT_EQ(c, &context);
    drawn.push_back(items.size());
  });
  ShowSectionShapes(b);
  // A builder without a context has no view to draw in and must not reach the sink, hence the
  // single entry expected at the end.
  CProfileSectionBuilder noView;
  ShowSectionShapes(noView);
  InstallSectionDisplaySink(nullptr);
  // Six items although the graph and a bucket are filled by now: this call shows the sections and
  // tagged edges, not the construction.
  EXPECT_EQ(drawn, std::vector<size_t>{6});
}
