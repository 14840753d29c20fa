// Reading a large INI file: parse cost and per-key lookup cost as the number of keys grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini.h"
#include "platform/text.h"

namespace {

std::string MakeIni(int keys) {
  std::string s;
  const int perSection = 50;
  for (int i = 0; i < keys; ++i) {
    if (i % perSection == 0) s += platform::Format("[Section%d]\r\n", i / perSection);
    s += platform::Format("Key%d = value number %d\r\n", i, i);
  }
  return s;
}

std::filesystem::path WriteIni(int keys) {
  std::string dir = (std::filesystem::temp_directory_path() / "tornix-bench-XXXXXX").string();
  ::mkdtemp(dir.data());
  const auto file = std::filesystem::path(dir) / "big.ini";
  std::ofstream(file, std::ios::binary) << MakeIni(keys);
  return file;
}

// Parsing the whole file once.
void BM_IniParse(benchmark::State& state) {
  const std::string bytes = MakeIni(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::IniDocument::Parse(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IniParse)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

// Reading every key of a file through the cached file functions, cold cache each round.
void BM_IniReadAllKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const auto file = WriteIni(keys);
  const std::string path = file.string();
  for (auto _ : state) {
    platform::IniClearCache();
    for (int i = 0; i < keys; ++i) {
      benchmark::DoNotOptimize(platform::IniReadString(
          path, platform::Format("Section%d", i / 50), platform::Format("Key%d", i)));
    }
  }
  state.SetItemsProcessed(state.iterations() * keys);
  state.SetComplexityN(keys);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_IniReadAllKeys)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

// One write into a large file (read, edit one line, atomic rewrite).
void BM_IniWriteOneKey(benchmark::State& state) {
  const auto file = WriteIni(static_cast<int>(state.range(0)));
  const std::string path = file.string();
  int n = 0;
  for (auto _ : state) platform::IniWriteString(path, "Section0", "Key0", std::to_string(n++));
  state.SetComplexityN(state.range(0));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_IniWriteOneKey)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

}  // namespace
