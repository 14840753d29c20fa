// One section of a pocket wall by a level plane, as the analysis of a recognised feature makes
// it: the wall's plane bounded 5000000 each way cut by the level, through the two planes' line
// (the form the analysis takes) and through the kernel's general section. Serial: one core.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS_Face.hxx>
#include <Geom_Plane.hxx>
#include <benchmark/benchmark.h>
#include <gp_Pln.hxx>

#include "geom3d/geom3d_plane_section.h"

namespace {

void WallSection(benchmark::State& state, bool general) {
  const TopoDS_Shape wall = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(100, -5, 65), gp_Dir(0, 1, 0)), -5e6, 5e6, -5e6, 5e6).Face();
  const Handle(Geom_Surface) level = new Geom_Plane(gp_Pnt(0, 0, 70), gp_Dir(0, 0, 1));
  size_t edges = 0;
  for (auto _ : state) {
    edges = general ? geom3d::detail::GeneralSectionEdges(wall, level).size() : geom3d::detail::SectionEdges(wall, level).size();
    benchmark::DoNotOptimize(edges);
  }
  if (edges != 1) state.SkipWithError("no section edge");
}
void BM_WallSectionByThePlanesLine(benchmark::State& state) { WallSection(state, false); }
void BM_WallSectionGeneral(benchmark::State& state) { WallSection(state, true); }
BENCHMARK(BM_WallSectionByThePlanesLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallSectionGeneral)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
