// Lookup of a section in identification databases of 10, 1 000 and 10 000 unrelated sections,
// and the registration of one more: the groups by length keep the lookup from reading them all.
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/ini.h"
#include "sections/identification/ident_db_adapter.h"
#include "sections/section_builder.h"

using namespace sections;
namespace fs = std::filesystem;

namespace {

// One closed wire in the plane X = 0, with the width along Y and the height along Z.
TopTools_ListOfShape Rectangle(double w, double h) {
  BRepBuilderAPI_MakePolygon p(gp_Pnt(0, 0, 0), gp_Pnt(0, w, 0), gp_Pnt(0, w, h), gp_Pnt(0, 0, h), Standard_True);
  TopTools_ListOfShape l;
  l.Append(p.Wire());
  return l;
}

// The process id and the size keep runs and databases apart, yet the same call gives the same
// folders again, which the cleanup relies on. The work folder lies inside the DXF folder, so
// removing the latter clears both.
IdentDbPlaces PlacesFor(int sections) {
  const fs::path root = fs::temp_directory_path() / ("ident-bench-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(sections));
  IdentDbPlaces p;
  p.dxfFolder = root.string() + "/";
  p.workFolder = (root / "work").string() + "/";
  p.configuration = "BENCH";
  p.identity = "BENCH|STATION";
  return p;
}

// A database of `sections` rectangles, each in its own length group, made once per size.
const IdentDbPlaces& Database(int sections) {
  static std::map<int, IdentDbPlaces> made;
  auto it = made.find(sections);
  if (it != made.end()) return it->second;
  IdentDbPlaces p = PlacesFor(sections);
  // Creating the work folder also creates the DXF folder above it.
  fs::create_directories(fs::path(p.workFolder));
  IdentificationDbAdapter db([p] { return p; });
  // Widths grow by 3, so the outlines are 30, 36, 42 and so on long.
  for (int i = 0; i < sections; ++i) db.WriteIdentEntry("RECT", "R" + std::to_string(i), Rectangle(10 + 3.0 * i, 5));
  return made.emplace(sections, p).first->second;
}

void Lookup(benchmark::State& state) {
  const IdentDbPlaces& p = Database(static_cast<int>(state.range(0)));
  IdentificationDbAdapter db([p] { return p; });
  // The query is 0.4 wider than the middle entry: for 10 sections 25.4 against the 25 of R5.
  const TopTools_ListOfShape query = Rectangle(10 + 3.0 * (state.range(0) / 2) + 0.4, 5);
  for (auto _ : state) {
    SectionIdentData d;
    benchmark::DoNotOptimize(db.FindInIdentDb(query, d));
  }
}

void Registration(benchmark::State& state) {
  const IdentDbPlaces& p = Database(static_cast<int>(state.range(0)));
  IdentificationDbAdapter db([p] { return p; });
  int next = 0;
  for (auto _ : state) {
    // Each round takes a new name and a slightly larger width; outlines start at 20.6, below the
    // shortest stored rectangle.
    const TopTools_ListOfShape wires = Rectangle(7 + 0.001 * next, 3.3);
    db.Lock(1000);
    benchmark::DoNotOptimize(db.WriteIdentEntry("EXTRA", "E" + std::to_string(next++), wires));
    db.Unlock();
  }
}

struct Cleanup {
  ~Cleanup() {
    // These sizes must match the registered arguments, or a folder stays behind. The error code
    // keeps remove_all from throwing in a destructor.
    for (int n : {10, 1000, 10000}) {
      std::error_code ec;
      fs::remove_all(fs::path(PlacesFor(n).dxfFolder), ec);
    }
  }
} cleanup;

}  // namespace

BENCHMARK(Lookup)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The fixed count limits the growth of the shared database to 20 entries a run.
BENCHMARK(Registration)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);
