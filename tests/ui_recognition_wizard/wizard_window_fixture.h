#pragma once
// The program with its main window and 3D view under Xvfb, for the recognition wizard's tests:
// ribbon commands clicked as the user clicks them, buttons of the wizard's pages pressed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <memory>

#include "app/program_window.h"
#include "document/cam_doc.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/ribbon_availability.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"
#include "ui/view3d_modes.h"
#include "ui/view3d_view.h"

namespace wizard_test {

class WizardWindowFixture : public app_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  // The command from the ribbon; false when it is not offered or disabled.
  bool Click(int id) {
    EXPECT_TRUE(ui::CommandShown(id)) << id;
    return app_test::ClickRibbon(*app_, id);
  }
  static void Press(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    b->click();
    QApplication::processEvents();
  }

  // A pick of the 3D view as the view hands it to the waiting page.
  static void PickShape(const TopoDS_Shape& s, int kind) {
    view3d::PickTarget* target = view3d::AppPickTargets().wizard;
    ASSERT_NE(target, nullptr) << "no page waits for a pick";
    view3d::AppPickTargets().picked = s;
    target->OnViewPick(kind, 0);
  }

  std::unique_ptr<CCAMApp> app_;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

}  // namespace wizard_test
