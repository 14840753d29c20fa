// Each section algorithm on 6 m bars of the sample profiles, beside the kernel's bare plane
// section of the same bar; and the automatic section of a bar with 100 holes.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_launcher.h"
#include "tests/sections/section_fixtures.h"

using namespace sections;

namespace {

const char* kProfiles[] = {"TUBES/RT6040.DXF", "ANGLES/L5030.DXF", "FRAMES/W7058.DXF"};
constexpr double kBar = 6000;

const TopoDS_Shape& Bar(int profile) {
  static std::map<int, TopoDS_Shape> bars;
  auto it = bars.find(profile);
  if (it == bars.end())
    it = bars.emplace(profile, sectiontest::Extrude(sectiontest::ReadWires(std::string(TORNIX_SAMPLES) +
                                                                           "/profiles/Dxf/" + kProfiles[profile]),
                                                    kBar))
             .first;
  return it->second;
}

void Algorithm(benchmark::State& state, const std::function<int(CProfileSectionBuilder&, const TopoDS_Shape&)>& run) {
  const TopoDS_Shape& bar = Bar(static_cast<int>(state.range(0)));
  int wires = 0;
  for (auto _ : state) {
    CProfileSectionBuilder b;
    wires = run(b, bar);
    benchmark::DoNotOptimize(wires);
  }
  state.counters["wires"] = wires;
  if (wires <= 0) state.SkipWithError("no section");
}

void BM_Alg00(benchmark::State& s) {
  Algorithm(s, [](CProfileSectionBuilder& b, const TopoDS_Shape& bar) {
    return DxfAlgorithm00MixSections(b, bar, "", 0, 1, 1, 1, nullptr);
  });
}
void BM_Alg01(benchmark::State& s) {
  Algorithm(s, [](CProfileSectionBuilder& b, const TopoDS_Shape& bar) { return DxfAlgorithm01Sections(b, bar, "", 0, 1); });
}
void BM_Alg03(benchmark::State& s) {
  Algorithm(s, [](CProfileSectionBuilder& b, const TopoDS_Shape& bar) { return DxfAlgorithm03AllEdges(b, bar, "", 1); });
}
void BM_Alg04(benchmark::State& s) {
  Algorithm(s, [](CProfileSectionBuilder& b, const TopoDS_Shape& bar) { return DxfAlgorithm04Rays(b, bar, "", 1); });
}
void BM_Alg07(benchmark::State& s) {
  Algorithm(s, [](CProfileSectionBuilder& b, const TopoDS_Shape& bar) {
    return DxfAlgorithm07IntelliEdges(b, bar, "", 0, 1);
  });
}

// The kernel alone: one plane across the middle of the bar.
void BM_BareSection(benchmark::State& state) {
  const TopoDS_Shape& bar = Bar(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BRepAlgoAPI_Section section(bar, gp_Pln(gp_Pnt(kBar / 2, 0, 0), gp_Dir(1, 0, 0)), Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    benchmark::DoNotOptimize(section.SectionEdges().Size());
  }
}

// The launcher on the frame bar with 100 holes through it.
void BM_LauncherHundredHoles(benchmark::State& state) {
  static TopoDS_Shape holed;
  if (holed.IsNull()) {
    TopoDS_Compound holes;
    BRep_Builder bb;
    bb.MakeCompound(holes);
    // Seven on the cuts of the first attempt, the others spread along the bar.
    for (int i = 0; i < 100; ++i) {
      const double x = i < 7 ? (i + 1) * kBar / 8 : 45 + (i - 7) * 63.5;
      bb.Add(holes, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, -10, -100), gp_Dir(0, 0, 1)), 3, 300).Shape());
    }
    holed = BRepAlgoAPI_Cut(Bar(2), holes).Shape();
  }
  SolidSectionResult r;
  for (auto _ : state) r = FindSolidSection(holed, {});
  state.counters["attempts"] = r.attempts;
  if (r.code != SolidSectionCode::Found && r.code != SolidSectionCode::FoundByFallback)
    state.SkipWithError("no section");
}

// A frame bar with a plate on its head, where no run of 00 succeeds: the launcher stops at its
// time limit of one second, then reads the section from the faces.
void BM_LauncherTimeLimit(benchmark::State& state) {
  static TopoDS_Shape plated;
  if (plated.IsNull())
    plated = BRepAlgoAPI_Fuse(Bar(2), BRepPrimAPI_MakeBox(gp_Pnt(0, -120, -40), 5, 160, 160).Shape()).Shape();
  SolidSectionRequest request;
  request.timeoutSeconds = 1;
  SolidSectionResult r;
  for (auto _ : state) r = FindSolidSection(plated, request);
  state.counters["attempts"] = r.attempts;
  state.counters["fallback"] = r.code == SolidSectionCode::FoundByFallback;
}

}  // namespace

BENCHMARK(BM_LauncherTimeLimit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Alg00)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alg01)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alg03)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alg04)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alg07)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSection)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LauncherHundredHoles)->Unit(benchmark::kMillisecond)->Iterations(1);
