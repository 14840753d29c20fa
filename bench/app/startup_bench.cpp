// Start-up time of the program: from its launch to its main window shown with the sample piece,
// on the sample installation (offscreen display; the program ends as soon as the window shows).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

// A sample installation under the temporary folder, made by the constructor and removed by the
// destructor. The process id in its name keeps two runs at once apart.
struct Installation {
  fs::path root, prog;
  Installation() {
    root = fs::temp_directory_path() / ("tornix-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "run");
    // XDG_RUNTIME_DIR will point here, and the XDG rules want that folder open to its owner only.
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string command = std::string(TORNIX_SOURCE_DIR) + "/scripts/install_sample.sh '" +
                                (root / "root").string() + "' '" + platform::ProgramFolder().string() +
                                "' > /dev/null";
    // Without the installation there is nothing to measure.
    if (std::system(command.c_str()) != 0) std::abort();
    prog = root / "root" / "C" / "Tornix";
  }
  ~Installation() {
    // The error code overload keeps the destructor from throwing when something cannot be removed.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  platform::SpawnOptions Options() const {
    platform::SpawnOptions o;
    o.captureOutput = true;
    o.env = {{"TORNIX_ROOT", (root / "root").string()},
             {"XDG_CONFIG_HOME", (root / "config").string()},
             {"XDG_DATA_HOME", (root / "data").string()},
             {"XDG_RUNTIME_DIR", (root / "run").string()},
             {"QT_QPA_PLATFORM", "offscreen"},
             {"TORNIX_QUIT_WHEN_SHOWN", "1"}};
    return o;
  }
};

void BM_LaunchToMainWindow(benchmark::State& state) {
  // Static, so the installation is made once, at the first call, and before the timed loop starts.
  static Installation installation;
  const std::vector<std::string> argv = {(installation.prog / "Tornix").string(),
                                         (installation.prog / "Ldt" / "SASH.ldt").string()};
  const platform::SpawnOptions options = installation.Options();
  for (auto _ : state) {
    platform::RunResult r = platform::Run(argv, 60000, options);
    // A failed launch would give a meaningless time, so the first one ends the benchmark with the
    // program's output.
    if (r.exitCode != 0) {
      state.SkipWithError(("the program ended with " + std::to_string(r.exitCode) + ": " + r.output).c_str());
      break;
    }
  }
}
// A fixed count, since each iteration starts a whole process.
BENCHMARK(BM_LaunchToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
