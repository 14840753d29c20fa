// A piece length typed in the ribbon, for 1 000, 10 000 and 30 000 mm (the longest accepted):
// the machinings evaluated again and the piece rebuilt.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

void BM_TypedPieceLength(benchmark::State& state) {
  static ldt_test::SampleEnvironment env{"length_bench"};
  platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  CCAMDoc doc;
  doc.settings = document::DocSettings{};
  doc.settings.workFolder = env.Folder();
  doc.settings.tmpFolder = env.Folder() + "tmp/";
  doc.m_tools = ldt_test::OneTool();
  doc.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
  const double length = static_cast<double>(state.range(0));
  bool odd = false;
  for (auto _ : state) {
    // Alternating by a millimetre so that every run changes the length.
    doc.SetRibbonText(document::ID_LENGTH, platform::FormatGeneral(length - (odd ? 1 : 0), 10));
    odd = !odd;
    doc.OnLengthChange();
  }
  if (doc.m_currentBar->length < length - 1) state.SkipWithError("length refused");
}
BENCHMARK(BM_TypedPieceLength)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
