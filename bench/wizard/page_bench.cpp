// The machining wizard opened on a piece that already holds 10, 100 and 1 000 machinings, and a
// page change of it (Next, then Back, on the pages of a new hole): the time per page change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "wizard/cut_wizard.h"

namespace {

// The sample jamb with `count` holes, and the hole's macro in the work folder.
struct Piece {
  explicit Piece(long count) {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    const std::string lav = env.Folder() + "F01.LAV";
    std::filesystem::copy_file(ldt_test::SamplesDir() + "/lav/HOLE.LAV", lav,
                               std::filesystem::copy_options::overwrite_existing);
    doc.settings = document::DocSettings{};
    doc.settings.workFolder = env.Folder();
    ModelEnv::Get().workFolder = env.Folder();
    doc.m_tools = ldt_test::OneTool();
    doc.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
    QBar& bar = *doc.m_currentBar;
    while (static_cast<long>(bar.cuts.size()) < count) bar.AddCut(new QCut(&bar, lav));
  }
  ldt_test::SampleEnvironment env{"wizard_bench"};
  CCAMDoc doc;
};

void BM_WizardPageChange(benchmark::State& state) {
  Piece piece(state.range(0));
  auto wizard = wizard::CutWizard::NewLav(piece.doc, 1, nullptr, -1);
  if (!wizard) {
    state.SkipWithError("the wizard did not open");
    return;
  }
  const int last = static_cast<int>(wizard->Pages().size()) - 1;
  bool forward = true;
  for (auto _ : state) {
    if (wizard->Current() == 0) forward = true;
    if (wizard->Current() == last) forward = false;
    const bool moved = forward ? wizard->Next() : wizard->Back();
    if (!moved) forward = !forward;
  }
  state.counters["pages"] = static_cast<double>(last + 1);
  wizard->Cancel();
}
BENCHMARK(BM_WizardPageChange)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Opening the wizard on a new hole of a piece with 1 000 machinings, and cancelling it.
void BM_WizardOpenAndCancel(benchmark::State& state) {
  Piece piece(1000);
  for (auto _ : state) {
    auto wizard = wizard::CutWizard::NewLav(piece.doc, 1, nullptr, -1);
    if (!wizard) {
      state.SkipWithError("the wizard did not open");
      return;
    }
    wizard->Cancel();
  }
}
BENCHMARK(BM_WizardOpenAndCancel)->Unit(benchmark::kMicrosecond);

}  // namespace
