// The OpenGL piece preview: the profile's snap primitives and their names, the pick in the
// preview (names, snap points, the pick box, machinings and reference lines), the drawing rules
// of profile and machinings, and the preview's picture against checked-in references.
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/runtime_data.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "profiles/qprofile.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/picture_compare.h"
#include "tests/support/view_test_support.h"
#include "ui/preview_pick.h"
#include "ui/preview_widget.h"
#include "ui/view3d_modes.h"

namespace {

using namespace preview;
namespace fs = std::filesystem;

// SetUp calls this before anything else, because Qt needs an application object before the first
// widget is made.
QApplication& App() { return test_support::TestApplication("ui_preview_test"); }

// The path is fixed at build time to the source tree, so the picture test reads and rewrites the
// checked-in images wherever it is run from.
const std::string kReference = std::string(TORNIX_SOURCE_DIR) + "/tests/ui_preview/reference/";

using test_support::DifferentPixels;

// Shared ground for the pick, drawing and widget tests. A test opens a piece, takes a frame, turns
// a section point into a window pixel and then picks there or examines a recording.
class PreviewTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
  }
  QBar& Bar() { return *doc_->m_currentBar; }
  // The reference cast would have nothing to refer to without a QProfile, so call this only after
  // a piece with such a profile is open.
  profiles::QProfile& Profile() { return *dynamic_cast<profiles::QProfile*>(Bar().profile); }
  // The frame of a preview of `kWidth` x `kHeight` on the start end.
  PreviewFrame Frame(int snapMode) {
    PreviewFrame f;
    f.doc = doc_.get();
    f.bar = &Bar();
    // The cast keeps the aspect ratio a fraction: 400 / 300 in integers would give 1 instead of
    // 1.333 and shift every projected point.
    f.projection = FitStartEnd(Bar(), 20, 60, double(kWidth) / kHeight);
    f.viewport = {0, 0, kWidth, kHeight};
    f.context.pDoc = doc_.get();
    f.context.nSnapMode = snapMode;
    f.context.pieceCount = 1;
    // The snap mode is stored in the context and in the document, so that both agree during a
    // pick. This changes the document: the frame made last decides its mode.
    doc_->m_nSnapMode = snapMode;
    return f;
  }
  // The outline's first line entity whose start-end quarter point is the only pickable thing
  // under it; its index.
  const MEntity* Line(int& index) {
    const MEntitiesList& o = Profile().outlineEntities;
    MEntity* e = o.first;
    // The index counts every entity, arcs included, because the names under test start from the
    // position in the whole outline. Lines of length 10 or less are skipped, which keeps the
    // quarter points well apart from the ends.
    for (int i = 0; i < o.count; ++i, e = e->next)
      if (e->type == MENTITY_LINE && std::hypot(e->x2 - e->x1, e->y2 - e->y1) > 10) {
        index = i;
        return e;
      }
    return nullptr;
  }
  // Window point of section point (sx, sy) at the start end (square ends: depth 0).
  std::pair<int, int> Window(const PreviewFrame& f, double sx, double sy, double x = 0) {
    // Section x is passed as the depth coordinate z and section y as y, while x runs along the
    // bar. floor gives the pixel that contains the point, also for negative values, where a plain
    // cast would round towards zero.
    double wx = 0, wy = 0;
    WindowPoint(f.projection, f.viewport, x, sy, sx, wx, wy);
    return {static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy))};
  }
  std::set<uint32_t> Names(const Recorder& r) {
    std::set<uint32_t> names;
    for (const Batch& b : r.Batches())
      if (b.named) names.insert(b.name);
    return names;
  }
  // A pick can return points made for the caller or objects that the piece owns. Only the points
  // are deleted, and only if the pick reported creating something; the array is emptied in either
  // case. The count is passed by value, so the caller's variable keeps its old number.
  void FreeCreated(std::vector<CyberSpace*>& array, int created) {
    if (created)
      for (CyberSpace* o : array)
        if (o->GetType() == OT_QPOINT3D) delete o;
    array.clear();
  }

  // The reference images depend on this size: changing it means writing them again.
  static constexpr int kWidth = 400, kHeight = 300;
};

