// Building the solid of the window-frame sample for machining-free bars, against Open CASCADE's
// bare prism of the same section face in the same run.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/runtime_data.h"
#include "model/qbar.h"
#include "profiles/qprofile.h"
#include "profiles/solid_cache.h"

namespace {

const std::string kFrame = std::string(TORNIX_SAMPLES) + "/profiles/Dxf/FRAMES/W7058.DXF";

// Each profile is built with a pointer to its bar. The bars are held by unique_ptr, so their
// addresses stay put while the vector grows, and they are declared first, so the profiles are
// destroyed before them.
struct Bars {
  std::vector<std::unique_ptr<QBar>> bars;
  std::vector<std::unique_ptr<profiles::QProfile>> profiles;
  Bars(int n, double angle) {
    for (int i = 0; i < n; ++i) {
      bars.push_back(std::make_unique<QBar>(nullptr));
      QBar& b = *bars.back();
      // Gives each bar its own length, 1000 to 1099 for a hundred bars; OneProfile sets them all
      // back to 1000.
      b.length = 1000 + i;
      b.endAngle1 = b.endAngle2 = angle;
      profiles.push_back(std::make_unique<profiles::QProfile>(&b, kFrame.c_str(), false));
      // Assigned after the profile is constructed, so these sizes stand whatever its constructor
      // does to the bar.
      b.height = 58;
      b.width = 70;
    }
  }
};

void FrameSolids(benchmark::State& state, double angle) {
  Bars bars(static_cast<int>(state.range(0)), angle);
  for (auto _ : state)
    for (auto& p : bars.profiles) benchmark::DoNotOptimize(p->CompileOCC_ExtrudeSOLID(nullptr));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BarePrisms(benchmark::State& state) {
  Bars bars(1, 90);
  bars.profiles[0]->CompileOCC_ExtrudeSOLID(nullptr);
  TopoDS_Shape face;
  // The section face of the built solid: the one at x = 0.
  for (TopExp_Explorer ex(bars.profiles[0]->Solids().profileSolid, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& f = TopoDS::Face(ex.Current());
    BRepAdaptor_Surface s(f);
    // The surface type is tested first because Plane() raises an exception on a surface that is
    // not a plane. The direction may point either way along x, and the location test rejects a
    // parallel end plane such as one at x = 1000.
    if (s.GetType() == GeomAbs_Plane && std::abs(s.Plane().Axis().Direction().X()) > 0.99 &&
        std::abs(s.Plane().Location().X()) < 1e-9) {
      face = f;
      break;
    }
  }
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int i = 0; i < n; ++i)
      benchmark::DoNotOptimize(BRepPrimAPI_MakePrism(face, gp_Vec(1000 + i, 0, 0), false, true).Shape());
  state.SetItemsProcessed(state.iterations() * n);
}

// n bars of one profile and one length (a package of one piece): every solid built, against
// the solid of the first shared by the others.
void OneProfile(benchmark::State& state, bool cached) {
  Bars bars(static_cast<int>(state.range(0)), 90);
  for (auto& b : bars.bars) b->length = 1000;
  for (auto _ : state) {
    // Emptied in each round, so even the cached variant builds its first solid anew: with 100 bars
    // it can share that one 99 times, while the cold variant clears the cache before each bar.
    profiles::ClearSolidCache();
    for (auto& p : bars.profiles) {
      if (!cached) profiles::ClearSolidCache();
      // Drops the solids this profile kept from the round before, so that CompileOCC does not
      // start with them in place.
      p->Solids().Clear();
      p->CompileOCC(nullptr, 0);
      benchmark::DoNotOptimize(p->Solids().profileSolid);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_OneProfileCold(benchmark::State& state) { OneProfile(state, false); }
void BM_OneProfileCached(benchmark::State& state) { OneProfile(state, true); }

void SetUpRuntime() {
  // Static, because cpdata keeps pointing to it after the function returns.
  static CTornixRuntimeData data("/tmp/", "/tmp/tornix_bench_none.ini");
  data.WorkFolders.WorkFolder = std::string(TORNIX_SAMPLES) + "/profiles/";
  cpdata = &data;
}

// Initialising this constant runs the set-up before main, and so before any benchmark body builds
// a profile; the comma expression only supplies a value to store.
const int kSetUp = (SetUpRuntime(), 0);

}  // namespace

BENCHMARK_CAPTURE(FrameSolids, square_ends, 90.0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameSolids, mitred_45, 45.0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePrisms)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneProfileCold)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneProfileCached)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
