// Sketch segments into a shape: any number of segments chains whole whatever their order, a
// segment off the chain is kept for the caller to report, and the chain streamed to the
// program's own driver gives the shape file of the contour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "wizard/shape.h"
#include "wizard/shape_driver.h"
#include "wizard/sketch_shape.h"

namespace {

namespace fs = std::filesystem;
using wizard::SketchPoint;
using wizard::SketchSegment;

SketchSegment Line(double x0, double y0, double x1, double y1) { return {2, {x0, y0, 0}, {x1, y1, 0}, {}}; }

// A closed polygon of `n` sides on a circle of radius 50 about the origin, starting at (50, 0).
std::vector<SketchSegment> Polygon(int n) {
  std::vector<SketchSegment> out;
  auto at = [n](int k) {
    const double a = 2 * 3.14159265358979323846 * k / n;
    return SketchPoint{std::round(50 * std::cos(a) * 1000) / 1000, std::round(50 * std::sin(a) * 1000) / 1000, 0};
  };
  for (int k = 0; k < n; ++k) out.push_back({2, at(k), at(k + 1 == n ? 0 : k + 1), {}});
  return out;
}

TEST(SketchOrder, EveryCountOfSegmentsChainsWhole) {
  for (int n : {4, 11, 12, 15, 40}) {
    for (bool reversedList : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (reversedList ? " listed backwards" : " in order"));
      std::vector<SketchSegment> segments = Polygon(n), ordered;
      if (reversedList) std::reverse(segments.begin(), segments.end());
      const SketchPoint end = wizard::OrderSketchSegments(segments, {50, 0, 0}, ordered);
      EXPECT_TRUE(segments.empty());
      ASSERT_EQ(ordered.size(), static_cast<size_t>(n));
      for (size_t i = 1; i < ordered.size(); ++i) {
        EXPECT_NEAR(ordered[i].start.x, ordered[i - 1].end.x, 1e-9);
        EXPECT_NEAR(ordered[i].start.y, ordered[i - 1].end.y, 1e-9);
      }
      EXPECT_NEAR(end.x, 50, 1e-9);
    }
  }
}

TEST(SketchOrder, SegmentsMetEndFirstTurnAndStraysStay) {
  std::vector<SketchSegment> segments = {Line(10, 0, 0, 0), Line(10, 10, 10, 0), Line(80, 80, 90, 90)}, ordered;
  segments.push_back({7, {0, 0, 0}, {1, 1, 0}, {}});  // not a line nor an arc
  wizard::OrderSketchSegments(segments, {0, 0, 0}, ordered);
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0].start.x, 0);
  EXPECT_EQ(ordered[0].end.x, 10);
  EXPECT_EQ(ordered[1].end.y, 10);
  // The two the chain does not reach are left to the caller, not thrown away.
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].start.x, 80);
  wizard::ReverseSketchSegments(ordered);
  EXPECT_EQ(ordered[0].start.y, 10);
  EXPECT_EQ(ordered[1].end.x, 0);
}

TEST(SketchOrder, ArcCentreAndSense) {
  SketchPoint c;
  int sense = 0;
  ASSERT_TRUE(wizard::ArcCentre({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, c, sense));
  EXPECT_NEAR(c.x, 1, 1e-12);
  EXPECT_NEAR(c.y, 0, 1e-12);
  EXPECT_EQ(sense, -1);
  ASSERT_TRUE(wizard::ArcCentre({2, 0, 0}, {1, 1, 0}, {0, 0, 0}, c, sense));
  EXPECT_EQ(sense, 1);
  EXPECT_FALSE(wizard::ArcCentre({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, c, sense));
}

class SketchDriver : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = platform::MakePrivateFolder("sketch_shape_test"); }
  void TearDown() override { fs::remove_all(dir_); }
  // The shape the driver wrote for `ordered`.
  wizard::CShape Streamed(const std::vector<SketchSegment>& ordered) {
    wizard::CUISagomix driver;
    wizard::ShapeRequest r;
    r.shapeFolder = (dir_ / "shp").string();
    r.prefix = "SK";
    r.toolDiameter = 8;
    std::string name;
    EXPECT_EQ(wizard::StreamSketchShape(driver, r, ordered, name), 1);
    wizard::CShape s(5000);
    std::ifstream in(dir_ / "shp" / (name + ".shp"));
    EXPECT_TRUE(wizard::ReadShapeEntity(in, s)) << name;
    EXPECT_EQ(s.name, name);
    return s;
  }
  fs::path dir_;
};

TEST_F(SketchDriver, RectangleAndItsReversalBecomeShapes) {
  std::vector<SketchSegment> segments = {Line(0, 0, 100, 0), Line(100, 0, 100, 50), Line(100, 50, 100, 50.0005),
                                         Line(100, 50.0005, 0, 50), Line(0, 50, 0, 0)},
                             ordered;
  wizard::OrderSketchSegments(segments, {0, 0, 0}, ordered);
  wizard::CShape s = Streamed(ordered);
  // The line shorter than a thousandth is not sent.
  ASSERT_EQ(s.entities.size(), 4u);
  EXPECT_EQ(s.toolDiameter, 8000);
  EXPECT_EQ(s.side, -1);
  EXPECT_EQ(s.entities[0].x, 100000);
  EXPECT_EQ(s.entities[3].x, 0);
  EXPECT_EQ(s.entities[3].y, 0);
  wizard::ReverseSketchSegments(ordered);
  wizard::CShape r = Streamed(ordered);
  ASSERT_EQ(r.entities.size(), 4u);
  EXPECT_EQ(r.startX, 0);
  EXPECT_EQ(r.entities[0].x, 0);
  EXPECT_EQ(r.entities[0].y, 50000);
}

TEST_F(SketchDriver, ContourOfFifteenSegmentsWithAnArc) {
  std::vector<SketchSegment> segments = Polygon(14), ordered;
  // One side of the polygon replaced by an arc through a point outside it.
  SketchSegment& side = segments[3];
  side.kind = 3;
  side.third = {(side.start.x + side.end.x) / 2 * 1.05, (side.start.y + side.end.y) / 2 * 1.05, 0};
  segments.push_back(Line(50, 0, 50, 0.0001));  // a zero-length stroke at the start
  std::reverse(segments.begin(), segments.end());
  wizard::OrderSketchSegments(segments, {50, 0, 0}, ordered);
  EXPECT_TRUE(segments.empty());
  ASSERT_EQ(ordered.size(), 15u);
  wizard::CShape s = Streamed(ordered);
  ASSERT_EQ(s.entities.size(), 14u);
  int arcs = 0;
  for (const auto& e : s.entities) arcs += e.IsArc();
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(s.entities.back().x, 50000);
  EXPECT_EQ(s.entities.back().y, 0);
}

}  // namespace