TEST_F(PreviewTest, SnapPrimitivesCarryTheNamesOfTheirModes) {
  Open("JAMB");
  int i = -1;
  ASSERT_NE(Line(i), nullptr);
  const uint32_t n = static_cast<uint32_t>(i);
  // The base name is the entity's index and further parts of the same entity are 4096 apart. For
  // index 2, modes 16 and 32 must give 2, 4098, 8194 and 12290, and mode 1024 must give 2 but
  // neither 4098 nor 8194.
  struct Case {
    int mode;
    std::vector<uint32_t> present, absent;
  } cases[] = {
      {16, {n, n + 4096, n + 8192, n + 12288}, {}},
      {32, {n, n + 4096, n + 8192, n + 12288}, {}},
      {1024, {n}, {n + 4096, n + 8192}},
      {0, {}, {n}},
      {256, {}, {n}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Recorder r(true);
    preview::GLDrawContext ctx;
    ctx.gl = &r;
    ctx.nSnapMode = c.mode;
    DrawProfileSelection(ctx, Profile());
    const std::set<uint32_t> names = Names(r);
    for (uint32_t p : c.present) EXPECT_TRUE(names.count(p)) << p;
    for (uint32_t a : c.absent) EXPECT_FALSE(names.count(a)) << a;
    // The absent list looks at one entity; this makes sure that no other entity left a name
    // either.
    if (c.mode == 0 || c.mode == 256) EXPECT_TRUE(names.empty());
    // Every matrix pushed while drawing must have been popped, otherwise later drawing would
    // inherit a transformation.
    EXPECT_EQ(r.MatrixDepth(), 0);
  }
  // A side face in the direction modes spans the whole bar, whatever the cut angles.
  Recorder r(true);
  preview::GLDrawContext ctx;
  ctx.gl = &r;
  ctx.nSnapMode = 1024;
  DrawProfileSelection(ctx, Profile());
  // The start values lie far outside any bar, so if no triangle batch carries the name both checks
  // below fail instead of passing on nothing.
  double minX = 1e9, maxX = -1e9;
  for (const Batch& b : r.Batches())
    if (b.named && b.name == n && b.prim == Prim::Triangles)
      for (const Vertex& v : b.vertices) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(maxX, Bar().L(), 1e-9);
}

// For a segment the larger component decides: (1, 0.5) gives 0 and (0.5, 1) gives 1, while the tie
// (1, 1) gives 3. For angles a boundary belongs to the quadrant before it: 45 still gives 0, 55
// gives 1, and -45 gives 3 just as 315 does.
TEST_F(PreviewTest, QuadrantRules) {
  struct Segment {
    double dx, dy;
    int q;
  } segments[] = {{1, 0.5, 0}, {0.5, 1, 1}, {-1, 0.2, 2}, {0.2, -1, 3}, {1, 1, 3}};
  for (const auto& s : segments) EXPECT_EQ(SegmentQuadrant(s.dx, s.dy), s.q) << s.dx << "," << s.dy;
  struct Angle {
    double deg;
    int q;
  } angles[] = {{-45, 3}, {-35, 0}, {0, 0}, {45, 0}, {55, 1}, {135, 1}, {145, 2}, {225, 2}, {235, 3}, {315, 3}};
  for (const auto& a : angles) EXPECT_EQ(AngleQuadrant(a.deg), a.q) << a.deg;
}

TEST_F(PreviewTest, PickGivesTheNameAndTheSnapPointOfTheLineUnderTheClick) {
  for (const char* piece : doc_test::kSamplePieces) {
    SCOPED_TRACE(piece);
    Open(piece);
    int i = -1;
    const MEntity* line = Line(i);
    ASSERT_NE(line, nullptr);
    // A quarter along the line: its first half.
    const double qx = line->x1 + (line->x2 - line->x1) / 4, qy = line->y1 + (line->y2 - line->y1) / 4;
    // For a line from (0, 0) to (40, 20) the click falls on (10, 5). The end point mode must then
    // return (0, 0), the nearer end, and the middle point mode (20, 10).
    struct Case {
      int snap;
      uint32_t request;
      double ex, ey;
    } cases[] = {{16, kPickEndPoint, line->x1, line->y1},
                 {32, kPickMiddlePoint, (line->x1 + line->x2) / 2, (line->y1 + line->y2) / 2}};
    for (const Case& c : cases) {
      const PreviewFrame f = Frame(c.snap);
      const auto [x, y] = Window(f, qx, qy);
      std::vector<CyberSpace*> array;
      int created = 0;
      PickRequest request{c.request, kPickObjectsProfile, x, y, false};
      ASSERT_EQ(PickProfilePoint(f, array, request, created), 1) << c.snap;
      EXPECT_EQ(doc_->m_nPickedName, static_cast<uint32_t>(i));
      EXPECT_EQ(created, 1);
      // The point comes back in bar coordinates: x is 0 at the start end, section y stays y and
      // section x becomes z.
      const auto* p = static_cast<QPoint3d*>(array[0]);
      EXPECT_DOUBLE_EQ(p->x, 0);
      EXPECT_NEAR(p->y, c.ey, 1e-9);
      EXPECT_NEAR(p->z, c.ex, 1e-9);
      // The point was made for this pick, so it has to be freed before the next round.
      FreeCreated(array, created);
    }
    // Three quarters along: the second half, its end point is the line's second point.
    const PreviewFrame f = Frame(16);
    const auto [x, y] = Window(f, line->x1 + (line->x2 - line->x1) * 0.75, line->y1 + (line->y2 - line->y1) * 0.75);
    std::vector<CyberSpace*> array;
    int created = 0;
    ASSERT_EQ(PickProfilePoint(f, array, {kPickEndPoint, kPickObjectsProfile, x, y, false}, created), 1);
    // The second half of the line has a name of its own, one step of 4096 above the first half,
    // and that name leads to the other end point.
    EXPECT_EQ(doc_->m_nPickedName, static_cast<uint32_t>(i) + 4096);
    EXPECT_NEAR(static_cast<QPoint3d*>(array[0])->z, line->x2, 1e-9);
    FreeCreated(array, created);
  }
}

TEST_F(PreviewTest, EmptySpaceAndThePickBox) {
  Open("SASH");
  int i = -1;
  const MEntity* line = Line(i);
  ASSERT_NE(line, nullptr);
  PreviewFrame f = Frame(16);
  std::vector<CyberSpace*> array;
  int created = 0;
  // A stale name is planted so that the 0 expected after the miss shows a real reset and not just
  // a value that was never set.
  doc_->m_nPickedName = 77;
  EXPECT_EQ(PickProfilePoint(f, array, {kPickEndPoint, kPickObjectsProfile, 1, 1, false}, created), 0);
  EXPECT_EQ(doc_->m_nPickedName, 0u);
  EXPECT_EQ(created, 0);

  // Four pixels beside the line: outside the 4-pixel box, inside the 10-pixel box of filter 8192.
  const double qx = line->x1 + (line->x2 - line->x1) / 4, qy = line->y1 + (line->y2 - line->y1) / 4;
  double ax, ay, bx, by;
  WindowPoint(f.projection, f.viewport, 0, line->y1, line->x1, ax, ay);
  WindowPoint(f.projection, f.viewport, 0, line->y2, line->x2, bx, by);
  const double len = std::hypot(bx - ax, by - ay);
  double wx, wy;
  WindowPoint(f.projection, f.viewport, 0, qy, qx, wx, wy);
  // The click moves from the quarter point along the line's normal in window pixels. For a line
  // drawn from (100, 100) to (200, 100) the quarter point is (125, 100) and the click lands on
  // (125, 104).
  const int x = static_cast<int>(std::floor(wx - 4 * (by - ay) / len)), y = static_cast<int>(std::floor(wy + 4 * (bx - ax) / len));
  // One recorded scene serves both box sizes, so the box alone can make the difference between the
  // two results.
  Recorder scene = RecordPieceScene(f.context, Bar(), f.projection, SceneOptions{true});
  auto named = [&](int box) {
    for (const auto& h : PickHits(scene, f.projection, f.viewport, x, y, box))
      if (h.name == static_cast<uint32_t>(i)) return true;
    return false;
  };
  EXPECT_FALSE(named(view3d::PickBoxSize(0)));
  EXPECT_TRUE(named(view3d::PickBoxSize(8192)));
  // The same click through the full pick: the box now has to follow from the filter set in the
  // document.
  doc_->m_nSelectionFilter = 8192;
  EXPECT_EQ(PickProfilePoint(f, array, {kPickEndPoint, kPickObjectsProfile, x, y, false}, created), 1);
  FreeCreated(array, created);
}

TEST_F(PreviewTest, MachiningsArePickedByTheirOwnEntryEvenWhenNamesCollide) {
  Open("SASH");
  QCut* cut = nullptr;
  // There is no break, so this ends with the last machining that is not muted and has segments.
  for (QCut* c : Bar().cuts)
    if (!c->IsMuted() && !c->segments.empty()) cut = c;
  ASSERT_NE(cut, nullptr);
  // The machinings in the whole-bar view, nothing of the profile in the way.
  PreviewFrame f = Frame(0);
  f.projection = FitStartEnd(Bar(), 20, 60, double(kWidth) / kHeight, true);
  f.options.drawProfile = false;
  // The recording is made with the frame's own options plus selecting, so that the contour found
  // here lies where the pick will look for it.
  SceneOptions options = f.options;
  options.selecting = true;
  const Recorder scene = RecordPieceScene(f.context, Bar(), f.projection, options);
  // A point of the machining's contour as drawn.
  const Batch* line = nullptr;
  // The owner is an index into the scene's owner list, negative for a batch without one, so it is
  // tested before it is used.
  for (const Batch& b : scene.Batches())
    if (b.named && b.owner >= 0 && scene.Owners()[b.owner].object == cut && b.prim == Prim::Lines) line = &b;
  ASSERT_NE(line, nullptr);
  const Vertex& a = line->vertices[0];
  const Vertex& b = line->vertices[1];
  double wx, wy;
  // The middle of a drawn contour line is certain to lie on the machining, whatever its shape or
  // position.
  WindowPoint(f.projection, f.viewport, (a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, wx, wy);
  std::vector<CyberSpace*> array;
  int created = 0;
  ASSERT_GE(PickProfilePoint(f, array, {0, kPickObjectsMachinings, int(wx), int(wy), false}, created), 1);
  EXPECT_EQ(array[0], cut);
  EXPECT_EQ(doc_->m_nPickedName, MachiningName(cut->GetId(), 0, 0));
  // These entries are machinings of the piece, not created points, so the array is cleared without
  // deleting anything.
  array.clear();
  // Another machining giving the same name: the pick still returns the one under the click.
  for (QCut* c : Bar().cuts)
    if (c != cut) c->id = cut->id;
  // Every machining now has the same id, so the name no longer tells them apart and the result
  // must come from the owner recorded with the hit.
  ASSERT_GE(PickProfilePoint(f, array, {0, kPickObjectsMachinings, int(wx), int(wy), false}, created), 1);
  EXPECT_EQ(array[0], cut);
  array.clear();
  // With the points flag: the machining's base point.
  ASSERT_EQ(PickProfilePoint(f, array, {0, kPickObjectsMachinings | kPickObjectsPoints, int(wx), int(wy), false}, created), 1);
  EXPECT_EQ(created, 1);
  // The reference point is a fresh object held by the unique_ptr; the picked point belongs to the
  // test and is freed separately.
  const std::unique_ptr<Pnt3d> base = cut->NewBasePnt3d();
  EXPECT_NEAR(static_cast<QPoint3d*>(array[0])->x, base->x, 1e-9);
  FreeCreated(array, created);
}

// Without shift the guide comes back alone. With shift it must still come first, since callers can
// rely on entry 0 being the object picked.
TEST_F(PreviewTest, ShiftPickOfAGuideBringsItsDependents) {
  Open("JAMB");
  QRLine* guide = nullptr;
  for (CyberSpace* o : Bar().objects)
    if (o->GetType() == OT_QRLINE) guide = static_cast<QRLine*>(o);
  ASSERT_NE(guide, nullptr);
  std::vector<CyberSpace*> plain, shifted;
  view3d::CollectGuideDependents(*guide, false, plain);
  EXPECT_EQ(plain, std::vector<CyberSpace*>{guide});
  view3d::CollectGuideDependents(*guide, true, shifted);
  ASSERT_FALSE(shifted.empty());
  EXPECT_EQ(shifted[0], guide);
  for (size_t k = 1; k < shifted.size(); ++k) {
    CyberSpace* o = shifted[k];
    if (o->GetType() == OT_QCUT) {
      auto* c = static_cast<QCut*>(o);
      // A machining can hang on the guide through its position or through either of its two
      // offsets; one of these is enough to make it a dependent.
      EXPECT_TRUE(c->position.GetReference() == guide || c->offsetW.GetReference() == guide ||
                  c->offsetH.GetReference() == guide);
    }
  }
}

TEST_F(PreviewTest, DrawingRules) {
  Open("MULLION");
  profiles::QProfile& profile = Profile();
  // Working side 3: a flat black outline; the profile keeps its own arcs.
  auto arcs = [&] {
    int n = 0;
    MEntity* e = profile.outlineEntities.first;
    for (int i = 0; i < profile.outlineEntities.count; ++i, e = e->next) n += e->type == MENTITY_ARC;
    return n;
  };
  // The arcs are counted before and after drawing, because the flat outline must not be made by
  // altering the profile's own entities.
  const int before = arcs();
  const int side = Bar().defaultSide;
  Bar().defaultSide = 3;
  Recorder flat(false);
  preview::GLDrawContext ctx;
  ctx.gl = &flat;
  DrawProfileGL(ctx, profile, kProfileBody);
  // The side is put back before the checks, so the parts below draw the profile with its original
  // setting.
  Bar().defaultSide = side;
  EXPECT_EQ(arcs(), before);
  ASSERT_EQ(flat.Batches().size(), 1u);
  EXPECT_FALSE(flat.Batches()[0].state.lighting);
  for (const Vertex& v : flat.Batches()[0].vertices) EXPECT_EQ(v.y, 0);

  // Transparent bodies draw no edges, in either variant; the state is left as found.
  for (bool arrays : {false, true}) {
    Recorder r(false);
    ctx.gl = &r;
    // A copy of the state taken before drawing, to compare with what the call leaves behind.
    const State start = r.Current();
    if (arrays) DrawProfileGLOutline(ctx, profile, kProfileBody | kProfileTransparent);
    else DrawProfileGL(ctx, profile, kProfileBody | kProfileTransparent);
    ASSERT_FALSE(r.Batches().empty()) << arrays;
    // Blending without depth writes lets whatever lies behind a transparent face still be drawn.
    for (const Batch& b : r.Batches()) {
      EXPECT_FALSE(b.state.wireframe);
      EXPECT_TRUE(b.state.blend);
      EXPECT_FALSE(b.state.depthWrite);
    }
    EXPECT_EQ(r.Current().blend, start.blend);
    EXPECT_EQ(r.Current().depthWrite, start.depthWrite);
  }
  // The marker only with Ctrl, snap 8192 or mode 15, and a piece.
  for (int variant = 0; variant < 4; ++variant) {
    Recorder r(false);
    preview::GLDrawContext c;
    c.gl = &r;
    c.pieceCount = 1;
    c.ctrl = variant == 1;
    c.nSnapMode = variant == 2 ? 8192 : 0;
    c.functionMode = variant == 3 ? FUNCTION_DEFPRO : 0;
    DrawProfileGL(c, profile, kProfileMarker);
    EXPECT_EQ(r.Batches().empty(), variant == 0 || !profile.fromQvPro) << variant;
  }
  // The edge grey with the default backgrounds in the end view is black.
  preview::GLDrawContext end;
  end.dViewAngle2 = 90;
  EXPECT_EQ(EdgeGrey(end, ProfileColours{}), 0);
  EXPECT_EQ(EdgeGrey(preview::GLDrawContext{}, ProfileColours{}), 0.3);

  // A muted machining draws nothing, also when picking; a blade of fewer than three segments is
  // left out instead of failing.
  QCut* cut = Bar().cuts.front();
  for (bool selecting : {false, true}) {
    Recorder r(selecting);
    preview::GLDrawContext c;
    c.gl = &r;
    // The flag is restored before the check, so the machining is left as it was found in both
    // rounds.
    const uint8_t muted = cut->muted;
    cut->muted = 1;
    DrawMachiningGL(c, *cut, kCutDraw);
    cut->muted = muted;
    EXPECT_TRUE(r.Batches().empty());
  }
  // This blade has the bar as its parent but is never added to it, so the piece's list of cuts
  // stays unchanged.
  QCut blade(&Bar());
  blade.cutFlags |= CUT_BLADE;
  blade.position.mode = 0;
  blade.segments.push_back(new LavSegment{0, 0, 0, 10, 0, 0, SEG_CUT});
  Recorder r(false);
  preview::GLDrawContext c;
  c.gl = &r;
  EXPECT_NO_THROW(DrawMachiningGL(c, blade, kCutDraw));
  EXPECT_TRUE(r.Batches().empty());
  // Names of repetitions.
  EXPECT_EQ(MachiningName(7, 2, 1), 7u + ((2 + 1) * 16 + 1) * 4096u);
}

// Draws one machining twice, for machine 0 and machine 13, and compares the two vertex lists pair
// by pair.
TEST_F(PreviewTest, MachinesThatTurnTheHeadDrawSteepMachiningsHalfTurned) {
  Open("SASH");
  QCut* cut = nullptr;
  for (QCut* c : Bar().cuts)
    if (!c->IsMuted() && !c->IsBlade() && c->segments.size() > 2) cut = c;
  ASSERT_NE(cut, nullptr);
  cut->alpha = 0;
  cut->beta = 120;
  const double* d = cut->depthRepeat.start.dir;
  ASSERT_GT(std::hypot(d[0], d[1], d[2]), 0);
  // The machine number is global data and the lambda leaves it set, which is why it is put back to
  // 0 right after the two drawings.
  auto vertices = [&](int machine) {
    cpdata->MachineDescription.IdMachine = machine;
    Recorder r(false);
    preview::GLDrawContext c;
    c.gl = &r;
    DrawMachiningGL(c, *cut, kCutDraw);
    std::vector<Vertex> all;
    for (const Batch& b : r.Batches()) all.insert(all.end(), b.vertices.begin(), b.vertices.end());
    return all;
  };
  const std::vector<Vertex> plain = vertices(0), turned = vertices(13);
  cpdata->MachineDescription.IdMachine = 0;
  // Vertices are paired by index, so both drawings must produce the same number of them in the
  // same order.
  ASSERT_EQ(plain.size(), turned.size());
  ASSERT_GT(plain.size(), 2u);
  // Half a turn: every pair's midpoint lies on one line along the depth direction.
  const double len = std::hypot(d[0], d[1], d[2]);
  // The direction is brought to unit length so that the cross product below is a true distance.
  const double ax = d[0] / len, ay = d[1] / len, az = d[2] / len;
  auto mid = [&](size_t k) {
    return std::array<double, 3>{(plain[k].x + turned[k].x) / 2, (plain[k].y + turned[k].y) / 2, (plain[k].z + turned[k].z) / 2};
  };
  const auto m0 = mid(0);
  double moved = 0;
  for (size_t k = 0; k < plain.size(); ++k) {
    const auto m = mid(k);
    const double vx = m[0] - m0[0], vy = m[1] - m0[1], vz = m[2] - m0[2];
    // A half turn sends a point to the opposite side of its axis: around z, (3, 4, 5) becomes (-3,
    // -4, 5), with the midpoint (0, 0, 5) on the axis. The cross product measures how far each
    // midpoint lies from the line through the first one.
    EXPECT_LT(std::hypot(vy * az - vz * ay, vz * ax - vx * az, vx * ay - vy * ax), 1e-6);
    moved += std::hypot(plain[k].x - turned[k].x, plain[k].y - turned[k].y, plain[k].z - turned[k].z);
  }
  // Two equal drawings would add up to 0 here, so this shows that the turn really took place.
  EXPECT_GT(moved, 1);
}

TEST_F(PreviewTest, LabelsInPrintAndArrowsWithControl) {
  Open("SASH");
  QCut* cut = nullptr;
  int number = 0;
  for (size_t k = 0; k < Bar().cuts.size(); ++k)
    if (!Bar().cuts[k]->IsMuted() && !Bar().cuts[k]->IsBlade()) {
      cut = Bar().cuts[k];
      // The label number is the place in the bar's list counted from 1, and muted machinings and
      // blades before this one count too.
      number = static_cast<int>(k) + 1;
      break;
    }
  ASSERT_NE(cut, nullptr);
  cut->position.mode = 0;
  cut->sectionRepeat.mode = 0;
  EXPECT_EQ(MachiningLabels(*cut), std::vector<std::string>{std::to_string(number)});
  // Three positions along the bar: three labels counted 1 to 3.
  cut->position.mode = 2;
  cut->position.start.offset = 100;
  cut->position.endV.offset = 300;
  cut->position.countV.offset = 3;
  const std::string n = std::to_string(number);
  EXPECT_EQ(MachiningLabels(*cut), (std::vector<std::string>{n + "/1", n + "/2", n + "/3"}));
  // An unmarked machining has no labels at all. The mark is set again afterwards because the label
  // count in print below depends on it.
  cut->viewMarked = 0;
  EXPECT_TRUE(MachiningLabels(*cut).empty());
  cut->viewMarked = 1;

  // Tells the parts of a drawing apart by their state: lit batches are arrows, and unlit black
  // line batches of more than six vertices are labels. The size limit keeps short black lines out
  // of the label count.
  auto count = [&](bool printing, bool ctrl) {
    Recorder r(false);
    preview::GLDrawContext c;
    c.gl = &r;
    c.bPrinting = printing;
    c.ctrl = ctrl;
    DrawMachiningGL(c, *cut, kCutDraw);
    int lit = 0, black = 0;
    for (const Batch& b : r.Batches()) {
      lit += b.state.lighting;
      black += !b.state.lighting && b.prim == Prim::Lines && b.vertices[0].r == 0 && b.vertices[0].g == 0 &&
               b.vertices[0].b == 0 && b.vertices.size() > 6;
    }
    return std::pair{lit, black};
  };
  EXPECT_EQ(count(false, false), std::make_pair(0, 0));
  // The transparent pass: no contour or walls, the arrows and the names still there.
  {
    // Both recorders are in selecting mode, so the comparison also shows that the transparent pass
    // offers nothing to pick while Ctrl is not held.
    Recorder plain(true), light(true);
    preview::GLDrawContext c;
    c.gl = &plain;
    DrawMachiningGL(c, *cut, kCutDraw);
    c.gl = &light;
    DrawMachiningGLTransparent(c, *cut, kCutDraw);
    EXPECT_FALSE(plain.Batches().empty());
    EXPECT_TRUE(light.Batches().empty());
    Recorder arrows(false);
    c.gl = &arrows;
    c.ctrl = true;
    DrawMachiningGLTransparent(c, *cut, kCutDraw | kCutEdited);
    int lit = 0;
    for (const Batch& b : arrows.Batches()) lit += b.state.lighting;
    // At least 3 * 4 + 8 = 20 lit batches are expected: twelve from the arrows at the three
    // positions, the rest from the sphere.
    EXPECT_GE(lit, 3 * 4 + 8);  // three arrows and at least the base point's sphere
  }
  EXPECT_EQ(count(false, true).first, 3 * 4);  // an arrow of four parts at each position
  EXPECT_EQ(count(true, false).second, 3);      // a label at each position
}

// ---- the widget ----------------------------------------------------------------------------

TEST_F(PreviewTest, SamplePreviewsMatchTheirReferenceImages) {
  // With the variable set, each picture is saved and the comparison skipped, so such a run checks
  // nothing about the drawing itself.
  const bool write = std::getenv("TORNIX_WRITE_REFERENCE") != nullptr;
  for (const char* piece : doc_test::kSamplePieces) {
    SCOPED_TRACE(piece);
    Open(piece);
    CPiecePreview preview;
    preview.resize(kWidth, kHeight);
    preview.show();
    // The window has to be shown and its events handled before a piece is set and a picture is
    // taken.
    QApplication::processEvents();
    preview.SetPiece(doc_.get(), &Bar());
    auto shot = [&](SceneOptions o) {
      // Colours from the local settings would change the picture, so they are replaced by the
      // defaults before each shot.
      o.colours = ProfileColours{};  // the settings' defaults
      preview.SetOptions(o);
      return preview.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    };
    const QImage image = shot(SceneOptions{});
    const std::string ref = kReference + piece + ".png";
    if (write) {
      fs::create_directories(kReference);
      ASSERT_TRUE(image.save(QString::fromStdString(ref)));
      continue;
    }
    const QImage reference = QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << ref << " (TORNIX_WRITE_REFERENCE=1 writes it)";
    // 400 * 300 / 500 allows 240 differing pixels, room for small differences in rasterising.
    const int allowed = kWidth * kHeight / 500;
    EXPECT_LE(DifferentPixels(image, reference), allowed);
    SceneOptions noProfile;
    noProfile.drawProfile = false;
    // Leaving out the profile must exceed the same limit, which shows that the tolerance is not
    // wide enough to hide a missing body.
    EXPECT_GT(DifferentPixels(shot(noProfile), reference), allowed) << "profile";
    SceneOptions faces;
    faces.useVertexArrays = false;
    // Face by face the body looks the same but for the edge lines.
    EXPECT_LT(DifferentPixels(shot(faces), reference), kWidth * kHeight / 10);
  }
}

// Compares the pick computed from the recorded scene with the hits that OpenGL itself reports, on
// a raster of points over the whole preview.
TEST_F(PreviewTest, PickAgreesWithOpenGLsSelectionMode) {
  struct Case {
    const char* piece;
    int snap;
  } cases[] = {{"SASH", 16}, {"MULLION", 32}, {"JAMB", 1024}, {"MULLION", 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.piece) + " " + std::to_string(c.snap));
    Open(c.piece);
    doc_->m_nSnapMode = c.snap;
    CPiecePreview preview;
    preview.resize(kWidth, kHeight);
    preview.show();
    QApplication::processEvents();
    preview.SetPiece(doc_.get(), &Bar());
    const PreviewFrame f = preview.Frame();
    SceneOptions options = f.options;
    options.selecting = true;
    const Recorder scene = RecordPieceScene(f.context, Bar(), f.projection, options);
    int points = 0, differ = 0, named = 0;
    // Steps of 9 from 3 give 45 columns and 33 rows, so 1485 points are compared for each case.
    for (int y = 3; y < kHeight; y += 9)
      for (int x = 3; x < kWidth; x += 9) {
        const uint32_t mine = view3d::PickedName(PickHits(scene, f.projection, f.viewport, x, y, 4), false);
        const std::vector<view3d::PickHit> gl = preview.SelectionBufferHits(x, y, 4);
        // The winner is an index into the hits, negative when there are none; then the recorded
        // pick must give the name 0.
        const int winner = view3d::PickedHit(gl, false);
        ++points;
        named += mine < 16384;
        // A snap primitive on the body's skin ties with the body; OpenGL's single precision
        // breaks the tie either way, the recorded pick keeps the primitive drawn first.
        bool agree = winner < 0 ? mine == 0 : gl[winner].name == mine;
        // A different name is accepted if OpenGL also hit it and its depth is less than 5000 units
        // behind the winner.
        for (const auto& h : gl)
          if (winner >= 0 && h.name == mine && h.minDepth - gl[winner].minDepth < 5000) agree = true;
        if (!agree) ++differ;
      }
    EXPECT_GT(named, 10);
    EXPECT_EQ(differ, 0) << differ << " of " << points;
  }
}

// The profile is switched off in both pictures so that it cannot cover the machinings, which
// leaves them as the one difference between the two options.
TEST_F(PreviewTest, MachiningsChangeTheWholeBarPicture) {
  Open("SASH");
  CPiecePreview preview;
  preview.resize(kWidth, kHeight);
  preview.show();
  QApplication::processEvents();
  preview.SetPiece(doc_.get(), &Bar(), 30, 30, true);
  SceneOptions all, bare;
  all.colours = bare.colours = ProfileColours{};
  all.drawProfile = bare.drawProfile = false;
  bare.drawMachinings = false;
  preview.SetOptions(all);
  const QImage with = preview.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  preview.SetOptions(bare);
  const QImage without = preview.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(DifferentPixels(with, without), 20);
}

}  // namespace
