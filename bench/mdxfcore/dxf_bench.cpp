// Reading and writing generated profile sections of growing size: the cost must grow linearly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "mdxfcore.h"

namespace {

// A closed outline of `n` entities: straight steps with a rounded corner between each two.
void Profile(MEntitiesList& list, int n) {
  double x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      list.AddEntity(MENTITY_LINE, x, y, x + 3, y, 0, 0, 1, 0.0, "", "PROFILE", 0, 0, 0, 0, 0, 0.0,
                     0, 0);
      x += 3;
    } else {
      // Quarter arc up and back to the right, radius 1.
      list.AddEntity(MENTITY_ARC, x, y, x + 1, y + 1, x, y + 1, 1, 1.0, "", "PROFILE", 0, 0, 0, 0,
                     0, 0.0, 0, 0);
      x += 1;
      y += 1;
    }
  }
}

std::string TempFile(const char* tag) {
  return (std::filesystem::temp_directory_path() /
          ("tornix_bench_mdxfcore_" + std::to_string(getpid()) + "_" + tag + ".dxf"))
      .string();
}

void BM_WriteDXF(benchmark::State& state) {
  MEntitiesList list;
  Profile(list, static_cast<int>(state.range(0)));
  std::string path = TempFile("write");
  for (auto _ : state) {
    std::filesystem::remove(path);
    if (WriteDXF(path.c_str(), &list, nullptr, 1, 0, 0, nullptr) != 0) state.SkipWithError("write");
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}

void BM_ReadDXF(benchmark::State& state) {
  MEntitiesList source;
  Profile(source, static_cast<int>(state.range(0)));
  std::string path = TempFile("read");
  std::filesystem::remove(path);
  WriteDXF(path.c_str(), &source, nullptr, 1, 0, 0, nullptr);
  for (auto _ : state) {
    MEntitiesList list;
    double x, y;
    // As profile sections are read: drawn without a device, moved to the origin, texts dropped.
    if (ReadDXF(path.c_str(), nullptr, nullptr, &list, 1, nullptr, nullptr, 0, &x, &y, nullptr, 1) != 0)
      state.SkipWithError("read");
    benchmark::DoNotOptimize(list.count);
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_WriteDXF)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadDXF)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
