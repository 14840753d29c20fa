// Loading the sample program, machine and recognition INIs into the runtime data, and reading
// N keys of a generated INI of N keys: the cost grows with the keys read, the file is parsed once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolder() {
  static fs::path dir = [] {
    const fs::path d = platform::MakePrivateFolder("tornix-core-bench");  // removed at exit
    setenv("XDG_DATA_HOME", (d / "data").c_str(), 1);
    setenv("TORNIX_ROOT", (d / "root").c_str(), 1);
    for (const char* f : {"Tornix.INI", "Machine.ini", "Recognition.ini"})
      fs::copy_file(fs::path(TORNIX_SAMPLES) / "config" / f, d / f);
    return d;
  }();
  return dir;
}

void LoadSampleConfiguration(benchmark::State& state) {
  fs::path dir = BenchFolder();
  std::string folder = dir.string() + "/";
  for (auto _ : state) {
    CTornixRuntimeData data(folder, (dir / "Tornix.INI").string());
    data.LoadIniSettings();
    data.WorkFolders.MachineFolder = folder;
    data.LoadRecognitionIni();
    data.LoadMachineIni(0);
    benchmark::DoNotOptimize(data.MachineDescription.IdToolHolder);
  }
}
BENCHMARK(LoadSampleConfiguration)->Unit(benchmark::kMicrosecond);

std::string GeneratedIni(int keys) {
  fs::path file = BenchFolder() / ("gen" + std::to_string(keys) + ".ini");
  if (!fs::exists(file)) {
    std::ofstream out(file, std::ios::binary);
    for (int s = 0; s < keys / 100; ++s) {
      out << "[SECTION" << s << "]\r\n";
      for (int k = 0; k < 100; ++k) out << "KEY" << k << "=" << (s * 100 + k) << ",5\r\n";
    }
  }
  return file.string();
}

// Every key of a file of `keys` keys, read through the cache (parsed once).
void ReadAllKeys(benchmark::State& state) {
  int keys = static_cast<int>(state.range(0));
  std::string file = GeneratedIni(keys);
  std::vector<std::string> sections, names;
  for (int s = 0; s < keys / 100; ++s) sections.push_back("SECTION" + std::to_string(s));
  for (int k = 0; k < 100; ++k) names.push_back("KEY" + std::to_string(k));
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& s : sections)
      for (const std::string& k : names) sum += ReadIniReal(file, s, k, 0.0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * keys);
  state.SetComplexityN(keys);
}
BENCHMARK(ReadAllKeys)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A fixed 1000 keys of files of growing size: the per-key cost must not grow with the file.
void ReadThousandKeys(benchmark::State& state) {
  int keys = static_cast<int>(state.range(0));
  std::string file = GeneratedIni(keys);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
      int n = (i * 7919) % keys;
      sum += ReadIniReal(file, "SECTION" + std::to_string(n / 100), "KEY" + std::to_string(n % 100), 0.0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadThousandKeys)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The first read after a change parses the file again.
void ParseAfterChange(benchmark::State& state) {
  std::string file = GeneratedIni(10000);
  for (auto _ : state) {
    platform::IniClearCache();
    benchmark::DoNotOptimize(ReadIniReal(file, "SECTION5", "KEY5", 0.0));
  }
}
BENCHMARK(ParseAfterChange)->Unit(benchmark::kMillisecond);

}  // namespace
