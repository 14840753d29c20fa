// Saving and output of documents of 1, 10 and 100 pieces: the LDT packages written and opened
// again (time per piece), and a lot of 100 pieces compiled into an LDA program through the
// compiler library as the program does it (time per piece and the library's share).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "document/program_output.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/compiler/sample_lot.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

namespace fs = std::filesystem;

// Fixture behind the three benchmarks of this file. Members are initialised in declaration order,
// so the installed lot already exists when the constructor body writes to its Tornix.ini. The
// destructor body runs before the members are destroyed and removes only the scratch folder.
struct Setup {
  ldt_test::SampleEnvironment env{"output_bench", false};
  compiler_test::InstalledLot lot{TORNIX_SAMPLES, "output_bench"};
  fs::path scratch = fs::temp_directory_path() / ("output_bench_" + std::to_string(::getpid()));
  Setup() {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    platform::IniWriteString(lot.Lot("Prog/Tornix.ini").string(), "EDITOR", "DEBUG_LDA", "0");
    // Drops the cached INI contents, so that the next read parses the file again and finds the
    // DEBUG_LDA value just written.
    platform::IniClearCache();
    fs::create_directories(scratch);
  }
  ~Setup() { fs::remove_all(scratch); }
};

// The fixture is built on the first call and then shared until the process exits, so its cost
// falls in the untimed preparation of whichever benchmark runs first.
Setup& Env() {
  static Setup setup;
  return setup;
}

// A document of `n` pieces, each the frame sample read from the installed lot.
std::unique_ptr<CCAMDoc> DocumentOf(int n) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->settings.tmpFolder = (Env().scratch / "tmp").string() + "/";
  doc->settings.machineName = "LOT_ONE";
  doc->m_tools = ldt_test::OneTool();
  const std::string piece = Env().lot.Lot("Ldt/JAMB.ldt").string();
  doc->OnOpenDocument(piece);
  // OnOpenDocument has already brought in the first piece, so the loop starts at 1: for n = 100 it
  // loads 99 more.
  for (int i = 1; i < n; ++i) {
    QBar* bar = nullptr;
    ldt::LoadLDTFile(piece, &bar, doc->m_tools, 1, doc.get());
    doc->AddBar(bar);
  }
  for (int i = 0; i < doc->BarCount(); ++i) {
    // All pieces come from the same file, so numbering from JAMB-1 gives each a distinct name.
    doc->m_vBar[i]->name = "JAMB-" + std::to_string(i + 1);
    doc->SetBarModified(i, false);
  }
  return doc;
}

document::PackageSources Sources() {
  document::PackageSources s;
  s.tmpFolder = (Env().scratch / "tmp").string() + "/";
  s.workFolder = Env().env.Folder();
  s.dxfFolder = Env().env.DxfFolder();
  s.machineName = "LOT_ONE";
  s.version = "5.0/0";
  return s;
}

// The document is built before the loop, so only the writing is timed. Each iteration writes the
// same files P0.ldt, P1.ldt and so on again. The rate divides all pieces written by the measured
// time: 20 iterations of 100 pieces in 4 s give 500 pieces per second.
void BM_PackageSave(benchmark::State& state) {
  auto doc = DocumentOf(static_cast<int>(state.range(0)));
  const auto sources = Sources();
  const document::PackageOptions options;
  for (auto _ : state)
    for (int i = 0; i < doc->BarCount(); ++i)
      document::SaveLdtPackage(*doc->m_vBar[i], (Env().scratch / ("P" + std::to_string(i) + ".ldt")).string(), sources,
                            options);
  state.counters["pieces_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

void BM_PackageOpen(benchmark::State& state) {
  auto doc = DocumentOf(static_cast<int>(state.range(0)));
  const auto sources = Sources();
  // The packages to be read are written here, ahead of the timed loop.
  for (int i = 0; i < doc->BarCount(); ++i)
    document::SaveLdtPackage(*doc->m_vBar[i], (Env().scratch / ("P" + std::to_string(i) + ".ldt")).string(), sources,
                             {});
  ToolArray tools = ldt_test::OneTool();
  for (auto _ : state) {
    for (int i = 0; i < doc->BarCount(); ++i) {
      const std::string name = "P" + std::to_string(i) + ".ldt";
      std::vector<document::PackageMember> members;
      document::ReadPackageMembers((Env().scratch / name).string(), members);
      for (const auto& m : members) {
        // Only the member named like the package itself is parsed as a piece; the others are read
        // from the package but skipped.
        if (m.name != name) continue;
        QBar* bar = nullptr;
        ldt::LdtArchive archive{name, m.bytes, doc.get()};
        ldt::LoadLDT(archive, nullptr, &bar, tools, 1);
        // The piece was never added with AddBar, so it is handed over here on every pass instead
        // of piling up; this is part of the measured time.
        doc->DeleteBar(bar);
      }
    }
  }
  state.counters["pieces_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

// The lot through the program: list written, library loaded, called and freed, list removed.
void BM_LotOutput(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto doc = DocumentOf(n);
  document::ProgramOutput output(*doc);
  output.ldtNames.assign(n, "JAMB");
  std::vector<document::ListPiece> pieces;
  // The list entry carries the piece's own name, such as JAMB-7, beside JAMB, the name of the file
  // in the lot that all of them share.
  for (QBar* bar : doc->m_vBar) pieces.push_back({bar, bar->name, "JAMB"});
  double total = 0, list = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    bool cancelled = false;
    // The list is written once on its own to learn what that step costs; this time goes into
    // `list`, not into `total`.
    output.WriteList(document::OutputRoute::Lda, pieces, (Env().scratch / "list.tmp").string(), 1, {}, cancelled);
    const auto t1 = std::chrono::steady_clock::now();
    if (output.Run(document::OutputRoute::Lda, {}) != 1) state.SkipWithError("the compile failed");
    const auto t2 = std::chrono::steady_clock::now();
    list += std::chrono::duration<double>(t1 - t0).count();
    total += std::chrono::duration<double>(t2 - t1).count();
  }
  // `total` covers the Run calls alone: 5 s over 10 iterations of 100 pieces is 5 ms per piece. If
  // the separate list writing took 0.5 s in those iterations, the share below is (5 - 0.5) / 5 =
  // 0.9.
  state.counters["ms_per_piece"] = 1000 * total / static_cast<double>(state.iterations()) / n;
  // Everything of the run but the list the program writes is the library's.
  state.counters["library_share"] = total > 0 ? (total - list) / total : 0;
}

BENCHMARK(BM_PackageSave)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageOpen)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotOutput)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
