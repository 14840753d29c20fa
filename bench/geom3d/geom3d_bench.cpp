// Face analysis and line probes over every face of a generated bar with n through holes.
#include "geom3d/occ_geom3d.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

struct Bar {
  TopoDS_Shape solid;
  std::vector<TopoDS_Face> faces;
};

const Bar& MakeBar(int holes) {
  static std::map<int, Bar> cache;
  auto it = cache.find(holes);
  if (it != cache.end()) return it->second;
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10.0 * holes, 20, 10).Shape();
  TopoDS_Compound tools;
  BRep_Builder b;
  b.MakeCompound(tools);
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
      for (int i = 0; i < 30; ++i) benchmark::DoNotOptimize(s->Value(u0 + (u1 - u0) * i / 29, v0));
    }
  state.SetItemsProcessed(state.iterations() * bar.faces.size());
}

// Through-hole probe along each hole axis (the ray test of the hole-depth decision).
void BM_HoleProbes(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const Bar& bar = MakeBar(holes);
  COCCGeom3D g{geom3d::Geom3DSettings{}};
  for (auto _ : state)
    for (int i = 0; i < holes; ++i)
      benchmark::DoNotOptimize(
          g.CountLineShapeIntersections(bar.solid, gp_Pnt(5 + 10.0 * i, 10 + 2.5, 5), gp_Dir(0, 0, 1)));
  state.SetItemsProcessed(state.iterations() * holes);
}

BENCHMARK(BM_AnalyzeFaces)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelSampling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleProbes)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
