// Opening a piece list (a package of 1, 10 and 100 pieces of the three sample profiles, each
// piece of a length of its own among five) into an empty document: the profile solids built from
// cold for every open (pieces of one profile and length still share them) against the solids
// kept from an open before, and the pieces read serially
// (TORNIX_THREADS=1) against read ahead on every core. Figures per piece; CPU over elapsed time
// shows how many cores the open keeps busy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "document/piece_lists.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"
#include "profiles/solid_cache.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  ldt_test::SampleEnvironment env{"list_open_bench"};
  fs::path scratch = fs::temp_directory_path() / ("list_open_bench_" + std::to_string(::getpid()));
  std::map<int, std::string> lists;
  Setup() {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    fs::create_directories(scratch / "ldt");
  }
  ~Setup() { fs::remove_all(scratch); }

  document::DocSettings Settings() const {
    document::DocSettings s;
    s.dxfFolder = env.DxfFolder();
    s.workFolder = env.Folder();
    s.tmpFolder = (scratch / "tmp").string() + "/";
    s.ldtFolder = (scratch / "ldt").string() + "/";
    return s;
  }

  // The list of n pieces, written once.
  const std::string& List(int n) {
    auto it = lists.find(n);
    if (it != lists.end()) return it->second;
    CCAMDoc doc;
    doc.settings = Settings();
    doc.m_tools = ldt_test::OneTool();
    const char* samples[] = {"JAMB", "SASH", "MULLION"};
    for (int i = 0; i < n; ++i) {
      QBar* bar = nullptr;
      const std::string sample = ldt_test::SamplesDir() + "/pieces/" + samples[i % 3] + ".ldt";
      if (ldt::LoadLDTFile(sample, &bar, doc.m_tools, 1, &doc) != ldt::kLoadOk || !bar) std::abort();
      bar->name = "P" + std::to_string(i);
      bar->length = 1000 + 250 * (i % 5);
      doc.AddBar(bar);
      const fs::path folder = scratch / "ldt" / bar->profile->series;
      fs::create_directories(folder);
      std::string why;
      if (!ldt::SaveLDTFile(bar, (folder / (bar->name + ".ldt")).string(), &why)) std::abort();
    }
    const std::string path = (scratch / ("LOT" + std::to_string(n) + ".GVPL")).string();
    if (!document::SaveGvplList(doc, path, "5, 0, 4, 2818")) std::abort();
    return lists.emplace(n, path).first->second;
  }
};

Setup& Env() {
  static Setup setup;
  return setup;
}

void OpenList(benchmark::State& state, bool cached, bool serial) {
  const int n = static_cast<int>(state.range(0));
  const std::string& list = Env().List(n);
  if (serial) setenv("TORNIX_THREADS", "1", 1);
  else unsetenv("TORNIX_THREADS");
  profiles::ClearSolidCache();
  const std::string folder = (Env().scratch / "x").string() + "/";
  auto open = [&] {
    auto doc = std::make_unique<CCAMDoc>();
    doc->settings = Env().Settings();
    doc->m_tools = ldt_test::OneTool();
    return std::pair{document::LoadGvplList(*doc, list, folder), std::move(doc)};
  };
  // Cached: the profiles kept from an open before the timed ones.
  if (cached) open();
  std::clock_t cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    if (!cached) profiles::ClearSolidCache();
    const std::clock_t c0 = std::clock();
    const auto t0 = std::chrono::steady_clock::now();
    auto [loaded, doc] = open();
    if (loaded != n) state.SkipWithError("pieces missing");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += std::clock() - c0;
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  unsetenv("TORNIX_THREADS");
  state.counters["per_piece_ms"] = 1000 * wall / static_cast<double>(state.iterations()) / n;
  state.counters["cores"] = wall > 0 ? static_cast<double>(cpu) / CLOCKS_PER_SEC / wall : 0;
}

void BM_ListOpenColdSerial(benchmark::State& s) { OpenList(s, false, true); }
void BM_ListOpenCachedSerial(benchmark::State& s) { OpenList(s, true, true); }
void BM_ListOpenColdParallel(benchmark::State& s) { OpenList(s, false, false); }
void BM_ListOpenCachedParallel(benchmark::State& s) { OpenList(s, true, false); }
BENCHMARK(BM_ListOpenColdSerial)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOpenCachedSerial)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOpenColdParallel)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOpenCachedParallel)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
