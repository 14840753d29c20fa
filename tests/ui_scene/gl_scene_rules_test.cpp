// The rules of the plain OpenGL piece scene without a display: the camera, the ruler, the pick
// markers, the nearest name of a selection buffer, the arrow, the tool path and the move lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ldt/operations.h"
#include "ldt/tool_move.h"
#include "ui/gl_piece_scene_rules.h"

namespace {

using namespace glscene;

void ExpectNear(const Vec3& a, const Vec3& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(PieceCamera, FoldsTheElevationAndTurnsTheUpVectorPastTheVertical) {
  struct Case {
    double a;
    bool print;
    double folded, up;
  } cases[] = {
      {181, false, -179, -1}, {90, false, 90, 1}, {91, false, 91, -1}, {-90, false, -90, 1},
      {-90, true, -90, -1},   {90, true, 90, 1},  {-181, false, 179, -1}, {0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    const PieceCamera cam = CameraFor(c.a, 30, {}, c.print);
    EXPECT_DOUBLE_EQ(cam.angleA, c.folded);
    EXPECT_EQ(cam.up, (Vec3{0, c.up, 0}));
  }
}

TEST(PieceCamera, TheEyeLiesAtDistance1000FromTheTarget) {
  const Vec3 target{10, 20, 30};
  // Elevation 0, azimuth 0: in front along +z; azimuth 90: along -x; elevation 90: above.
  ExpectNear(CameraFor(0, 0, target, false).eye, {10, 20, 1030});
  ExpectNear(CameraFor(0, 90, target, false).eye, {-990, 20, 30});
  ExpectNear(CameraFor(90, 45, target, false).eye, {10, 1020, 30}, 1e-9);
  ExpectNear(CameraFor(30, 0, {}, false).target, {});
  // A tiny sideways component counts as none.
  EXPECT_EQ(CameraFor(0, 0.0001, {}, false).eye.x, 0);
}

TEST(PieceCamera, TurnCentreAndTiltingMachines) {
  ExpectNear(TurnCentre(10, 4, 0, 90), {10, 4, 0});
  ExpectNear(TurnCentre(10, 4, 60, 180), {0, 2, 10}, 1e-12);
  for (int type = 0; type < 14; ++type) EXPECT_EQ(TiltsSideBars(type), type == 9 || type == 10 || type == 12) << type;
}

TEST(PieceRuler, OneTickEveryHundredPlacedByTheElevation) {
  const auto xs = [](const Ruler& r) {
    std::vector<double> v;
    for (const auto& t : r.ticks) v.push_back(t.first.x);
    return v;
  };
  EXPECT_EQ(xs(*RulerFor(250, 0, 40, 60)), (std::vector<double>{0, 100, 200}));
  EXPECT_EQ(xs(*RulerFor(300, 0, 40, 60)), (std::vector<double>{0, 100, 200, 300}));
  EXPECT_EQ(xs(*RulerFor(99, 0, 40, 60)), (std::vector<double>{0}));
  struct Case {
    double a;
    Vec3 from, tick;  // the line's start and the first tick's end
  } cases[] = {
      {0, {0, 70, 0}, {0, 65, 0}},       {90, {0, 0, -30}, {0, 0, -25}}, {180, {0, -30, 0}, {0, -25, 0}},
      {270, {0, 0, 90}, {0, 0, 85}},     {-90, {0, 0, 90}, {0, 0, 85}},  {450, {0, 0, -30}, {0, 0, -25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    const auto r = RulerFor(250, c.a, 40, 60);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->from, c.from);
    EXPECT_EQ(r->to.x, 250);
    EXPECT_EQ(r->ticks[0].first, c.from);
    EXPECT_EQ(r->ticks[0].second, c.tick);
  }
  EXPECT_FALSE(RulerFor(250, 45, 40, 60));
}

TEST(PickMarker, EachPickModeItsPattern) {
  const std::array<uint8_t, 8> cross{0xC3, 0xE7, 0x7E, 0x3C, 0x3C, 0x7E, 0xE7, 0xC3};
  const std::array<uint8_t, 8> square{0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF};
  const std::array<uint8_t, 8> ring{0x3C, 0x7E, 0xC3, 0xC3, 0xC3, 0xC3, 0x7E, 0x3C};
  const std::map<int, std::optional<std::array<uint8_t, 8>>> cases{
      {0, cross},  {32, cross},   {16, square},  {128, ring},         {2048, ring},
      {8192, ring}, {64, std::nullopt}, {512, std::nullopt}, {4096, std::nullopt},
  };
  for (const auto& [mode, rows] : cases) EXPECT_EQ(PickMarkerRows(mode), rows) << mode;
  for (int mode : {512, 1024, 4096}) EXPECT_TRUE(ShowsSectionBand(mode));
  EXPECT_FALSE(ShowsSectionBand(16));
}

TEST(PickNearestName, TheFirstNameOfTheNearestOrFarthestRecord) {
  // Records: (names, min, max, names...).
  const std::vector<uint32_t> buffer{
      1, 500, 900, 7,        // nearest but one
      2, 300, 400, 11, 12,   // nearest: its first name
      0, 800, 800,           // a record without names
      1, 300, 350, 13,       // a tie with the nearest: the earlier stays
      1, 950, 990, 21,       // farthest
  };
  EXPECT_EQ(PickNearestName(false, 5, buffer.data()), 11);
  EXPECT_EQ(PickNearestName(true, 5, buffer.data()), 21);
  EXPECT_EQ(PickNearestName(false, 1, buffer.data()), 7);
  EXPECT_EQ(PickNearestName(false, 0, buffer.data()), 0);
  EXPECT_EQ(PickNearestName(false, -1, buffer.data()), 0);  // the selection buffer overflowed
  EXPECT_EQ(PickNearestName(false, 3, nullptr), 0);
  const std::vector<uint32_t> nameless{0, 10, 20};
  EXPECT_EQ(PickNearestName(false, 1, nameless.data()), 0);
  // A record running beyond the buffer's words ends the walk: only the records before it count.
  const std::vector<uint32_t> cut{1, 500, 600, 4, 9, 100, 200, 5};
  EXPECT_EQ(PickNearestName(false, 2, cut.data(), cut.size()), 4);
  EXPECT_EQ(PickNearestName(false, 5, buffer.data(), 4), 7);
}

TEST(ToolMoveArrow, TwoStrokesFromTheStartTowardsTheEnd) {
  EXPECT_FALSE(ArrowHeadFor({5, 5, 5}, {5, 5, 5}));
  const auto h = ArrowHeadFor({0, 0, 0}, {100, 0, 0});
  ASSERT_TRUE(h);
  ExpectNear(h->stroke1, {20 * std::cos(0.3), -20 * std::sin(0.3), 0});
  ExpectNear(h->stroke2, {20 * std::cos(0.3), 20 * std::sin(0.3), 0});
}

TEST(ToolPath, SegmentsFromTheFirstPointAndMachiningEnds) {
  const auto point = [](double x, double y, double z, int arrow = 0) {
    ToolPathRecord r;
    r.point = {x, y, z};
    r.arrow = arrow;
    return r;
  };
  const auto cut = [](int16_t bar, int16_t index) {
    ToolPathRecord r;
    r.kind = 3;
    r.bar = bar, r.cut = index;
    return r;
  };
  ToolPathRecord other;
  other.kind = 1;
  const auto ends = [](int bar, int index) -> std::optional<Vec3> {
    if (bar != 0 || index == 9) return std::nullopt;  // a disabled or missing machining
    return Vec3{1000.0 + index, 0, 0};
  };
  EXPECT_TRUE(ToolPathSegments({}, ends).empty());
  EXPECT_TRUE(ToolPathSegments({cut(0, 1), other}, ends).empty());
  // A machining before the first point starts the first segment drawn, to the second point.
  auto s = ToolPathSegments({cut(0, 1), point(1, 2, 3), point(4, 5, 6, 1)}, ends);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].from, (Vec3{1001, 0, 0}));
  EXPECT_EQ(s[0].to, (Vec3{4, 5, 6}));
  EXPECT_TRUE(s[0].arrow);
  // A disabled machining and records of other kinds leave the previous point where it was.
  s = ToolPathSegments({point(0, 0, 0), cut(0, 9), other, point(10, 0, 0), cut(0, 2), point(20, 0, 0)}, ends);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].from, (Vec3{0, 0, 0}));
  EXPECT_EQ(s[0].to, (Vec3{10, 0, 0}));
  EXPECT_FALSE(s[0].arrow);
  EXPECT_EQ(s[1].from, (Vec3{1002, 0, 0}));
}

