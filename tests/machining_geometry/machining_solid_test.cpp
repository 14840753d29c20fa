/*
 * Builds machinings on a test bar and compares the resulting solids with volumes and boxes worked
 * out by hand. The fixture's Add makes a QCut, Build turns it into shapes with a status, and
 * ShapesOf gives access to those shapes. Results are in the view frame, where a point at x, H, W
 * of the bar lies at (x, -W, H). Boxes are checked beside volumes because a volume alone would not
 * show a misplaced solid. Later tests pass built shapes on to the point-in-sweep check and to
 * BuildMachinedPiece; the marked faces are tested on the bar alone.
 */
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

#include "geometry_fixture.h"
#include "model/cmachpath.h"
#include "model/geometry/marked_faces.h"

namespace {

constexpr double kPi = 3.141592653589793;

class MachiningSolidTest : public ::testing::Test, public GeometryFixture {};

// Compares the six limits one by one, so a failure names the side that is off. Bnd_Box::Get
// includes the box's gap, which therefore has to stay within tol, and it throws on a void box, so
// an empty shape ends the test instead of giving odd numbers.
void ExpectBox(const Bnd_Box& b, const double lo[3], const double hi[3], double tol = 1e-6) {
  double x0, y0, z0, x1, y1, z1;
  b.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(x0, lo[0], tol);
  EXPECT_NEAR(y0, lo[1], tol);
  EXPECT_NEAR(z0, lo[2], tol);
  EXPECT_NEAR(x1, hi[0], tol);
  EXPECT_NEAR(y1, hi[1], tol);
  EXPECT_NEAR(z1, hi[2], tol);
}

// Each standard shape and the free contour drilled 10 deep from the top at x 100, W 40.
TEST_F(MachiningSolidTest, EveryKindFromTheTop) {
  // The keyhole has a circle of radius R1 = 20 / 2 and a channel of half width R2 = 6 / 2. h =
  // sqrt(91) = 9.54 is how far from the circle's centre the channel's sides meet the circle. c =
  // 10 + 3 - 30 = -17 is the centre of the channel's round end, negative because the channel runs
  // that way before the section is turned.
  const double R1 = 10, R2 = 3, h = std::sqrt(R1 * R1 - R2 * R2), c = R1 + R2 - 30;
  // The area is the circle less the segment beyond the chord, plus the straight channel, plus the
  // half circle at its end: 314.16 - 1.85 + 44.76 + 14.14 = 371.21. The segment is subtracted
  // because the straight part is counted from the chord, not from the arc.
  const double keyhole = kPi * R1 * R1 - (R1 * R1 * std::acos(h / R1) - h * R2) + 2 * R2 * (-h - c) +
                         kPi * R2 * R2 / 2;
  struct Case {
    const char* what;
    int kind;
    std::vector<std::pair<std::string, double>> params;
    std::string body;
    double area;
    double lo[2], hi[2];  // view x and y of the box
  };
  // The sharp rectangle expects corners of radius 0.1 although R is 0: (4 - pi) * 0.1 * 0.1 =
  // 0.0086 is missing from the area. Over the depth of 10 that is 0.086, well above the tolerance
  // of 0.008, so truly sharp corners would fail. A slot's L is its full length: L 40 and W 10
  // leave a straight part of 30, and the two ends make one circle, 300 + 78.54 = 378.54.
  const Case cases[] = {
      {"hole", 1, {{"D", 10}}, "", kPi * 25, {95, -45}, {105, -35}},
      {"rectangle", 2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 5}}, "", 800 - (4 - kPi) * 25,
       {80, -50}, {120, -30}},
      {"sharp rectangle", 2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 0}}, "", 800 - (4 - kPi) * 0.01,
       {80, -50}, {120, -30}},
      {"rectangle as slot", 2, {{"D", 0}, {"L", 40}, {"W", 10}, {"R", 5}}, "", 300 + kPi * 25,
       {80, -45}, {120, -35}},
      {"slot", 3, {{"D", 0}, {"L", 40}, {"W", 10}}, "", 300 + kPi * 25, {80, -45}, {120, -35}},
      // Turned by 90 degrees: the channel points to +X.
      {"keyhole", 4, {{"D", 0}, {"P", 30}, {"C", 20}, {"K", 6}}, "", keyhole, {100 - R1, -50},
       {100 + 30 - R1, -30}},
      {"half slot", 5, {{"D", 0}, {"L", 30}, {"W", 10}}, "", 250 + kPi * 25 / 2, {75, -45},
       {105, -35}},
      // Inner radius 20, width 6, 90 degrees from -90, turned by 90: from 0 to 90 degrees, the
      // end caps of radius 3 reaching past both axes.
      {"arc slot", 31, {{"D", 0}, {"R", 20}, {"A", 90}, {"W", 6}}, "",
       kPi / 4 * (26 * 26 - 20 * 20) + kPi * 9, {100 - 3, -40 - 3}, {100 + 26, -40 + 26}},
      // A 40 mm square with two corners rounded by 10, drawn with ARC, ARC_C, REL and ABS.
      {"free contour", 0, {{"S", 40}, {"R", 10}},
       "LINE S-R 0\nARC S R 90\nLINE S S-R\nARC_C S-R S-R 90\nREL\nLINE 0-(S-R) 0\nABS\nLINE 0 0\n",
       1600 - 2 * (100 - 25 * kPi), {100, -40}, {140, 0}},
      // DRILL and CUT keep the pen where it is.
      {"drill and cut", 0, {}, "LINE 10 0\nDRILL\nLINE 10 10\nCUT\nLINE 0 10\nLINE 0 0\n", 100,
       {100, -40}, {110, -30}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The numbers after the parameters are the position along the bar, H, W, alpha and the depth.
    // The entry point is therefore (100, -40, 60) in the view, and alpha 90 cuts downwards from z
    // 60 to z 50, which is the z range expected for every case.
    QCut& cut = Add(k.kind, k.params, 100, 60, 40, 90, 10, k.body);
    MachiningBuildResult r = Build(cut);
    // A failed ASSERT leaves the whole test, not just this case, so the kinds further down the
    // table are then not tried. The shape must not be read after a failed build, hence no EXPECT
    // here.
    ASSERT_EQ(r.status, MachiningBuild::Built) << r.errorKey;
    const TopoDS_Shape& s = ShapesOf(cut).cutShape;
    EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
    EXPECT_EQ(SolidCount(s), 1);
    // The tolerance is relative, one millionth of the expected volume, so that small and large
    // shapes are held to the same accuracy.
    EXPECT_NEAR(ShapeVolume(s), k.area * 10, 1e-6 * k.area * 10);
    const double lo[3] = {k.lo[0], k.lo[1], 50}, hi[3] = {k.hi[0], k.hi[1], 60};
    ExpectBox(Box(s), lo, hi);
  }
}

