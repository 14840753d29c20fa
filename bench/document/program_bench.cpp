// A program archive of 1, 10 and 100 pieces (the frame sample, placed one after the other)
// written and opened again: the time for each and per piece.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "document/prg_archive.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

struct ProgramSetup {
  ldt_test::SampleEnvironment env{"program_bench"};
  ProgramSetup() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
};

// With `pieces` at 0 the loop is skipped and the result is an empty document that still has its
// folders and tools, which is what BM_OpenProgram loads into.
std::unique_ptr<CCAMDoc> DocumentOf(ProgramSetup& setup, int pieces) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->settings.workFolder = setup.env.Folder();
  doc->settings.dxfFolder = setup.env.DxfFolder();
  doc->settings.tmpFolder = setup.env.Folder() + "tmp/";
  std::filesystem::create_directories(doc->settings.tmpFolder);
  doc->m_tools = ldt_test::OneTool();
  const std::string sample = ldt_test::SamplesDir() + "/pieces/JAMB.ldt";
  for (int i = 0; i < pieces; ++i) {
    QBar* bar = nullptr;
    ldt::LoadLDTFile(sample, &bar, doc->m_tools, 1, doc.get());
    // Spaces the pieces 100 apart on the second axis: the first stays at 0, the fourth is at 300.
    bar->shapeOffset[1] = 100.0 * i;
    doc->AddBar(bar);
  }
  return doc;
}

// The flags multiply n by the iterations, divide by the measured time and invert the result, which
// leaves seconds per piece: 10 pieces over 5 iterations in 2 s is a rate of 25, shown as 0.04 s.
void PerPiece(benchmark::State& state, int n) {
  state.counters["pieces"] = n;
  state.counters["per_piece"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveProgram(benchmark::State& state) {
  static ProgramSetup setup;
  const int n = static_cast<int>(state.range(0));
  auto doc = DocumentOf(setup, n);
  // Every iteration writes to this same path, from a document built once before the timing.
  const std::string path = setup.env.Folder() + "bench_save.prg";
  for (auto _ : state)
    if (!document::SaveProgramTo(*doc, path)) state.SkipWithError("not written");
  PerPiece(state, n);
}
BENCHMARK(BM_SaveProgram)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_OpenProgram(benchmark::State& state) {
  static ProgramSetup setup;
  const int n = static_cast<int>(state.range(0));
  const std::string path = setup.env.Folder() + "bench_open.prg";
  {
    // The inner scope frees the document that wrote the archive before the timed loop begins.
    auto doc = DocumentOf(setup, n);
    document::SaveProgramTo(*doc, path);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs a fresh empty document, because the check below expects exactly n pieces
    // after loading. Building it is kept out of the timing.
    auto doc = DocumentOf(setup, 0);
    state.ResumeTiming();
    if (document::LoadProgram(*doc, path) != 1 || doc->BarCount() != n) state.SkipWithError("not opened");
    state.PauseTiming();
    // Freed while the clock is stopped; otherwise the destructor would run at the end of the pass
    // and count as opening time.
    doc.reset();
    state.ResumeTiming();
  }
  PerPiece(state, n);
}
BENCHMARK(BM_OpenProgram)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