TEST(ToolPath, RecordsOfAnOperationList) {
  COperationList ops;
  ops.items.push_back(std::make_unique<COperation>(COperation::Start()));
  ops.items.push_back(std::make_unique<COperation>(std::array<double, 5>{1, 2, 3, 90, 0}));
  ops.items.push_back(std::make_unique<COperation>(int16_t{2}, int16_t{5}));
  ops.items[1]->state = 1;
  const auto r = ToolPathRecords(ops);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, 2);
  EXPECT_EQ(r[1].kind, 0);
  EXPECT_EQ(r[1].point, (Vec3{1, 2, 3}));
  EXPECT_EQ(r[1].arrow, 1);
  EXPECT_EQ(r[2].kind, 3);
  EXPECT_EQ(r[2].bar, 2);
  EXPECT_EQ(r[2].cut, 5);
}

TEST(ToolMoves, MarkerLinesAtThePreviousMove) {
  const std::vector<CToolMove> moves{
      CToolMove(0, 0, 0, 10, 20, 30, 0, 0, 0, 0),   // a position
      CToolMove(1, 1, 3, 50, 0, 0, 0, 0, 0, 0),     // a path point: short green at the first
      CToolMove(1, 2, 2, 60, 0, 0, 90, 0, 0, 0),    // move code 2: long yellow at the second
      CToolMove(3, "T1"),                           // a command (no move code): short green at the third
  };
  const auto lines = ToolMoveMarkerLines(moves);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].from, (Vec3{10, 20, 30}));
  ExpectNear(lines[0].to, {4, 20, 30});
  EXPECT_EQ(lines[0].colour, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(lines[1].colour, (std::array<float, 3>{1, 1, 0}));
  ExpectNear(lines[1].to, {30, 0, 0});
  // The second move's B (90 about -Z) turns the line of the third along +Y.
  ExpectNear(lines[2].to, {60, 6, 0}, 1e-9);
  EXPECT_EQ(lines[2].colour, (std::array<float, 3>{0, 1, 0}));
  EXPECT_TRUE(ToolMoveMarkerLines({moves[0]}).empty());
}

