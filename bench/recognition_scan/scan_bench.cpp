// The scan recognition of a 6 m bar of 60 x 80 with growing numbers of milled features on its top
// (pockets with rounded corners and drilled holes in turn): the whole pipeline with its face
// scan, committed into the piece; and the adjacency walk over a strip of 20 000 faces. Serial.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <benchmark/benchmark.h>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include "bench/support/recognition_bar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/scan_pipeline.h"
#include "tests/recognition_scan/scan_solids.h"

namespace {

// Builds a bar with pockets and holes cut into its top, then times two things: the full scan
// pipeline on that bar, and face identification with an adjacency walk on a strip. The bar is
// built once per benchmark run and shared by its iterations, while the run and scan objects are
// new in each. Since the pipeline commits its machinings into the shared bar, they must be removed
// between iterations.
struct Piece : bench_support::RecognitionBar {
  explicit Piece(int n)
      : RecognitionBar("recognition_scan_bench", std::string(TORNIX_SOURCE_DIR) + "/tests/recognition_scan/lav/") {
    cpdata->CadImportSettings.AutomaticPieceRotation = 1;
    cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 1;
    bar.isSolid = 1;
    section = scan_test::HeadSection(box);
    TopTools_ListOfShape tools;
    // The features share 5900 of the length: for 50 of them the step is 118, so x runs from 50 to
    // 5832.
    const double step = 5900.0 / n;
    for (int i = 0; i < n; ++i) {
      const double x = 50 + step * i;
      if (i % 2 == 0)
        tools.Append(scan_test::ToolBox(gp_Pnt(x, -40, 70), 40, 20, 20, 5));
      else
        tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x + 20, -30, 70), gp_Dir(0, 0, 1)), 5, 11).Shape());
    }
    CutOut(tools);
  }
  TopTools_ListOfShape section;
};

using bench_support::MaxRssKb;

void BM_ScanRecognitionOfMilledFeatures(benchmark::State& state) {
  platform::ScopedUi quiet(std::make_unique<platform::ScriptedUi>());
  Piece piece(static_cast<int>(state.range(0)));
  // Read once the piece is built, so its construction is not counted as growth.
  const long before = MaxRssKb();
  int found = 0, faces = 0, paths = 0;
  for (auto _ : state) {
    recognition::RecognitionRun run;
    piece.Prepare(run);
    recognition::scan::COCCFaceScan fs;
    recognition::scan::ScanRunOptions o;
    // Returns the section stored by the constructor, whatever shape is passed in.
    o.section = [&](const TopoDS_Shape&) { return piece.section; };
    found = recognition::scan::AutomaticFeatureRecognition_2(run, fs, 0, o);
    faces = static_cast<int>(fs.faceMap.size());
    paths = static_cast<int>(fs.paths.size());
    // The bar holds plain pointers, so the cuts are deleted and the list cleared before the next
    // iteration; the pause keeps this out of the time.
    state.PauseTiming();
    for (QCut* c : piece.bar.cuts) delete c;
    piece.bar.cuts.clear();
    state.ResumeTiming();
  }
  state.counters["machinings"] = found;
  state.counters["faces"] = faces;
  state.counters["paths"] = paths;
  state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - before);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScanRecognitionOfMilledFeatures)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FaceScanOfAStrip(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const TopoDS_Shell shell = scan_test::Strip(n);
  size_t walked = 0;
  for (auto _ : state) {
    recognition::scan::COCCFaceScan fs;
    // The scan is new in each iteration, so the measured time covers this step as well as the
    // walk.
    fs.IdentifyFaces(shell, gp_Pnt(0, 0, 0), gp_Pnt(n, 1, 0));
    std::vector<int> keys;
    const TopoDS_Face first = TopoDS::Face(TopExp_Explorer(shell, TopAbs_FACE).Current());
    fs.WalkAdjacentFaces(ShapeAnalysis::OuterWire(first), fs.KeyOf(first), keys, true, nullptr, 0);
    walked = keys.size();
  }
  state.counters["walked"] = static_cast<double>(walked);
  state.SetComplexityN(n);
}
BENCHMARK(BM_FaceScanOfAStrip)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
