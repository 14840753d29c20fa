// The plain OpenGL piece scene drawn into an offscreen bitmap: the print picture's ruler, the
// pick markers, the translucent band of a picked section edge, the tool path, and the GL_SELECT
// pick of the profile section; a few pixels checked at known places, not whole pictures.
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

#include "ldt/tool_move.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "model/qrline.h"
#include "profiles/qprofile.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/view_test_support.h"
#include "ui/gl_piece_scene.h"

namespace {

using namespace glscene;

QApplication& App() { return test_support::TestApplication("ui_scene_test"); }

constexpr int kWidth = 400, kHeight = 300;

class SceneTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
    Open("JAMB");
  }
  QBar& Bar() { return *doc_->m_currentBar; }
  profiles::QProfile& Profile() { return *dynamic_cast<profiles::QProfile*>(Bar().profile); }
  // A print picture seen from the front (elevation 0, azimuth 0): the bar's axis to the right.
  PieceRenderContext Print() {
    PieceRenderContext ctx;
    ctx.doc = SceneDocumentOf(*doc_);
    ctx.print = true;
    ctx.angleA = 0;
    ctx.angleB = 0;
    return ctx;
  }
  QImage Picture(PieceRenderContext ctx) {
    QImage image = RenderPiecePicture(ctx, kWidth, kHeight);
    EXPECT_FALSE(image.isNull());
    return image.convertToFormat(QImage::Format_RGB32);
  }
  static QRgb At(const QImage& image, const std::pair<double, double>& p) {
    const int x = static_cast<int>(std::floor(p.first)), y = static_cast<int>(std::floor(p.second));
    return image.valid(x, y) ? image.pixel(x, y) : qRgb(1, 2, 3);
  }
  // Pixels of `colour` (each channel within 12) in the 11 x 11 square around `p`.
  static int CountNear(const QImage& image, const std::pair<double, double>& p, QRgb colour) {
    int n = 0;
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5; dx <= 5; ++dx) {
        const int x = static_cast<int>(p.first) + dx, y = static_cast<int>(p.second) + dy;
        if (!image.valid(x, y)) continue;
        const QRgb c = image.pixel(x, y);
        if (std::abs(qRed(c) - qRed(colour)) <= 12 && std::abs(qGreen(c) - qGreen(colour)) <= 12 &&
            std::abs(qBlue(c) - qBlue(colour)) <= 12)
          ++n;
      }
    return n;
  }
  // The ruler's line halfway between two ticks (no tick there, nothing of the profile).
  std::pair<double, double> RulerPoint(const PieceRenderContext& ctx) {
    return PicturePoint(ctx, kWidth, kHeight, {150, Profile().zmax + 30, 0});
  }
  QRLine* AddGuideInX(bool marked) {
    auto* g = new QRLine(&Bar());
    g->kind = 2;
    g->printMarked = marked ? 1 : 0;
    Bar().AddObject(g);
    return g;
  }
};

TEST_F(SceneTest, APrintPictureShowsTheRulerInBlackUnlessAMarkedGuideInXTakesAName) {
  ASSERT_GE(Bar().L(), 200);
  {
    const QImage p = Picture(Print());
    EXPECT_EQ(CountNear(p, RulerPoint(Print()), qRgb(0, 0, 0)) > 0, true) << "no ruler";
    // Above the ruler there is nothing but the white ground.
    const auto above = PicturePoint(Print(), kWidth, kHeight, {150, Profile().zmax + 60, 0});
    EXPECT_EQ(At(p, above), qRgb(255, 255, 255));
  }
  AddGuideInX(false);
  EXPECT_GT(CountNear(Picture(Print()), RulerPoint(Print()), qRgb(0, 0, 0)), 0) << "unmarked guide";
  AddGuideInX(true);
  PieceRenderContext ctx = Print();
  EXPECT_EQ(CountNear(Picture(ctx), RulerPoint(ctx), qRgb(0, 0, 0)), 0) << "marked guide";
  // Only a print picture shows the ruler.
  PieceRenderContext onScreen = Print();
  onScreen.print = false;
  Bar().objects.pop_back();
  EXPECT_EQ(CountNear(Picture(onScreen), RulerPoint(onScreen), qRgb(0, 0, 0)), 0) << "not printed";
}

