// The pictures the program takes of its 3D view (the window's screenshot, the view's dump and its
// saved image) under a virtual display: each is what the X server shows, the right way up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "app/program_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/picture_compare.h"
#include "tests/support/view_test_support.h"
#include "ui/main_frame.h"
#include "ui/view3d_view.h"
#include "ui/view_pane.h"

namespace {

using test_support::DifferentPixels;

class ViewPictureWindowTest : public app_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
  }
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

TEST_F(ViewPictureWindowTest, EveryPictureOfTheViewIsTheScreenTheRightWayUp) {
  auto app = Make(true);
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "JAMB.ldt").string()}));
  ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
  QWidget& frame = *app->MainFrame();
  // The view is made at its first paint.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view_->View().IsNull(); }, 5000));
  test_support::FrameFrontLeft(view_->View());
  QApplication::processEvents();
  // The X server's own copy of the view's window, which no picture code of the program touches.
  const QImage screen =
      QGuiApplication::primaryScreen()->grabWindow(view_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(screen.isNull());
  const int area = screen.width() * screen.height();
  // The scene tells up from down (gradient, piece, axis triad in the lower left corner): turned
  // over, it is another picture.
  ASSERT_GT(DifferentPixels(screen, screen.mirrored(false, true)), area / 10);

  const std::string dump = (root_ / "view.ppm").string();
  ASSERT_TRUE(view_->Dump(dump));
  ASSERT_TRUE(view_->SaveImage("C:\\Tornix\\image.jpg"));
  const QRect place(view_->mapTo(&frame, QPoint(0, 0)), view_->size());
  struct Case {
    const char* what;
    QImage picture;
    int channel;  // a JPEG moves colours a little
  };
  const Case cases[] = {
      {"view picture", view3d::ViewPicture(view_->View()), 10},
      {"window screenshot", ui::GrabWithViews(frame).toImage().copy(place), 10},
      {"dump", QImage(QString::fromStdString(dump)), 10},
      {"saved image", QImage(QString::fromStdString((root_ / "root" / "C" / "Tornix" / "image.jpg").string())), 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage picture = c.picture.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), screen.size());
    EXPECT_LE(DifferentPixels(picture, screen, c.channel), area / 100);
  }
  app->ExitInstance();
}

}  // namespace