// Alpha selects the side: 90 enters at H 60 and goes down, 270 enters at H 0 and goes up, 0 enters
// at W 80 and goes towards W 0, and 180 enters at W 0 and goes towards W 80. Because view y is -W,
// alpha 0 gives y from -80 to -70, while alpha 180 gives -10 to 0.
TEST_F(MachiningSolidTest, HoleOnEveryWorkingSide) {
  struct Case {
    double alpha, y, z;
    double lo[3], hi[3];
  };
  // The hole's axis leaves the side the machining works from.
  const Case cases[] = {
      {90, 60, 40, {95, -45, 50}, {105, -35, 60}},
      {270, 0, 40, {95, -45, 0}, {105, -35, 10}},
      {0, 30, 80, {95, -80, 25}, {105, -70, 35}},
      {180, 30, 0, {95, -10, 25}, {105, 0, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    QCut& cut = Add(1, {{"D", 10}}, 100, c.y, c.z, c.alpha, 10);
    ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
    const MachiningShapes& m = ShapesOf(cut);
    EXPECT_TRUE(BRepCheck_Analyzer(m.cutShape).IsValid());
    EXPECT_NEAR(ShapeVolume(m.cutShape), kPi * 25 * 10, 1e-6);
    ExpectBox(Box(m.cutShape), c.lo, c.hi);
    // The face lies on the entry plane.
    Bnd_Box f = Box(m.cutFace);
    double lo[3], hi[3];
    f.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    // The entry face is flat in z for the two vertical directions and in y for the two across the
    // section. Along that axis both limits of its box must equal the entry plane.
    int axis = c.alpha == 90 || c.alpha == 270 ? 2 : 1;
    double entry = c.alpha == 90 ? 60 : c.alpha == 270 ? 0 : c.alpha == 0 ? -80 : 0;
    EXPECT_NEAR(lo[axis], entry, 1e-6);
    EXPECT_NEAR(hi[axis], entry, 1e-6);
  }
}

// The hole drilled from the top at x 100, H 60, W 40 after its section is turned or mirrored.
TEST_F(MachiningSolidTest, TurnedAndMirroredSections) {
  // The angle is in degrees, and mirror switches on mirroring. The expected box is again in view
  // coordinates, so W changes sign: after 180 degrees W is -40, which the view shows at y 40, from
  // 35 to 45.
  struct Case {
    double angle;
    int mirror;
    double lo[3], hi[3];
  };
  const Case cases[] = {
      {0, 0, {95, -45, 50}, {105, -35, 60}},
      // 180 about the section origin: H -60, W -40, drilled upwards from alpha 270.
      {180, 0, {95, 35, -60}, {105, 45, -50}},
      // 90: W -60, H 40, drilled from alpha 180 towards +W.
      {90, 0, {95, 50, 35}, {105, 60, 45}},
      // Mirrored: W -40, and the position mirrored along the bar (1000 - 100).
      {0, 1, {895, 35, 50}, {905, 45, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.mirror);
    QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
    cut.sideCode = 0;
    // The turn changes the machining itself, before anything is built, about the point 0, 0 of the
    // section. The volume has to stay 250 pi, since neither turning nor mirroring changes sizes;
    // only the box moves.
    cut.RotateInSection(c.angle, 0, 0, c.mirror);
    ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
    const TopoDS_Shape& s = ShapesOf(cut).cutShape;
    EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
    EXPECT_NEAR(ShapeVolume(s), kPi * 250, 1e-6);
    ExpectBox(Box(s), c.lo, c.hi);
  }
}

TEST_F(MachiningSolidTest, PlacedAtEveryRepetition) {
  // Which of step, count and end matter depends on mode, and the unused ones are left at 0. The
  // list xs holds the positions along the bar that should come out.
  struct Case {
    const char* what;
    int mode;
    double step, count, end;
    std::vector<double> xs;
  };
  // Mode 1 steps by 50 from 100 until the end at 200, giving three positions. Mode 2 divides the
  // way from 100 to 300 by count - 1, so 200 / 2 gives a step of 100. Mode 3 takes four positions
  // 50 apart, and its end is not needed. Mode 0 uses the start alone.
  const Case cases[] = {
      {"single", 0, 0, 0, 0, {100}},
      {"start, step, end", 1, 50, 0, 200, {100, 150, 200}},
      {"start, count, end", 2, 0, 3, 300, {100, 200, 300}},
      {"start, step, count", 3, 50, 4, 0, {100, 150, 200, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
    cut.position.mode = c.mode;
    cut.position.stepV.offset = c.step;
    cut.position.countV.offset = c.count;
    cut.position.endV.offset = c.end;
    // Two rows across the section, 20 apart towards W 0.
    cut.sectionRepeat.mode = 3;
    cut.sectionRepeat.stepV.offset = 20;
    cut.sectionRepeat.countV.offset = 2;
    MachiningBuildResult r = Build(cut);
    ASSERT_EQ(r.status, MachiningBuild::Built);
    // The two rows double the positions along the bar: three x positions give six solids, and even
    // the single position gives two.
    const size_t n = c.xs.size() * 2;
    EXPECT_EQ(r.placedCount, static_cast<int>(n));
    const MachiningShapes& m = ShapesOf(cut);
    EXPECT_EQ(SolidCount(m.cutShape), static_cast<int>(n));
    EXPECT_TRUE(BRepCheck_Analyzer(m.cutShape).IsValid());
    EXPECT_NEAR(ShapeVolume(m.cutShape), n * kPi * 250, 1e-5);
    size_t i = 0;
    for (TopExp_Explorer ex(m.cutShape, TopAbs_SOLID); ex.More(); ex.Next(), ++i) {
      // The order of the solids is part of the check: both rows of one x come before the next x.
      // Solid 3, for example, belongs at xs[1] and in the second row, W 20, seen at y -20.
      double x = c.xs[i / 2], y = i % 2 == 0 ? -40 : -20;
      const double lo[3] = {x - 5, y - 5, 50}, hi[3] = {x + 5, y + 5, 60};
      ExpectBox(Box(ex.Current()), lo, hi);
    }
    // One vertex per placed position; the solids share one geometry under their locations.
    int vertices = 0;
    for (TopExp_Explorer ex(m.cutPoints, TopAbs_VERTEX); ex.More(); ex.Next()) ++vertices;
    EXPECT_EQ(vertices, static_cast<int>(n));
    TopExp_Explorer a(m.cutShape, TopAbs_SOLID);
    // Copied before the explorer moves on. A second solid exists in every case because of the two
    // rows. IsPartner ignores the location and compares the underlying geometry, so it would fail
    // if each position had been built as a solid of its own.
    TopoDS_Shape first = a.Current();
    a.Next();
    EXPECT_TRUE(first.IsPartner(a.Current()));
  }
}

TEST_F(MachiningSolidTest, DepthPassesAndLevels) {
  // Three repetitions of the depth: two stacked prisms of half the depth.
  QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  // The count is of depth positions including the start: 0, -5 and -10. The passes lie between
  // them, so three positions give two solids of 5 each, and together they still fill the full
  // depth of 10.
  cut.depthRepeat.countV.offset = 3;
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  EXPECT_EQ(SolidCount(ShapesOf(cut).cutShape), 2);
  EXPECT_NEAR(ShapeVolume(ShapesOf(cut).cutShape), kPi * 250, 1e-6);
  const double lo[3] = {95, -45, 50}, hi[3] = {105, -35, 60};
  ExpectBox(Box(ShapesOf(cut).cutShape), lo, hi);

  // Depth levels at -4 and -10, the first without material: only the pass from -4 to -10.
  QCut& lv = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  // Level depths are measured from the entry and are negative into the material. The level flagged
  // 0x1 covers 0 to -4 and yields no solid; the next covers -4 to -10, so 25 pi * 6 = 471.2
  // remains of the 785.4 for the full depth.
  lv.depthRepeat.countV.offset = 3;
  lv.depthLevelCount = 2;
  lv.depthLevels[0].z = -4;
  lv.depthLevels[0].flags = 0x1;
  lv.depthLevels[1].z = -10;
  ASSERT_EQ(Build(lv).status, MachiningBuild::Built);
  EXPECT_EQ(SolidCount(ShapesOf(lv).cutShape), 1);
  EXPECT_NEAR(ShapeVolume(ShapesOf(lv).cutShape), kPi * 25 * 6, 1e-6);
}

TEST_F(MachiningSolidTest, WallsWithoutFilling) {
  QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  // Without filling the build still reports Built, but the shape holds no solid and
  // MachiningSolids returns nothing. Code that wants to take material away therefore needs a
  // filled build, and the status alone does not tell the two apart.
  ASSERT_EQ(Build(cut, 0).status, MachiningBuild::Built);
  EXPECT_EQ(SolidCount(ShapesOf(cut).cutShape), 0);
  EXPECT_TRUE(MachiningSolids(ShapesOf(cut)).empty());
}

TEST_F(MachiningSolidTest, ImpossibleParametersKeepTheLastShape) {
  struct Case {
    const char* what;
    int kind;
    // Both lists must name the same parameters in the same order, because the bad values are
    // written over the good ones by index and the names in the second list are not looked at.
    std::vector<std::pair<std::string, double>> good, bad;
    const char* key;
  };
  // A corner radius of 0 is built as 0.1, so a side needs room for two such corners; 0.15 is less
  // than 0.2 and is refused. In the keyhole with P 12 the channel would end 12 - 10 = 2 from the
  // centre, inside the circle of radius 10, leaving no channel.
  const Case cases[] = {
      {"hole of diameter 0", 1, {{"D", 10}}, {{"D", 0}}, "IDS_HOLE_PARAMS_OUT_OF_RANGE"},
      {"corner radius 0 on a side of 0.15", 2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 5}},
       {{"D", 0}, {"L", 0.15}, {"W", 10}, {"R", 0}}, "IDS_RECT_PARAMS_OUT_OF_RANGE"},
      {"rectangle of length 0", 2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 5}},
       {{"D", 0}, {"L", 0}, {"W", 20}, {"R", 0}}, "IDS_RECT_PARAMS_OUT_OF_RANGE"},
      {"slot shorter than wide", 3, {{"D", 0}, {"L", 40}, {"W", 10}}, {{"D", 0}, {"L", 10}, {"W", 12}},
       "IDS_SLOT_PARAMS_OUT_OF_RANGE"},
      {"keyhole with R2 > R1", 4, {{"D", 0}, {"P", 30}, {"C", 20}, {"K", 6}},
       {{"D", 0}, {"P", 30}, {"C", 6}, {"K", 20}}, "IDS_KEYHOLE_PARAMS_OUT_OF_RANGE"},
      {"keyhole channel inside the circle", 4, {{"D", 0}, {"P", 30}, {"C", 20}, {"K", 6}},
       {{"D", 0}, {"P", 12}, {"C", 20}, {"K", 6}}, "IDS_KEYHOLE_PARAMS_OUT_OF_RANGE"},
      {"half slot of width 0", 5, {{"D", 0}, {"L", 30}, {"W", 10}}, {{"D", 0}, {"L", 30}, {"W", 0}},
       "IDS_SLOT_PARAMS_OUT_OF_RANGE"},
      {"arc slot of width 0", 31, {{"D", 0}, {"R", 20}, {"A", 90}, {"W", 6}},
       {{"D", 0}, {"R", 20}, {"A", 90}, {"W", 0}}, "IDS_SLOT_PARAMS_OUT_OF_RANGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QCut& cut = Add(c.kind, c.good, 100, 60, 40, 90, 10);
    ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
    // These copies are handles on the first result, taken before the next build can replace what
    // ShapesOf refers to. They are what the kept shapes are compared with.
    TopoDS_Shape before = ShapesOf(cut).cutShape, face = ShapesOf(cut).cutFace;
    for (size_t i = 0; i < c.bad.size(); ++i) (*cut.Lav.params)[i].value = c.bad[i].second;
    MachiningBuildResult r = Build(cut);
    EXPECT_EQ(r.status, MachiningBuild::Kept);
    EXPECT_EQ(r.errorKey, c.key);
    // IsSame asks for the same underlying shape at the same location. A rebuilt shape of equal
    // size would not pass, so this proves that the old result was left in place.
    EXPECT_TRUE(ShapesOf(cut).cutShape.IsSame(before));
    EXPECT_TRUE(ShapesOf(cut).cutFace.IsSame(face));
    EXPECT_TRUE(BRepCheck_Analyzer(ShapesOf(cut).cutShape).IsValid());
  }
}

TEST_F(MachiningSolidTest, PositionsThatAreNoNumberKeepTheLastShape) {
  QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  const TopoDS_Shape before = ShapesOf(cut).cutShape;
  for (int what = 0; what < 2; ++what) {
    SCOPED_TRACE(what);
    // A NaN makes every ordered comparison false, so a range check can miss it. The first round
    // puts it in the position, the second in the angle.
    if (what == 0) cut.position.start.offset = std::nan("");
    else cut.alpha = std::nan("");
    EXPECT_EQ(Build(cut).status, MachiningBuild::Kept);
    EXPECT_TRUE(ShapesOf(cut).cutShape.IsSame(before));
    // Both values are put back, so that the next round has one bad value only and its result can
    // be traced to it.
    cut.position.start.offset = 100, cut.alpha = 90;
  }
}

TEST_F(MachiningSolidTest, MachinePathWireOrBox) {
  QCut& cut = Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  // Kind -1 together with machPath makes the build follow the moves of the path instead of a
  // standard shape or a contour.
  cut.Lav.kind = -1;
  cut.Lav.machPath = std::make_unique<CMachPath>("P");
  // The path is (0, 0, 0), (10, 0, 0), the same point again, then (10, 5, -20). The repeated point
  // would give an edge without length. The last point lands at (110, -20, 65) in the view.
  const double ends[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, -20}};
  for (const auto& e : ends) {
    MachPathMove m;
    m.end[0] = e[0], m.end[1] = e[1], m.end[2] = e[2];
    cut.Lav.machPath->moves.push_back(m);
  }
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  int edges = 0;
  for (TopExp_Explorer ex(ShapesOf(cut).cutShape, TopAbs_EDGE); ex.More(); ex.Next()) ++edges;
  EXPECT_EQ(edges, 2);  // the move of zero length is left out
  // Moved by the base point (100, 60, 40) into the view frame: (100 + x, -40 - z, 60 + y).
  const double lo[3] = {100, -40, 60}, hi[3] = {110, -20, 65};
  ExpectBox(Box(ShapesOf(cut).cutShape), lo, hi);
  // Four moves reach the threshold of 4, so the same path is now shown as a box around it instead
  // of a wire.
  ModelEnv::Get().machPathBoxThreshold = 4;
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  EXPECT_EQ(SolidCount(ShapesOf(cut).cutShape), 1);
  // Only the lower corner is moved out by 0.1; the upper corner stays that of the wire. The box so
  // keeps a thickness even for a path that is flat along an axis.
  const double blo[3] = {100 - 0.1, -40 - 0.1, 60 - 0.1};
  ExpectBox(Box(ShapesOf(cut).cutShape), blo, hi);
  // A path without moves has nothing to show. The result is Skipped, not Kept, even though an
  // earlier build succeeded.
  cut.Lav.machPath->moves.clear();
  EXPECT_EQ(Build(cut).status, MachiningBuild::Skipped);
}

TEST_F(MachiningSolidTest, TappingHelixAndMarkers) {
  // Tapping M8, 10 deep: the hole and a helix of 2 mm a turn on the thread's radius.
  QCut& tap = Add(1, {{"M", 8}}, 100, 60, 40, 90, 10);
  tap.subKind = 11;
  ASSERT_EQ(Build(tap).status, MachiningBuild::Built);
  EXPECT_EQ(SolidCount(ShapesOf(tap).cutShape), 1);
  EXPECT_NEAR(ShapeVolume(ShapesOf(tap).cutShape), kPi * 16 * 10, 1e-6);
  double helix = 0;
  int edges = 0;
  // The third argument leaves out edges that belong to a face. The edges of the hole's walls are
  // thus passed over and only the free helix is found.
  for (TopExp_Explorer ex(ShapesOf(tap).cutShape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next()) {
    GProp_GProps g;
    BRepGProp::LinearProperties(ex.Current(), g);
    helix = g.Mass();
    ++edges;
  }
  EXPECT_EQ(edges, 1);
  // Unrolled, the helix is the long side of a right triangle: 10 / 2 = 5 turns of 2 pi * 4 make 40
  // pi = 125.66 round the hole, and with the depth of 10 the length is 126.06.
  EXPECT_NEAR(helix, std::hypot(4 * kPi * 10, 10), 1e-3);
  // Probing markers are open wires: walls, no solid, no face.
  for (int kind : {25, 27, 28, 29}) {
    SCOPED_TRACE(kind);
    QCut& marker = Add(kind, {}, 100, 60, 40, 90, 10);
    ASSERT_EQ(Build(marker).status, MachiningBuild::Built);
    EXPECT_EQ(SolidCount(ShapesOf(marker).cutShape), 0);
    EXPECT_TRUE(ShapesOf(marker).cutFace.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(ShapesOf(marker).cutShape).IsValid());
  }
}

TEST_F(MachiningSolidTest, FreeContourEdgesAndLength) {
  ModelEnv::Get().shpRenderQuality = 5;
  struct Case {
    std::string body;
    double length;
  };
  // Length counts drawn edges only: the MOVE at the end of the third body adds nothing, and its
  // three lines in one direction sum to 0.03. The arc turns 180 degrees between points 10 apart,
  // so its radius is 5 and its length 5 pi.
  const Case cases[] = {
      {"LINE 0.00005 0\n", 0},                        // too short for an edge
      {"LINE 0.001 0\n", 0.001},                      // long enough
      {"LINE 0.01 0\nLINE 0.02 0\nLINE 0.03 0\nMOVE 5 5\n", 0.03},  // merged into one
      {"ARC 10 0 180\n", 5 * kPi},                    // half circle through (5, -5)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    QCut& cut = Add(0, {}, 100, 60, 40, 90, 10, c.body);
    // The status is not asserted, because the first contour is too short to give an edge. The
    // length must be right, here 0, in that case too.
    Build(cut, 0);
    EXPECT_NEAR(cut.Lav.contourLength, c.length, 1e-9);
  }
  // The last contour added is the half circle. It bulges to y -5 of the contour, which is 5 beyond
  // the base at y -40, hence the limit of -45.
  const double lo[3] = {100, -45, 50}, hi[3] = {110, -40, 60};
  ExpectBox(Box(ShapesOf(*cuts.back()).cutShape), lo, hi, 1e-6);
}

TEST_F(MachiningSolidTest, BladeBox) {
  QCut& cut = *cuts.emplace_back(std::make_unique<QCut>(bar.get()));
  // This cut is added by hand instead of through Add, so its entry in shapes has to be added as
  // well; the two lists grow together.
  shapes.emplace_back();
  cut.InitBladeCut(0);
  cut.FindParam("W")->value = 20;
  cut.FindParam("H")->value = 30;
  cut.position.mode = 0;
  cut.position.start.offset = 100;
  cut.offsetH.offset = 60;
  cut.offsetW.offset = 40;
  cut.sectionRepeat.mode = 0;
  cut.depthRepeat.mode = 0;
  cut.depthRepeat.countV.offset = 1;
  cut.alpha = 90;
  cut.UpdateAxisDirections(true);
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  const TopoDS_Shape& s = ShapesOf(cut).cutShape;
  EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
  // X -3, Y 3, W 26, H 33, thickness 6 (no tool list): corner (-3, -3), turned by -90 about Z.
  EXPECT_NEAR(ShapeVolume(s), 33 * 26 * 6, 1e-6);
  // The box stands on the bar's top face, from z 60 up to 66, and does not reach into the
  // material. Its 26 along x run from 97 to 123 and its 33 across from -70 to -37.
  const double lo[3] = {100 - 3, -40 - 30, 60}, hi[3] = {100 + 23, -40 + 3, 66};
  ExpectBox(Box(s), lo, hi);
  EXPECT_NEAR(cut.bladeCorners[2][0], (cut.bladeCorners[1][0] + cut.bladeCorners[3][0]) / 2, 1e-9);
}

TEST_F(MachiningSolidTest, DisplayBuildLeavesTheMachiningAsItWas) {
  // A free contour (contour length, face centre) and a blade (blade corners).
  QCut& contour = Add(0, {}, 100, 60, 40, 90, 10, "LINE 10 0\nLINE 10 10\nLINE 0 10\nLINE 0 0\n");
  QCut& blade = *cuts.emplace_back(std::make_unique<QCut>(bar.get()));
  shapes.emplace_back();
  blade.InitBladeCut(0);
  blade.position.mode = 0;
  blade.position.start.offset = 100;
  blade.depthRepeat.mode = 0;
  blade.depthRepeat.countV.offset = 1;
  blade.alpha = 90;
  blade.UpdateAxisDirections(true);
  // Between them the two machinings cover the derived values: the contour has a length and a face
  // centre, the blade has its corners. Both go through the same checks.
  for (QCut* c : {&contour, &blade}) {
    ASSERT_EQ(Build(*c).status, MachiningBuild::Built);
    const MachiningShapes built = ShapesOf(*c);
    // Marks over what the document's build derived, and over the walk's cursor.
    c->Lav.contourLength = -1;
    c->Lav.faceCentre[0] = -2;
    c->bladeCorners[2][1] = -3;
    c->position.count = 77;
    c->depthRepeat.first = -4;
    // The display build writes into shapes of its own, so the shapes of the document's build
    // remain for comparing the volumes.
    MachiningShapes shown;
    MachiningBuildOptions filled;
    filled.filled = 1;
    ASSERT_EQ(BuildMachiningShapes(*c, shown, filled).status, MachiningBuild::Built);
    EXPECT_NEAR(ShapeVolume(shown.cutShape), ShapeVolume(built.cutShape), 1e-9);
    // Exact comparison is right here: the marks are values no build would derive, and they only
    // have to be untouched. A display build that wrote to the machining would replace at least one
    // of them.
    EXPECT_EQ(c->Lav.contourLength, -1);
    EXPECT_EQ(c->Lav.faceCentre[0], -2);
    EXPECT_EQ(c->bladeCorners[2][1], -3);
    EXPECT_EQ(c->position.count, 77);
    EXPECT_EQ(c->depthRepeat.first, -4);
  }
  // The document's build derives them again.
  Build(contour);
  // The contour is a 10 x 10 square, so its derived length is its outline, 4 * 10 = 40.
  EXPECT_NEAR(contour.Lav.contourLength, 40, 1e-9);
  EXPECT_NE(contour.Lav.faceCentre[0], -2);
  Build(blade);
  EXPECT_NE(blade.bladeCorners[2][1], -3);
}

TEST_F(MachiningSolidTest, PointInsideTheSweptFace) {
  // A pocket 40 x 20 from the top; the sweep goes the tool's way through the section.
  QCut& pocket = Add(2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 5}}, 100, 60, 40, 90, 10);
  ASSERT_EQ(Build(pocket).status, MachiningBuild::Built);
  struct Case {
    double x, y, z;
    bool inside;
  };
  // The pocket covers x 80 to 120 and W 30 to 50. The first point is inside although H 30 lies far
  // below the pocket's floor at H 50: the sweep is not limited by the depth. The second point is
  // beyond the end at x 120, the third beyond the side at W 50.
  const Case cases[] = {{110, 30, 45, true}, {125, 30, 40, false}, {100, 30, 55, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The point tested is the position of this other machining. It needs no build of its own,
    // since only the pocket's shapes are passed.
    QCut& other = Add(1, {{"D", 5}}, c.x, c.y, c.z, 0, 5);
    EXPECT_EQ(IsPointInsideExtrusion(pocket, ShapesOf(pocket), other), c.inside);
  }
  QCut& noFace = Add(0, {}, 100, 60, 40, 90, 10, "LINE 10 0\n");
  Build(noFace);
  EXPECT_FALSE(IsPointInsideExtrusion(noFace, ShapesOf(noFace), pocket));
  // A closed free contour has a face for its cut, yet no profile face: nothing lies inside it.
  QCut& closed = Add(0, {}, 100, 60, 40, 90, 10, "LINE 10 0\nLINE 10 10\nLINE 0 10\nLINE 0 0\n");
  ASSERT_EQ(Build(closed).status, MachiningBuild::Built);
  ASSERT_FALSE(ShapesOf(closed).cutFace.IsNull());
  QCut& within = Add(1, {{"D", 5}}, 105, 30, 35, 0, 5);  // inside the square's sweep
  EXPECT_FALSE(IsPointInsideExtrusion(closed, ShapesOf(closed), within));
}

TEST_F(MachiningSolidTest, MarkedFacesOfTheBar) {
  // Records the calls instead of drawing, so that the test can see which faces were shown or
  // removed, and in which colour.
  struct Recorder : MarkedFacePresenter {
    void Remove(size_t i) override { removed.push_back(i); }
    void Show(size_t i, const TopoDS_Face&, const Quantity_Color& c) override { shown.emplace_back(i, c); }
    std::vector<size_t> removed;
    std::vector<std::pair<size_t, Quantity_Color>> shown;
  } view;
  MarkedFaces marked;
  TopExp_Explorer ex(BarSolid(), TopAbs_FACE);
  const TopoDS_Face face = TopoDS::Face(ex.Current());
  // The fourth argument selects the action: 2 adds the face, 1 shows the list, 3 takes the faces
  // off the display, and 0 empties the list.
  UpdateMarkedFaces(*bar, marked, &face, 2, 0, &view);  // no document: nothing
  EXPECT_TRUE(marked.faces.empty());
  // A made-up address that only has to differ from null; it must never be followed. It is set back
  // to null at the end of the test.
  bar->doc = reinterpret_cast<CCAMDoc*>(1);
  UpdateMarkedFaces(*bar, marked, &face, 2, 0, &view);  // faces not enabled
  EXPECT_TRUE(marked.faces.empty());
  bar->facesEnabled = 1;
  for (int kind : {0, -1, 5}) UpdateMarkedFaces(*bar, marked, &face, 2, kind, &view);
  ASSERT_EQ(marked.faces.size(), 3u);
  // Kinds are stored as 16-bit unsigned numbers, so -1 is kept as 0xFFFF. The list runs parallel
  // to marked.faces, in the order of adding.
  EXPECT_EQ(bar->markedFaceKinds, (std::vector<uint16_t>{0, 0xFFFF, 5}));
  UpdateMarkedFaces(*bar, marked, nullptr, 1, 0, &view);
  ASSERT_EQ(view.shown.size(), 3u);
  EXPECT_TRUE(view.shown[0].second.IsEqual(Quantity_Color(static_cast<Quantity_NameOfColor>(412))));
  EXPECT_EQ(MarkedFaceColourNumber(-1), 362);
  EXPECT_EQ(MarkedFaceColourNumber(2), 362);
  EXPECT_EQ(MarkedFaceColourNumber(5), 229);
  // Taking the faces off the display leaves the list as it was, so they can be shown again; only
  // action 0 forgets them.
  UpdateMarkedFaces(*bar, marked, nullptr, 3, 0, &view);
  EXPECT_EQ(view.removed.size(), 3u);
  EXPECT_EQ(marked.faces.size(), 3u);
  UpdateMarkedFaces(*bar, marked, nullptr, 0, 0, &view);
  EXPECT_TRUE(marked.faces.empty());
  EXPECT_TRUE(bar->markedFaceKinds.empty());
  bar->doc = nullptr;
}

TEST_F(MachiningSolidTest, MachinedPieceVolume) {
  // The volumes may simply be added because no two machinings overlap and each lies wholly inside
  // the bar. The sum is about 36400 of the bar's 4800000.
  double expected = 0;
  Add(1, {{"D", 10}}, 100, 60, 40, 90, 10);
  expected += kPi * 25 * 10;
  Add(1, {{"D", 8}}, 300, 30, 80, 0, 20);
  expected += kPi * 16 * 20;
  Add(2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 5}}, 500, 0, 40, 270, 5);
  expected += (800 - (4 - kPi) * 25) * 5;
  Add(3, {{"D", 0}, {"L", 40}, {"W", 10}}, 700, 30, 0, 180, 6);
  expected += (300 + kPi * 25) * 6;
  QCut& row = Add(1, {{"D", 6}}, 800, 60, 40, 90, 60);  // through holes in a row of three
  row.position.mode = 3;
  row.position.stepV.offset = 40;
  row.position.countV.offset = 3;
  expected += 3 * kPi * 9 * 60;
  Add(0, {{"S", 40}, {"R", 10}},
      200, 60, 40, 90, 15,
      "LINE S-R 0\nARC S R 90\nLINE S S-R\nARC_C S-R S-R 90\nREL\nLINE 0-(S-R) 0\nABS\nLINE 0 0\n");
  expected += (1600 - 2 * (100 - 25 * kPi)) * 15;
  std::vector<const MachiningShapes*> all;
  for (auto& c : cuts) {
    ASSERT_EQ(Build(*c).status, MachiningBuild::Built);
    // Addresses are taken only after the last Add, so no later growth of the fixture's list can
    // move the shapes they point to.
    all.push_back(&ShapesOf(*c));
  }
  const TopoDS_Shape barSolid = BarSolid();
  const double barVolume = 1000.0 * 80 * 60;
  double machined = 0;
  TopoDS_Shape piece = BuildMachinedPiece(barSolid, all, &machined);
  ASSERT_FALSE(piece.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(piece).IsValid());
  EXPECT_NEAR(ShapeVolume(piece), barVolume - expected, 1e-6 * (barVolume - expected));
  EXPECT_NEAR(machined, expected, 1e-6 * barVolume);
}

// The outline of the slot a tool of radius 5 cuts along a closed 30 x 30 square, written as one
// path: inner side, a half turn about the start, outer side with its rounded corners, a half
// turn back. Its solid takes the groove out of the bar, not the island inside it.
TEST_F(MachiningSolidTest, SlotOutlineOfAClosedPathRemovesTheGroove) {
  QCut& cut = Add(0, {}, 100, 60, 40, 90, 10,
                  "MOVE 0 0-10\nLINE 10 0-10\nLINE 10 10\nLINE 0-10 10\nLINE 0-10 0-10\nLINE 0 0-10\n"
                  "ARC 0 0-20 0-180\n"
                  "LINE 0-15 0-20\nARC 0-20 0-15 0-90\nLINE 0-20 15\nARC 0-15 20 0-90\nLINE 15 20\n"
                  "ARC 20 15 0-90\nLINE 20 0-15\nARC 15 0-20 0-90\nLINE 0 0-20\n"
                  "ARC 0 0-10 0-180\n");
  ASSERT_EQ(Build(cut).status, MachiningBuild::Built);
  // The outer outline is a 40 x 40 square with corners of radius 5, 1600 - 21.46 = 1578.54, and
  // the island is 20 x 20 = 400. The groove is the difference, 1178.54, and 10 deep it takes away
  // 11785.4. Were the island cut as well, the result would be 4000 larger.
  const double groove = (1600 - (4 - kPi) * 25) - 400;
  double machined = 0;
  const TopoDS_Shape piece = BuildMachinedPiece(BarSolid(), {&ShapesOf(cut)}, &machined);
  ASSERT_FALSE(piece.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(piece).IsValid());
  EXPECT_NEAR(machined, groove * 10, 1e-6 * groove * 10);
  EXPECT_EQ(SolidCount(ShapesOf(cut).cutShape), 1);
}

}  // namespace
