// Face analysis and line probes over every face of a generated bar with n through holes.
#include "geom3d/occ_geom3d.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Precision.hxx>

#include <cmath>
#include <memory>
#include <TopExp.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopTools_MapOfShape.hxx>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// The faces are taken from the same solid, so they share its underlying topology and can be
// matched against edge maps built from it.
struct Bar {
  TopoDS_Shape solid;
  std::vector<TopoDS_Face> faces;
};

// Each size is built once and then served from the cache, so the benchmarks call this before their
// timed loops. The returned reference stays valid as other sizes are added, because a std::map
// does not move its entries.
const Bar& MakeBar(int holes) {
  static std::map<int, Bar> cache;
  auto it = cache.find(holes);
  if (it != cache.end()) return it->second;
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10.0 * holes, 20, 10).Shape();
  TopoDS_Compound tools;
  BRep_Builder b;
  b.MakeCompound(tools);
  // The cylinders have radius 2 and run from z -1 to z 11, one unit past the bar on both sides, so
  // no tool end lies in the plane of a bar face. Three holes give centres at x 5, 15 and 25 in a
  // bar 30 long.
  for (int i = 0; i < holes; ++i)
    b.Add(tools, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10.0 * i, 10, -1), gp_Dir(0, 0, 1)), 2, 12).Shape());
  Bar bar;
  bar.solid = BRepAlgoAPI_Cut(box, tools).Shape();
  for (TopExp_Explorer ex(bar.solid, TopAbs_FACE); ex.More(); ex.Next())
    bar.faces.push_back(TopoDS::Face(ex.Current()));
  return cache.emplace(holes, bar).first->second;
}

void BM_AnalyzeFaces(benchmark::State& state) {
  const Bar& bar = MakeBar(static_cast<int>(state.range(0)));
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  for (auto _ : state)
    for (const TopoDS_Face& f : bar.faces) {
      // A fresh info for each face keeps one face's results out of the next analysis.
      FaceAxisInfo info;
      benchmark::DoNotOptimize(g.AnalyzeFaceShape(f, info, false, 0.001));
    }
  state.SetItemsProcessed(state.iterations() * bar.faces.size());
}

// The kernel's own share: the UV box and the thirty surface evaluations the sampling makes.
void BM_KernelSampling(benchmark::State& state) {
  const Bar& bar = MakeBar(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const TopoDS_Face& f : bar.faces) {
      double u0, u1, v0, v1;
      ShapeAnalysis::GetFaceUVBounds(f, u0, u1, v0, v1);
      Handle(Geom_Surface) s = BRep_Tool::Surface(f);
      // Dividing by 29 makes the first sample fall on u0 and the thirtieth on u1, while v stays at
      // v0. A range from 0 to 58 is sampled in steps of 2.
      for (int i = 0; i < 30; ++i) benchmark::DoNotOptimize(s->Value(u0 + (u1 - u0) * i / 29, v0));
    }
  state.SetItemsProcessed(state.iterations() * bar.faces.size());
}

// Through-hole probe along each hole axis (the ray test of the hole-depth decision).
void BM_HoleProbes(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const Bar& bar = MakeBar(holes);
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  // The line stands at y 12.5, which is 2.5 from the hole centre at y 10 and so 0.5 outside the
  // radius 2 wall. It therefore runs through material and meets the flat top and bottom of the
  // bar.
  for (auto _ : state)
    for (int i = 0; i < holes; ++i)
      benchmark::DoNotOptimize(
          g.CountLineShapeIntersections(bar.solid, gp_Pnt(5 + 10.0 * i, 10 + 2.5, 5), gp_Dir(0, 0, 1)));
  state.SetItemsProcessed(state.iterations() * holes);
}

// Hole records as the recognition leaves them: one per hole, working end on top.
struct HoleSet {
  // Maps each edge of the bar to the faces that meet in it, which is how a hole wall's neighbours
  // can be found.
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  std::vector<RecogFaceData> records;
};