TEST(ToolMoves, AxisLinesInTheGlFrameColouredByKind) {
  const std::vector<CToolMove> moves{
      CToolMove(0, 0, 0, 10, 20, 30, 0, 0, 0, 0),
      CToolMove(1, 1, 3, 10, 20, 30, 90, 0, 0, 0),
      CToolMove(2, "T1"),
      CToolMove::ClampMove(3, 1, 5000),
  };
  const auto lines = ToolMoveAxisLines(moves);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].from, GlFramePoint(10, 20, 30));
  ExpectNear(lines[0].to, {10, 30, -20 + 20});
  EXPECT_EQ(lines[0].colour, (std::array<float, 3>{1, 1, 0}));
  // B 90: the axis turned by -90 about X points along +Y, 10 long.
  ExpectNear(lines[1].to, {10, 40, -20}, 1e-9);
  EXPECT_EQ(lines[1].colour, (std::array<float, 3>{1, 1, 1}));
  // A command has no coordinates: at the origin, green, 10 long along Z.
  EXPECT_EQ(lines[2].from, (Vec3{0, 0, -0.0}));
  ExpectNear(lines[2].to, {0, 0, 10});
  EXPECT_EQ(lines[2].colour, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(lines[3].colour, (std::array<float, 3>{1, 0, 0}));
}

TEST(PieceCamera, FitOrthoBoxShowsEveryPointAtTheWindowsAspect) {
  const PieceCamera cam = CameraFor(0, 0, {}, true);
  const auto box = FitOrthoBox(cam, {{0, -10, 0}, {200, 10, 0}}, 2.0, 0);
  EXPECT_DOUBLE_EQ(box[0], 0);
  EXPECT_DOUBLE_EQ(box[1], 200);
  EXPECT_DOUBLE_EQ(box[2], -50);
  EXPECT_DOUBLE_EQ(box[3], 50);
  const auto grown = FitOrthoBox(cam, {{0, -10, 0}, {200, 10, 0}}, 2.0, 0.1);
  EXPECT_DOUBLE_EQ(grown[1] - grown[0], 240);
}

}  // namespace
