// Reading a large INI file: parse cost and per-key lookup cost as the number of keys grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

// One key of a cached file, read again and again (the file's watch checked on every read), the
// same inside one read sequence of 100 keys (the watch checked once per sequence, as a settings
// table is read), against the same key of a document parsed once and held in memory.
enum class KeyRead { kFile, kSequence, kMemory };
void CachedKey(benchmark::State& state, KeyRead how) {
  const auto file = WriteIni(1000);
  const std::string path = file.string(), section = "Section10", key = "Key500";
  platform::IniClearCache();
  const auto doc = platform::IniLoad(path);
  std::unique_ptr<platform::IniReadSequence> sequence;
  int64_t reads = 0;
  for (auto _ : state) {
    if (how == KeyRead::kSequence && reads++ % 100 == 0) {
      sequence.reset();
      sequence = std::make_unique<platform::IniReadSequence>();
    }
    if (how == KeyRead::kMemory) benchmark::DoNotOptimize(doc->Get(section, key));
    else benchmark::DoNotOptimize(platform::IniReadString(path, section, key));
  }
  sequence.reset();
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(file.parent_path());
}
void BM_IniCachedKey(benchmark::State& state) { CachedKey(state, KeyRead::kFile); }
void BM_IniCachedKeyInSequence(benchmark::State& state) { CachedKey(state, KeyRead::kSequence); }
void BM_IniInMemoryKey(benchmark::State& state) { CachedKey(state, KeyRead::kMemory); }
BENCHMARK(BM_IniCachedKey);
BENCHMARK(BM_IniCachedKeyInSequence);
BENCHMARK(BM_IniInMemoryKey);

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