// Runs the section analysis once per hole and caches the records, so that BM_HoleDepth times the
// depth decision alone. The map and the records both come from the cached bar of MakeBar and so
// refer to the same faces.
const HoleSet& MakeHoles(int holes) {
  static std::map<int, HoleSet> cache;
  auto it = cache.find(holes);
  if (it != cache.end()) return it->second;
  const Bar& bar = MakeBar(holes);
  HoleSet set;
  TopExp::MapShapesAndAncestors(bar.solid, TopAbs_EDGE, TopAbs_FACE, set.edgeFaces);
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  for (const TopoDS_Face& f : bar.faces) {
    double dia;
    gp_Pnt p;
    // Faces without a cylinder diameter, such as the flat sides, give no record. For a hole wall,
    // p supplies the x and y of the section line below.
    if (!g.GetFaceCylinderDiameter(f, dia, p)) continue;
    // One g serves all faces and featureFaces is appended to, so the record is reset before each
    // hole.
    g.ResetRecogFace(0);
    g.recogFace.axisDir = gp_Dir(0, 0, 1);
    g.recogFace.featureFaces.Append(f);
    g.AnalyzeRecogFaceBySections(set.edgeFaces, TColgp_SequenceOfPnt(), 3, gp_Pnt(p.X(), p.Y(), 0),
                                 gp_Pnt(p.X(), p.Y(), 10));
    // The depth equals the section line's run from z 0 to z 10, the full height of the bar. It
    // must be set before the record is copied into the set.
    g.recogFace.nominalDepth = 10;
    set.records.push_back(g.recogFace);
  }
  return cache.emplace(holes, std::move(set)).first->second;
}

// Blind-or-through decision of every hole of the bar.
void BM_HoleDepth(benchmark::State& state) {
  const HoleSet& set = MakeHoles(static_cast<int>(state.range(0)));
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  for (auto _ : state)
    for (const RecogFaceData& r : set.records) {
      // ComputeHoleDepth gets its hole through this member and not as an argument, so the copy of
      // the record is part of the measured time.
      g.recogFace = r;
      HoleDepthData d;
      benchmark::DoNotOptimize(g.ComputeHoleDepth(d, set.edgeFaces));
    }
  state.SetItemsProcessed(state.iterations() * set.records.size());
}

// The kernel's own share of it: the line-face intersections that the ray probes of every hole
// run on the faces next to its wall, each face prepared once (as the toolkit does).
void BM_HoleDepthKernel(benchmark::State& state) {
  const HoleSet& set = MakeHoles(static_cast<int>(state.range(0)));
  const Bar& bar = MakeBar(static_cast<int>(state.range(0)));
  std::vector<std::unique_ptr<IntCurvesFace_Intersector>> flat;
  for (const TopoDS_Face& f : bar.faces) {
    BRepAdaptor_Surface s(f);
    // The top and bottom planes have a normal with |Z| of 1 and pass, the side planes have 0 and
    // drop out, and the hole walls already fail the plane test. fabs makes the normal's sign
    // irrelevant.
    if (s.GetType() == GeomAbs_Plane && std::fabs(s.Plane().Axis().Direction().Z()) > 0.5)
      flat.push_back(std::make_unique<IntCurvesFace_Intersector>(f, Precision::PConfusion()));
  }
  for (auto _ : state)
    for (const RecogFaceData& r : set.records) {
      // First() needs a sequence that is not empty, so the analysis in MakeHoles must have stored
      // at least one section point and direction.
      const gp_Pnt p = r.sectionPoints.First();
      const gp_Dir& n = r.sectionDirs.First();
      // The small shift moves the line off the wall itself: a point at x 7 with direction (1, 0,
      // 0) gives a line at x 7.01.
      const gp_Lin line(gp_Pnt(p.X() + 0.01 * n.X(), p.Y() + 0.01 * n.Y(), 10), gp_Dir(0, 0, -1));
      for (auto& f : flat) {
        // With the line starting at z 10 and pointing down, the top plane lies at parameter 0 and
        // the bottom at 10. The unbounded range keeps the hit at the start clear of a range limit.
        f->Perform(line, -Precision::Infinite(), Precision::Infinite());
        benchmark::DoNotOptimize(f->NbPnt());
      }
    }
  state.SetItemsProcessed(state.iterations() * set.records.size());
}

BENCHMARK(BM_HoleDepth)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleDepthKernel)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyzeFaces)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelSampling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleProbes)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
