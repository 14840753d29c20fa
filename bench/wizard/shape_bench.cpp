// The tool-centre geometry of shapes and the shape driver's output for contours of growing size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/ui_service.h"
#include "wizard/contour_geometry.h"
#include "wizard/shape.h"
#include "wizard/shape_driver.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A closed star of `n` segments, lines and arcs by turns, so that every junction kind occurs.
wizard::CShape Star(int n, int side) {
  wizard::CShape s(6000);
  s.side = side;
  // Corners alternate between radius 400 (even k) and 300 (odd k), stored in thousandths: corner 0
  // is (400000, 0).
  auto at = [n](int k) {
    const double a = 2 * kPi * k / n, r = k % 2 ? 300 : 400;
    return std::pair<int32_t, int32_t>(std::lround(r * std::cos(a) * 1000), std::lround(r * std::sin(a) * 1000));
  };
  s.startX = at(0).first, s.startY = at(0).second;
  for (int k = 1; k <= n; ++k) {
    wizard::CShapeEntity e;
    // Each third segment is an arc: with n = 10 these are k = 3, 6 and 9, so line-line, line-arc
    // and arc-line junctions all occur.
    e.kind = k % 3 ? wizard::kShapeLine : wizard::kShapeArc;
    // The wrap to corner 0 happens before the rounding, so the last end point equals the start
    // point exactly and the contour closes.
    auto [x, y] = at(k % n);
    e.x = x, e.y = y;
    if (e.kind == wizard::kShapeArc) {
      // An arc of 60 degrees over the chord, about the centre on the chord's left.
      auto [px, py] = at(k - 1);
      const double cx = (px + x) / 2.0, cy = (py + y) / 2.0, dx = x - px, dy = y - py;
      // Distance from the chord's middle to the centre: half the chord over tan 30°. A chord of
      // 100 gives 86.6 and a radius of 100, the equilateral triangle that a 60 degree arc needs.
      const double h = std::hypot(dx, dy) / 2 / std::tan(kPi / 6);
      e.centreX = std::lround(cx - dy / std::hypot(dx, dy) * h), e.centreY = std::lround(cy + dx / std::hypot(dx, dy) * h);
      e.sweep = 60000;
    }
    s.entities.push_back(e);
  }
  return s;
}

void BM_ComputeGeometry(benchmark::State& state) {
  const wizard::CShape star = Star(static_cast<int>(state.range(0)), -1);
  for (auto _ : state) {
    // A fresh copy per pass, so that no pass starts from an earlier result; the copying counts in
    // the measured time.
    wizard::CShape s = star;
    wizard::ComputeGeometry(s);
    benchmark::DoNotOptimize(s.entities.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeGeometry)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

void BM_SlotOutline(benchmark::State& state) {
  wizard::CShape star = Star(static_cast<int>(state.range(0)), 0);
  // For 10, 100 and 1000 the segment dropped is the closing line (k = n), which leaves an open
  // path of n - 1 segments.
  star.entities.pop_back();  // open
  for (auto _ : state) {
    wizard::CShape outline(3000);
    wizard::BuildContour(star, outline);
    benchmark::DoNotOptimize(outline.entities.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SlotOutline)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// The whole driver run: streamed contour, geometry, SHP and LAV files written.
void BM_DriverOutput(benchmark::State& state) {
  platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  const std::filesystem::path dir = platform::MakePrivateFolder("shape_bench");
  const std::string shp = (dir / "shp").string(), special = (dir / "lav").string();
  const wizard::CShape star = Star(static_cast<int>(state.range(0)), -1);
  for (auto _ : state) {
    wizard::CUISagomix driver;
    driver.Init(shp, -1, 6);
    driver.Api().LavPaths(nullptr, special.c_str(), "|");
    std::string name;
    driver.SeqBegin("B", name);
    // The driver is fed whole units, the star holds thousandths: a startX of 400000 goes in as
    // 400.0.
    driver.IniPoint(star.startX / 1000.0, star.startY / 1000.0);
    for (const auto& e : star.entities) {
      if (e.IsArc())
        driver.SeqArc(e.x / 1000.0, e.y / 1000.0, e.centreX / 1000.0, e.centreY / 1000.0, 1);
      else
        driver.SeqLine(e.x / 1000.0, e.y / 1000.0);
    }
    benchmark::DoNotOptimize(driver.SeqEnd());
    state.PauseTiming();
    // The output folder is removed with the clock stopped, so that each pass writes it anew and
    // the deletion does not count.
    std::filesystem::remove_all(dir / "shp");
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DriverOutput)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace
