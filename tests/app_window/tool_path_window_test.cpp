// The tool path in the 3D view of the real main window under a virtual display: once the tool
// moves are built from the ribbon, the view draws the operation list's path in white, and the
// positioning picked in the tree of processed operations as a red arrow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>

#include "app/program_window.h"
#include "document/cam_doc.h"
#include "machine/doc_machine.h"
#include "tests/app/app_fixture.h"
#include "tests/support/view_test_support.h"
#include "ui/gl_piece_scene.h"
#include "ui/main_frame.h"
#include "ui/processed_ops.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"
#include "ui/view3d_view.h"

namespace {

class ToolPathWindowTest : public app_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
  }
  // What the view shows on the screen now.
  QImage Screen() {
    view_->View()->Redraw();
    QApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(view_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

bool White(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

TEST_F(ToolPathWindowTest, BuiltToolMovesShowTheToolPathInTheView) {
  auto app = Make(true);
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "JAMB.ldt").string()}));
  ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
  auto* ribbon = app->MainFrame()->findChild<ui::CRibbonBar*>("ribbon");
  ASSERT_NE(ribbon, nullptr);
  CCAMDoc& doc = *app->Document()->Doc();
  machine::RegisterMachineCommands();
  ribbon->RefreshStates();
  ASSERT_TRUE(ribbon->Trigger(1865));
  QApplication::processEvents();
  test_support::FrameFrontLeft(view_->View());
  const QImage before = Screen();
  ASSERT_FALSE(before.isNull());
  // An operation list without tool moves draws no path.
  ASSERT_TRUE(machine::MachineOf(doc).toolPaths.toolMoves.moves.empty());

  ASSERT_TRUE(ribbon->Trigger(1861));
  QApplication::processEvents();
  ASSERT_FALSE(machine::MachineOf(doc).toolPaths.toolMoves.moves.empty());
  const QImage after = Screen();
  ASSERT_EQ(after.size(), before.size());
  int turnedWhite = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) turnedWhite += White(after.pixel(x, y)) && !White(before.pixel(x, y));
  EXPECT_GT(turnedWhite, 50);
  // The segments lie where the view shows them: white near the middle of most of them.
  const glscene::SceneDocument scene = glscene::SceneDocumentOf(doc);
  const auto segments = glscene::ToolPathSegments(scene.toolPath, [](int, int) { return std::nullopt; });
  ASSERT_FALSE(segments.empty());
  int shown = 0, inside = 0;
  for (const glscene::PathSegment& s : segments) {
    Standard_Integer px = 0, py = 0;
    view_->View()->Convert((s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2, (s.from.z + s.to.z) / 2, px, py);
    if (!after.valid(px, py)) continue;
    ++inside;
    bool white = false;
    for (int dy = -2; dy <= 2 && !white; ++dy)
      for (int dx = -2; dx <= 2 && !white; ++dx)
        white = after.valid(px + dx, py + dy) && White(after.pixel(px + dx, py + dy));
    shown += white;
  }
  EXPECT_GT(inside, 0);
  EXPECT_GE(shown * 2, inside) << shown << " of " << inside;

  // A positioning picked in the tree of processed operations: its segment becomes a red arrow.
  machine::ToolPathCommands& program = machine::MachineOf(doc).toolPaths;
  const auto& items = program.operations.items;
  int picked = -1;
  for (size_t i = 1; i < items.size() && picked < 0; ++i)
    if (items[i]->kind == COperation::kPositioning) picked = static_cast<int>(i);
  ASSERT_GE(picked, 0);
  ui::ClickProcessedItem(doc, program, 0, picked, false, true, nullptr);
  const QImage arrow = Screen();
  const auto now = glscene::ToolPathSegments(glscene::SceneDocumentOf(doc).toolPath, [](int, int) { return std::nullopt; });
  int arrows = 0, red = 0;
  for (const glscene::PathSegment& s : now) {
    if (!s.arrow || s.from == s.to) continue;
    ++arrows;
    Standard_Integer px = 0, py = 0;
    view_->View()->Convert((s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2, (s.from.z + s.to.z) / 2, px, py);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (arrow.valid(px + dx, py + dy)) {
          const QRgb c = arrow.pixel(px + dx, py + dy);
          red += qRed(c) >= 240 && qGreen(c) <= 15 && qBlue(c) <= 15;
        }
  }
  EXPECT_EQ(arrows, 1);
  EXPECT_GT(red, 0);
  app->ExitInstance();
}

}  // namespace