TEST_F(SceneTest, ThePickMarkerPatternOfThePickMode) {
  // A point in front of the bar, where only the white ground lies.
  const Vec3 point{150, Profile().zmax + 80, 0};
  struct Case {
    int mode;
    int red;  // red pixels of the 8 x 8 pattern
  } cases[] = {{16, 48}, {0, 40}, {32, 40}, {128, 36}, {2048, 36}, {8192, 36}, {64, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PieceRenderContext ctx = Print();
    ctx.doc.functionMode = 10;
    ctx.doc.pickMode = c.mode;
    ctx.doc.pickedPoint = point;
    EXPECT_EQ(CountNear(Picture(ctx), PicturePoint(ctx, kWidth, kHeight, point), qRgb(255, 0, 0)), c.red);
  }
  // Without a function mode no marker shows.
  PieceRenderContext idle = Print();
  idle.doc.pickMode = 16;
  idle.doc.pickedPoint = point;
  EXPECT_EQ(CountNear(Picture(idle), PicturePoint(idle, kWidth, kHeight, point), qRgb(255, 0, 0)), 0);
}

// The longest line of the outline at its largest x, which faces a camera on +z; with its index.
const MEntity* FrontLine(const profiles::QProfile& profile, int& index) {
  double maxX = -1e300;
  int n = 0;
  for (const MEntity* e = profile.outlineEntities.first; e && n < profile.outlineEntities.count; e = e->next, ++n)
    maxX = std::max({maxX, e->x1, e->x2});
  const MEntity* best = nullptr;
  int i = 0;
  for (const MEntity* e = profile.outlineEntities.first; e && i < profile.outlineEntities.count; e = e->next, ++i)
    if (e->type == MENTITY_LINE && e->x1 == maxX && e->x2 == maxX &&
        (!best || std::fabs(e->y2 - e->y1) > std::fabs(best->y2 - best->y1))) {
      best = e;
      index = i;
    }
  return best;
}

TEST_F(SceneTest, APickedSectionEdgeIsATranslucentRedBandAndThePickFindsItsIndex) {
  int index = -1;
  const MEntity* e = FrontLine(Profile(), index);
  ASSERT_NE(e, nullptr);
  // Seen from the side the band lies on the bar's face towards the camera.
  PieceRenderContext ctx = Print();
  ctx.doc.functionMode = 10;
  ctx.doc.pickMode = 512;
  ctx.doc.pickedPoint = Vec3{};
  ctx.doc.edgeIndex = index;
  const QImage with = Picture(ctx);
  ctx.doc.edgeIndex = -1;
  const QImage without = Picture(ctx);
  // Where the band shows, a quarter of red lies over what was there: red kept or up, green and
  // blue down by a quarter; nothing else changes.
  int band = 0, other = 0, inner = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
      if (a == b) continue;
      const bool red = qRed(a) >= qRed(b) - 2 && std::abs(qGreen(a) - qGreen(b) * 0.75) <= 3 &&
                       std::abs(qBlue(a) - qBlue(b) * 0.75) <= 3;
      (red ? band : other)++;
      // A pixel of the band to pick at (the band shows between the body's edge lines).
      if (red && inner < 0) inner = y * kWidth + x;
    }
  EXPECT_GT(band, 20);
  EXPECT_EQ(other, 0);
  ASSERT_GE(inner, 0) << "no band";

  // The selection mode names the section edges: the pick inside the band finds the edge's index.
  const auto picked = PickPiecePicture(ctx, kWidth, kHeight, inner % kWidth, inner / kWidth, 1);
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, index);
  // Far from the bar nothing is hit.
  EXPECT_EQ(PickPiecePicture(ctx, kWidth, kHeight, 1, 1), 0);
}

TEST_F(SceneTest, TheToolPathIsWhiteWithSelectedSegmentsAsRedArrows) {
  PieceRenderContext ctx = Print();
  const std::vector<CToolMove> moves{CToolMove(0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
  ctx.doc.markerMoves = &moves;
  const double y = Profile().zmax + 80;
  ToolPathRecord p1, p2, p3;
  p1.point = {0, y, 0};
  p2.point = {100, y, 0};
  p3.point = {300, y, 0};
  p3.arrow = 1;
  ctx.doc.toolPath = {p1, p2, p3};
  const QImage image = Picture(ctx);
  EXPECT_EQ(At(image, PicturePoint(ctx, kWidth, kHeight, {50, y, 0})), qRgb(255, 255, 255));
  EXPECT_GT(CountNear(image, PicturePoint(ctx, kWidth, kHeight, {200, y, 0}), qRgb(255, 0, 0)), 0);
  // The plain segment is white on the picture's white ground (the 3D view's test sees it): no red.
  EXPECT_EQ(CountNear(image, PicturePoint(ctx, kWidth, kHeight, {50, y, 0}), qRgb(255, 0, 0)), 0);
  // Without tool moves no path is drawn.
  ctx.doc.markerMoves = nullptr;
  EXPECT_EQ(CountNear(Picture(ctx), PicturePoint(ctx, kWidth, kHeight, {200, y, 0}), qRgb(255, 0, 0)), 0);
}

TEST_F(SceneTest, ABarWithoutProfileDrawsNothingAndTheBitmapHasACompatibilityFormat) {
  PieceRenderContext ctx = Print();
  delete Bar().profile;
  Bar().profile = nullptr;
  const QImage image = Picture(ctx);
  ASSERT_FALSE(image.isNull());
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  EXPECT_EQ(PickPiecePicture(ctx, kWidth, kHeight, kWidth / 2, kHeight / 2), 0);

  BitmapDevice device;
  ASSERT_TRUE(SetBitmapPixelFormat(device));
  const QSurfaceFormat got = device.context.format();
  EXPECT_EQ(got.profile() == QSurfaceFormat::CompatibilityProfile || got.majorVersion() < 3 ||
                (got.majorVersion() == 3 && got.minorVersion() == 0),
            true);
  EXPECT_GE(got.depthBufferSize(), 16);
  EXPECT_EQ(BitmapPixelFormat().depthBufferSize(), 32);
  EXPECT_EQ(BitmapPixelFormat().stencilBufferSize(), 8);
  EXPECT_EQ(BitmapPixelFormat().alphaBufferSize(), 0);
}

}  // namespace
