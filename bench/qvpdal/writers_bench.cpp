// Writers of several stations on one PostgreSQL design database (Writers/<stations>): that many
// stations propagate the rows of an LDT of their own while as many others insert rows of their
// own, each process on a connection of its own, all released at once. Reported per operation:
// the mean and the worst time of the inserts and of the propagations.
//
// Needs a server: tests/qvpdal/run_postgres.sh build/bin/qvpdal_writers_bench
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/ui_service.h"

namespace {

constexpr int kBaseRows = 150;  // rows of each station's LDT, two specific codes each
constexpr int kInserts = 40;    // rows each inserting station stores

const char* Server() { return std::getenv("QVPDAL_TEST_PG"); }

bool Open() {
  qvpdal::InitInstance();
  qvpdal::SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/postgresql/");
  return dalOpenDatabase(Server()) == 1;
}

void Close() {
  dalCloseDatabase();
  qvpdal::ExitInstance();
}

// A fresh schema with the LDT "LS<n>" of every station: its base rows, each with two specific codes.
bool Fill(int stations) {
  if (!Open()) return false;
  auto& c = qvpdal::MainConnection();
  c.ExecuteDirect("DROP SCHEMA public CASCADE");
  c.ExecuteDirect("CREATE SCHEMA public");
  qvpdal::CreateSchema(c);
  for (int s = 0; s < stations; ++s) {
    const std::string ldt = "'LS" + std::to_string(s) + "'", base = "'B" + std::to_string(s) + "'";
    for (const char* code : {"B", "X1", "X2"}) {
      const std::string own = std::string(code) == "B" ? base : "'" + std::string(code) + "'";
      c.ExecuteDirect("INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', " +
                      ldt + ", 'S1', " + own + ", 'S1', " + base + ")");
    }
    c.ExecuteDirect("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Marca, Serie, Codice, Quota, Ldt, "
                    "TipoNodo, Macchina) SELECT 2, 'S1', " + base + ", 'ALFA', 'H', 'H' || i, '1000', " + ldt +
                    ", 1, 'M1' FROM generate_series(1, " + std::to_string(kBaseRows) + ") AS i");
  }
  c.ExecuteDirect("ANALYZE");
  Close();
  return true;
}

double Millis(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Runs `work(process, times)` in `count` processes released at once; each writes the time of each
// of its operations into its own `perProcess` slots (a negative time: the operation failed).
std::vector<double> InProcesses(int count, int perProcess, const std::function<void(int, double*)>& work) {
  const size_t bytes = sizeof(double) * static_cast<size_t>(count * perProcess);
  auto* times = static_cast<double*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  int gate[2];
  if (times == MAP_FAILED || pipe(gate) != 0) return {};
  std::fill(times, times + count * perProcess, -1.0);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      close(gate[1]);
      if (Open()) {
        char start;
        (void)!read(gate[0], &start, 1);
        work(i, times + i * perProcess);
        Close();
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(gate[0]);
  usleep(300000);  // every process connected and waiting at the gate
  close(gate[1]);
  for (pid_t child : children) waitpid(child, nullptr, 0);
  std::vector<double> out(times, times + count * perProcess);
  munmap(times, bytes);
  return out;
}

void Writers(benchmark::State& state) {
  if (!Server()) return state.SkipWithError("QVPDAL_TEST_PG is not set: run it through tests/qvpdal/run_postgres.sh");
  const int stations = static_cast<int>(state.range(0));
  if (!Fill(stations)) return state.SkipWithError("the database could not be filled");
  std::vector<double> inserts, propagations;
  for (auto _ : state) {
    // Processes 0..stations-1 propagate; the others insert. Slot 0 of a propagating process holds
    // its one time.
    const std::vector<double> times = InProcesses(2 * stations, kInserts, [stations](int process, double* out) {
      if (process < stations) {
        char code[256];
        std::snprintf(code, sizeof code, "LS%d", process);
        const auto from = std::chrono::steady_clock::now();
        const int32_t copies = dalUpdLdtAccessoriFromSpecCode(code);
        out[0] = copies == 2 * kBaseRows ? Millis(from) : -1;
        return;
      }
      for (int n = 0; n < kInserts; ++n) {
        LdtAccessoryRow row;
        std::memset(&row, 0, sizeof row);
        std::snprintf(row.SerieProfilo1, sizeof row.SerieProfilo1, "W%d", process);
        std::snprintf(row.CodiceProfilo1, sizeof row.CodiceProfilo1, "C%d", n);
        std::snprintf(row.Ldt, sizeof row.Ldt, "LW");
        std::snprintf(row.Macchina, sizeof row.Macchina, "MW");
        row.TipoLav = 2;
        const auto from = std::chrono::steady_clock::now();
        out[n] = dalSetLdtDataHndl(&row, 0) == 1 ? Millis(from) : -1;
      }
    });
    for (int p = 0; p < 2 * stations; ++p) {
      for (int n = 0; n < (p < stations ? 1 : kInserts); ++n) (p < stations ? propagations : inserts).push_back(times[p * kInserts + n]);
    }
    state.PauseTiming();
    if (Open()) {
      qvpdal::MainConnection().ExecuteDirect("DELETE FROM LdtAccessori WHERE Aggiunto = 1 OR Macchina = 'MW'");
      Close();
    }
    state.ResumeTiming();
  }
  auto report = [&](const char* name, const std::vector<double>& v) {
    if (v.empty() || *std::min_element(v.begin(), v.end()) < 0) return state.SkipWithError((std::string(name) + " failed").c_str());
    double sum = 0;
    for (double t : v) sum += t;
    state.counters[std::string(name) + "_mean_ms"] = sum / static_cast<double>(v.size());
    state.counters[std::string(name) + "_worst_ms"] = *std::max_element(v.begin(), v.end());
  };
  report("insert", inserts);
  report("propagation", propagations);
}

struct Quiet {
  Quiet() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
} quiet;

}  // namespace

BENCHMARK(Writers)->Arg(2)->Arg(4)->Arg(8)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
