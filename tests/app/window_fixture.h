#pragma once
// The program with its main window and 3D view shown under Xvfb, driven as the user drives it:
// the ribbon's commands clicked, models opened as the piece.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "app/program_window.h"
#include "tests/app/app_fixture.h"
#include "ui/model3d_commands.h"

namespace app_test {

class WindowFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  // The program started on the sample piece SASH, its window and 3D view shown.
  void Start() {
    app_ = Make(true);
    ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
    ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
    QApplication::processEvents();
  }
  // The model opened as the piece from the ribbon.
  void OpenPiece(const std::string& model) {
    ui_->QueueFile(model);
    ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  }
  bool Click(int id) { return ClickRibbon(*app_, id); }

  std::unique_ptr<CCAMApp> app_;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

}  // namespace app_test
